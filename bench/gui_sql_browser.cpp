// The SQL browser on a SELECT of 1,000,000 rows on the embedded engine: the time until the grid
// shows its first rows, and the resident memory after scrolling to the end and back.
// Targets: first rows within 0.5 s; memory bounded by the block cache, whatever the row count.
#include "db/Databases.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"
#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultModel.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;

    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    // One statement, one transaction.
    fixture::makeDatabase(
        dir.path(), QStringLiteral("DEMO"), 2,
        {QStringLiteral("CREATE TABLE POLOZKY (ID INTEGER PRIMARY KEY, NAZOV TEXT, CENA REAL, POZN TEXT)"),
         QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                        "INSERT INTO POLOZKY SELECT n, 'Profil ' || n || ' biela', n * 0.25, "
                        "CASE WHEN n % 7 = 0 THEN NULL ELSE 'poznámka' END FROM c")
             .arg(rows)});
    std::printf("table of %d rows made in %lld ms\n", rows, t.elapsed());

    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(dir.path());
    ScriptedInteraction ui;
    Databases db(settings, ui);
    if (!db.Open_BKD(QStringLiteral("DEMO"), 1, false)) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    AppModeT mode = 11;
    Panel_SQL_Prehliadac panel(db, [&] { return mode; });
    panel.resize(1200, 800);
    panel.show();
    app.processEvents();
    ResultGrid& grid = *panel.DBGrid1;
    ResultModel& model = *panel.DataSourceEditor;
    BlockCursor& cursor = panel.ADOQueryEDITOR.cursor();
    const long rssBefore = residentKb();

    panel.SQL_PRIKAZ->setPlainText(QStringLiteral("SELECT * FROM POLOZKY"));
    t.restart();
    panel.VYKONAJ->click();
    grid.viewport()->repaint();
    const qint64 firstMs = t.elapsed();
    std::printf("first rows shown:        %lld ms (target 500), %d rows known, cell(0,1) = %s\n", firstMs,
                model.rowCount(), qPrintable(model.index(0, 1).data().toString()));
    if (!ui.messages.isEmpty()) std::printf("message: %s\n", qPrintable(ui.messages.join(" / ")));
    const long rssFirst = residentKb();

    // To the end as a user gets there: the view asks for more whenever its last row shows.
    t.restart();
    int steps = 0;
    while (model.canFetchMore({})) {
        const int before = model.rowCount();
        grid.scrollToBottom();
        app.processEvents();
        if (model.rowCount() == before) model.fetchMore({});
        ++steps;
    }
    grid.viewport()->repaint();
    const qint64 endMs = t.elapsed();
    const long rssEnd = residentKb();
    std::printf("scrolled to the end:     %lld ms, %d steps, %d rows, last = %s\n", endMs, steps, model.rowCount(),
                qPrintable(model.index(model.rowCount() - 1, 1).data().toString()));

    t.restart();
    grid.scrollToTop();
    grid.viewport()->repaint();
    const qint64 backMs = t.elapsed();
    const long rssBack = residentKb();
    std::printf("back to the top:         %lld ms, cell(0,1) = %s, statement runs %d\n", backMs,
                qPrintable(model.index(0, 1).data().toString()), cursor.executions());

    t.restart();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 2);
    grid.viewport()->repaint();
    std::printf("jump to the middle:      %lld ms, statement runs %d\n", t.elapsed(), cursor.executions());

    const int bound = cursor.limits().maxBlocks * cursor.limits().blockRows;
    std::printf("block cache:             %d rows cached (bound %d = %d blocks x %d rows)\n", cursor.cachedRows(),
                bound, cursor.limits().maxBlocks, cursor.limits().blockRows);
    std::printf("resident memory (VmRSS): before %ld kB, first rows %ld kB, at the end %ld kB, back %ld kB\n",
                rssBefore, rssFirst, rssEnd, rssBack);
    std::printf("growth over the result:  %ld kB for %d rows (%.1f bytes per row)\n", rssBack - rssBefore, rows,
                rows > 0 ? double(rssBack - rssBefore) * 1024.0 / rows : 0.0);
    std::printf("first rows within 0.5 s: %s\n", firstMs <= 500 ? "yes" : "NO");
    return 0;
}
