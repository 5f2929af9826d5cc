// The SQL browser on a SELECT of 2,000,000 rows on the embedded engine.
// Time: "Vykonaj" until the grid has painted its first rows, against the floor of a raw first-row
// fetch through SQLite's C API (a new connection on the same file, the statement prepared, its
// first row read), alternated over several rounds in one run; no target, the ratio is printed.
// Memory: the heap in use (mallinfo2) in a fresh process after scrolling, as a user gets there,
// through the first 100,000 rows and then to the last row. Target: the second grows the heap by
// less than 2 MB over the first.
#include "Rounds.h"
#include "db/Databases.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"
#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultModel.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"
#include "tests/support/WidgetByName.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kRows = 2000000;
constexpr int kFirstPart = 100000;
const char* kSelect = "SELECT * FROM POLOZKY";

struct Bed {
    ModuleSettings settings;
    ScriptedInteraction ui;
    AppModeT mode = 11;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Panel_SQL_Prehliadac> panel;

    explicit Bed(const QString& folder) {
        settings.SQLK = fixture::embeddedPrefix(folder);
        db = std::make_unique<Databases>(settings, ui);
        if (!db->Open_BKD(QStringLiteral("DEMO"), 1, false)) {
            std::fprintf(stderr, "cannot open the database\n");
            std::exit(1);
        }
        panel = std::make_unique<Panel_SQL_Prehliadac>(*db, [this] { return mode; });
        panel->resize(1200, 800);
        panel->show();
        QCoreApplication::processEvents();
        part<QPlainTextEdit>("SQL_PRIKAZ")->setPlainText(QString::fromLatin1(kSelect));
    }
    // The panel's widgets by their object names.
    template <class T>
    T* part(const char* name) const {
        return widgetByName<T>(panel.get(), name);
    }
    ResultGrid& grid() { return *part<ResultGrid>("DBGrid1"); }
    ResultModel& model() { return *panel->DataSourceEditor; }
    void run() {
        part<QPushButton>("VYKONAJ")->click();
        grid().viewport()->repaint();
    }
    // Down as a user holding Ctrl+End: the view asks for more whenever its last row shows.
    void scrollUntil(int rows) {
        while (model().canFetchMore({}) && model().rowCount() < rows) {
            const int before = model().rowCount();
            grid().scrollToBottom();
            QCoreApplication::processEvents();
            if (model().rowCount() == before) model().fetchMore({});
        }
        grid().viewport()->repaint();
    }
};

double rawFirstRow(const QByteArray& file, int64_t& sink) {
    return bench::timeMs([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) sink += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        sqlite3_close(db);
    });
}

int memoryRun(const QString& folder) {
    Bed bed(folder);
    bed.run();
    bed.scrollUntil(kFirstPart);
    const size_t first = bench::heapInUse();
    const int firstRows = bed.model().rowCount();
    bed.scrollUntil(kRows);
    const size_t end = bench::heapInUse();
    bed.grid().scrollToTop();
    bed.grid().viewport()->repaint();
    const size_t back = bench::heapInUse();
    const bool rightEnd = bed.model().rowCount() == kRows &&
                          bed.model().index(kRows - 1, 0).data().toInt() == kRows;
    std::printf("%d %d %lld %lld %d\n", firstRows, bed.model().rowCount(),
                static_cast<long long>(end) - static_cast<long long>(first),
                static_cast<long long>(back) - static_cast<long long>(first), rightEnd ? 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0) return memoryRun(argv[2]);

    QTemporaryDir dir;
    // One statement, one transaction.
    fixture::makeDatabase(
        dir.path(), QStringLiteral("DEMO"), 2,
        {QStringLiteral("CREATE TABLE POLOZKY (ID INTEGER PRIMARY KEY, NAZOV TEXT, CENA REAL, POZN TEXT)"),
         QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                        "INSERT INTO POLOZKY SELECT n, 'Profil ' || n || ' biela', n * 0.25, "
                        "CASE WHEN n % 7 = 0 THEN NULL ELSE 'poznámka' END FROM c")
             .arg(kRows)});
    const QByteArray file = QDir(dir.path()).filePath(QStringLiteral("DEMO.sqlite")).toUtf8();

    bool ok = true;
    {
        Bed bed(dir.path());
        int64_t sink = 0;
        std::printf("caches: warm (one uncounted round of both sides first: the file in the system's cache; each "
                    "side opens its own connection every round, as the browser does for every result)\n");
        std::printf("verdict: the median of the per-round ratios first rows painted / raw first-row fetch\n");
        const bench::Pairs p = bench::alternate(
            argc > 1 ? QByteArray(argv[1]).toInt() : 11, 1, [&] { return bench::timeMs([&] { bed.run(); }); },
            [&] { return rawFirstRow(file, sink); });
        bench::report("first rows shown", p, 0);
        std::printf("    %d rows known, cell(0,1) = %s; first rows within 0.5 s: %s\n", bed.model().rowCount(),
                    qPrintable(bed.model().index(0, 1).data().toString()),
                    bench::median(p.measured) <= 500 ? "yes" : "NO");
        if (!bed.ui.messages.isEmpty()) std::printf("message: %s\n", qPrintable(bed.ui.messages.join(" / ")));
    }

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), dir.path()});
    child.waitForFinished(600000);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 5) {
        std::printf("memory run failed\n");
        return 1;
    }
    const double growth = f[2].toDouble() / (1024.0 * 1024.0);
    const bool met = growth < 2.0 && f[4] == "1";
    ok = ok && met;
    std::printf("memory: heap in use (mallinfo2) in a fresh process, scrolled through %s rows, then to the last of %s\n",
                f[0].constData(), f[1].constData());
    std::printf("memory growth from %d rows to the end: %.2f MB (%.1f bytes per further row); back at the top: %.2f MB; "
                "target < 2 MB: %s\n", kFirstPart, growth, f[2].toDouble() / double(kRows - kFirstPart),
                f[3].toDouble() / (1024.0 * 1024.0), met ? "met" : "MISSED");
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
