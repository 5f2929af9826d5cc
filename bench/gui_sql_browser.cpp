// The SQL browser on a SELECT of 2,000,000 rows on the embedded engine.
// Time: "Vykonaj" until the grid has painted its first rows, against the floor of the same first
// screenful painted by Qt's own table: a new connection on the same file, the statement prepared,
// the rows on screen read into a QStandardItemModel and shown in a QTableView of the grid's size,
// font and column widths. The two alternate over several rounds in one run, on a display (xcb; a
// virtual one when none is given). Target: at most 1.5x. Beside it, without a verdict: the ratio
// to a raw first-row fetch through SQLite's C API, and the offscreen figures.
// Memory: the heap in use (mallinfo2) in a fresh process after scrolling, as a user gets there,
// through the first 100,000 rows and then to the last row. Target: the second grows the heap by
// less than 2 MB over the first.
#include "Display.h"
#include "Rounds.h"
#include "db/Databases.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"
#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultModel.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"
#include "tests/support/WidgetByName.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>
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

// The file opened for reading as the layer's connections read it (through a memory map).
sqlite3* openReadOnly(const QByteArray& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    return db;
}

// Negative when no first row was read.
double rawFirstRow(const QByteArray& file, int64_t& sink) {
    bool row = false;
    const double ms = bench::timeMs([&] {
        sqlite3* db = openReadOnly(file);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        row = st && sqlite3_step(st) == SQLITE_ROW;
        if (row)
            for (int c = 0; c < sqlite3_column_count(st); ++c) sink += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        sqlite3_close(db);
    });
    return row ? ms : -1;
}

// The floor: the first screenful of rows read into Qt's own item model and painted by its table
// view with the grid's widths. Negative when fewer rows were read than asked for.
double tableFloor(const QByteArray& file, QTableView& view, int rows, const QList<int>& widths) {
    std::unique_ptr<QStandardItemModel> model;
    int read = 0;
    const double ms = bench::timeMs([&] {
        sqlite3* db = openReadOnly(file);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        const int columns = st ? sqlite3_column_count(st) : 0;
        model = std::make_unique<QStandardItemModel>(0, columns);
        for (int c = 0; c < columns; ++c)
            model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(sqlite3_column_name(st, c)));
        while (read < rows && st && sqlite3_step(st) == SQLITE_ROW) {
            QList<QStandardItem*> row;
            for (int c = 0; c < columns; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                row << new QStandardItem(t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
            }
            model->appendRow(row);
            ++read;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        view.setModel(model.get());
        for (int c = 0; c < widths.size(); ++c) view.horizontalHeader()->resizeSection(c, widths[c]);
        view.viewport()->repaint();
    });
    view.setModel(nullptr);
    return read == rows ? ms : -1;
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
    int rounds = 11;
    std::string folderArg, memoryFolder;
    bool beside = false;
    bench::Args("gui_sql_browser",
                "The SQL browser on a SELECT of 2,000,000 rows: its first rows painted against Qt's table painting the "
                "same first screenful, on a display; offscreen figures beside; the memory of a scroll to the end.")
        .number("--rounds", rounds, 1, 100000, "rounds counted (11)")
        .text("--folder", folderArg, "DIR", "a prepared folder (of a run of this program)", true)
        .flag("--beside", beside, "offscreen figures without a verdict", true)
        .text("--memory", memoryFolder, "DIR", "the memory run in a fresh process", true)
        .parse(argc, argv);
    bench::needDisplay(argc, argv, beside || !memoryFolder.empty());
    QApplication app(argc, argv);
    if (!memoryFolder.empty()) return memoryRun(QString::fromStdString(memoryFolder));

    QTemporaryDir dir;
    QString folder = QString::fromStdString(folderArg);
    if (folder.isEmpty()) {
        folder = dir.path();
        // One statement, one transaction.
        fixture::makeDatabase(
            folder, QStringLiteral("DEMO"), 2,
            {QStringLiteral("CREATE TABLE POLOZKY (ID INTEGER PRIMARY KEY, NAZOV TEXT, CENA REAL, POZN TEXT)"),
             QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                            "INSERT INTO POLOZKY SELECT n, 'Profil ' || n || ' biela', n * 0.25, "
                            "CASE WHEN n % 7 = 0 THEN NULL ELSE 'poznámka' END FROM c")
                 .arg(kRows)});
    }
    const QByteArray file = QDir(folder).filePath(QStringLiteral("DEMO.sqlite")).toUtf8();
    const QString platform = QGuiApplication::platformName();
    const double target = 1.5;

    bool ok = true;
    if (!beside) {
        bench::printLoad("at start");
        std::printf("floor: the same first screenful painted by Qt's own table: a new connection on the same file, the "
                    "statement prepared, the rows on screen read into a QStandardItemModel, a QTableView of the grid's "
                    "size, font and column widths painted\n");
        std::printf("caches: warm (one uncounted round of both sides first: the file in the system's cache; each "
                    "side opens its own connection every round, as the browser does for every result)\n");
        std::printf("verdict: the median of the per-round ratios first rows painted / floor, on %s; target <= %.2fx; "
                    "the ratio to a raw first-row fetch and the offscreen figures beside have no verdict\n",
                    bench::displayName(), target);
    } else {
        std::printf("beside, on platform %s (no verdict):\n", qPrintable(platform));
    }
    {
        Bed bed(folder);
        auto measured = [&] {
            const double ms = bench::timeMs([&] { bed.run(); });
            // A run that showed a message or no rows failed.
            return bed.ui.messages.isEmpty() && bed.model().rowCount() > 0 ? ms : -1;
        };
        // The floor's table: the grid's size and font, its widths once a result has set them.
        bed.run();
        QTableView table;
        table.setFont(bed.grid().font());
        table.resize(bed.grid().size());
        table.show();
        QList<int> widths;
        for (int c = 0; c < bed.grid().horizontalHeader()->count(); ++c)
            widths << bed.grid().horizontalHeader()->sectionSize(c);
        const int onScreen = bed.grid().rowsInViewport() + 1;
        QCoreApplication::processEvents();

        const bench::Pairs p = bench::alternate(rounds, 1, measured, [&] { return tableFloor(file, table, onScreen, widths); });
        char what[96];
        std::snprintf(what, sizeof what, "first rows shown against Qt's table (%s)", qPrintable(platform));
        ok = bench::report(what, p, beside ? 0 : target) && ok;
        std::printf("    %d rows on screen, %d rows known, cell(0,1) = %s; first rows within 0.5 s: %s\n", onScreen,
                    bed.model().rowCount(), qPrintable(bed.model().index(0, 1).data().toString()),
                    bench::median(p.measured) <= 500 ? "yes" : "NO");
        int64_t sink = 0;
        const bench::Pairs raw = bench::alternate(rounds, 1, measured, [&] { return rawFirstRow(file, sink); });
        std::snprintf(what, sizeof what, "first rows shown against a raw first-row fetch (%s)", qPrintable(platform));
        ok = bench::report(what, raw, 0) && ok;
        if (!bed.ui.messages.isEmpty()) std::printf("message: %s\n", qPrintable(bed.ui.messages.join(" / ")));
    }
    if (beside) return ok ? 0 : 1;
    bench::runBeside({QStringLiteral("--beside"), QStringLiteral("--folder"), folder, QStringLiteral("--rounds"),
                      QString::number(rounds)});

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), folder});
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
    bench::printLoad("at the end");
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
