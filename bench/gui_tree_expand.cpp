// Expanding a parameter of the basic view on the embedded engine until its first screenful of
// captions is painted, against the floor: the same fill statement executed raw through SQLite's
// C API on the same file, alternated over several rounds in one run. Levels of 1,000, 10,000 and
// 65,535 children. The verdict is taken on a display (xcb; a virtual one when none is given);
// the offscreen figures are printed beside, without a verdict.
// Targets: at most 2.5x the raw statement at 1,000 children, 1.3x at 10,000, 1.1x at 65,535.
// Memory of a first expansion: the heap growth (mallinfo2) from before the expansion to its
// first paint, per child, in a fresh process per level that has read nothing of the level before,
// SQLite's page cache included (its share printed beside). Target: at most 110 bytes per child at
// 10,000 children.
#include "Display.h"
#include "Rounds.h"
#include "app/ModuleStyle.h"
#include "app/PaintThreads.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "db/Databases.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

const int kSizes[] = {1000, 10000, demo::kBigLevelChildren};
constexpr int32_t kTableRoot = demo::kBigTable * 100000000 + 1;
constexpr int32_t kCopyParent = demo::kBigTable * 100000000 + 90000000;  // parents of the copied levels

QString bkdFile(const QString& folder) { return QDir(folder).filePath(demo::kDemoBkdName + ".sqlite"); }

QString fillText(int32_t parent) {
    const QString t = QStringLiteral("PARAM_0") + QString::number(demo::kBigTable);
    return QStringLiteral("select a.ID_PARAM, (select count(*) as poc from ") + t +
           QStringLiteral(" b WHERE b.ID_MAJ_PARAM = a.ID_PARAM) as POCET from ") + t +
           QStringLiteral(" a WHERE (a.ID_MAJ_PARAM = ") + QString::number(parent) + QStringLiteral(") order by a.ID_PARAM");
}

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s in %s\n", error ? error : "?", qPrintable(sql));
        std::exit(1);
    }
}

int64_t scalar(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    const int64_t v = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
}

// The parent of each level, by its number of children: the demo's big level, and copies of its
// first children (each with its own children) under two new siblings of it.
std::map<int, int32_t> makeLevels(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open(bkdFile(folder).toUtf8().constData(), &db);
    const QString t = QStringLiteral("PARAM_0") + QString::number(demo::kBigTable);
    const int32_t big = int32_t(scalar(db, QStringLiteral("SELECT ID_MAJ_PARAM FROM %1 GROUP BY ID_MAJ_PARAM "
                                                          "HAVING count(*) = %2").arg(t).arg(demo::kBigLevelChildren)));
    std::map<int, int32_t> parents{{demo::kBigLevelChildren, big}};
    exec(db, QStringLiteral("BEGIN"));
    int k = 0;
    for (int n : kSizes) {
        if (n == demo::kBigLevelChildren) continue;
        const int32_t parent = kCopyParent + ++k;
        const int offset = 10000000 * k;
        const QString first = QStringLiteral("SELECT ID_PARAM FROM %1 WHERE ID_MAJ_PARAM = %2 ORDER BY ID_PARAM LIMIT %3")
                                  .arg(t).arg(big).arg(n);
        exec(db, QStringLiteral("INSERT INTO %1 SELECT %2, ID_MAJ_PARAM, ID_TYP_PARAM, ID_HODN FROM %1 WHERE ID_PARAM = %3")
                     .arg(t).arg(parent).arg(big));
        exec(db, QStringLiteral("INSERT INTO %1 SELECT ID_PARAM + %2, %3, ID_TYP_PARAM, ID_HODN FROM %1 WHERE ID_PARAM IN (%4)")
                     .arg(t).arg(offset).arg(parent).arg(first));
        exec(db, QStringLiteral("INSERT INTO %1 SELECT ID_PARAM + %2, ID_MAJ_PARAM + %2, ID_TYP_PARAM, ID_HODN FROM %1 "
                                "WHERE ID_MAJ_PARAM IN (%3)").arg(t).arg(offset).arg(first));
        parents[n] = parent;
    }
    // Leaves after the levels, so that each level can stand at the top of the view with a
    // screenful of its children below it.
    exec(db, QStringLiteral("INSERT INTO %1 SELECT ID_PARAM - %2 + %3, %4, ID_TYP_PARAM, ID_HODN FROM %1 "
                            "WHERE ID_MAJ_PARAM IN (SELECT ID_PARAM FROM %1 WHERE ID_MAJ_PARAM = %2 ORDER BY ID_PARAM LIMIT 20) "
                            "ORDER BY ID_PARAM LIMIT 60").arg(t).arg(big).arg(kCopyParent + 1000).arg(kTableRoot));
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return parents;
}

// The basic view on the folder, opened down to the root of the big table.
struct Bed {
    ModuleSettings settings;
    ScriptedInteraction ui;
    AppModeT mode = 2;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;
    std::unique_ptr<ParameterBrowser> browser;
    TreeNode* tableRoot = nullptr;

    explicit Bed(const QString& folder) {
        // The style and the painting threads the module's start sets.
        installModuleStyle();
        limitPaintThreads();
        settings.SQLK = fixture::embeddedPrefix(folder);
        settings.BDS = demo::kBdsName;
        settings.BKD = demo::kDemoBkdId;
        db = std::make_unique<Databases>(settings, ui);
        store = std::make_unique<Store>(*db);
        db->OpenBDS(settings.BDS, mode);
        browser = std::make_unique<ParameterBrowser>(*db, *store, settings, mode);
        // The basic view as it fills the main window at its default size (1024 x 720).
        browser->resize(1024, 660);
        browser->show();
        QCoreApplication::processEvents();
        tree().Inicializuj_L_Zoznam();
        TreeNode* database = &model().root()->children()[0];
        view()->expand(model().indexOf(database));
        TreeNode* language = &database->children()[0];
        view()->expand(model().indexOf(language));
        tableRoot = child(language, kTableRoot);
        if (!tableRoot) {
            std::fprintf(stderr, "no big table\n");
            std::exit(1);
        }
        view()->expand(model().indexOf(tableRoot));
        QCoreApplication::processEvents();
    }
    ParameterTree& tree() { return browser->tree(); }
    ParameterTreeModel& model() { return tree().model(); }
    ParameterTreeView* view() { return browser->L_ZOZNAM_V; }
    static TreeNode* child(TreeNode* n, int32_t id) {
        for (TreeNode& c : n->children())
            if (c.id == id) return &c;
        return nullptr;
    }
    TreeNode* level(int32_t id) {
        TreeNode* n = child(tableRoot, id);
        if (!n) {
            std::fprintf(stderr, "no level %d\n", id);
            std::exit(1);
        }
        return n;
    }
    // The level at the top of the view, current, collapsed.
    void showAtTop(TreeNode* n) {
        view()->collapse(model().indexOf(n));
        view()->setCurrentIndex(model().indexOf(n));
        view()->scrollTo(model().indexOf(n), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
    }
    // Expands the level and paints the first screenful.
    void expandAndPaint(TreeNode* n) {
        view()->expand(model().indexOf(n));
        view()->viewport()->repaint();
    }
};

// The floor: the fill statement prepared, stepped through reading both columns, finalized.
// Negative when it fails or reads another number of rows than the level has children.
double rawFill(sqlite3* db, const QByteArray& sql, int children, int64_t& sink) {
    int rows = 0, rc = SQLITE_ERROR;
    const double ms = bench::timeMs([&] {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                sink += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 1);
                ++rows;
            }
        }
        sqlite3_finalize(st);
    });
    return rc == SQLITE_DONE && rows == children ? ms : -1;
}

int shownCaptions(const TreeNode* n) {
    int k = 0;
    for (const TreeNode& c : n->children()) k += c.initialised ? 1 : 0;
    return k;
}

// SQLite's page cache of the connection, in bytes.
int64_t pageCache(Databases& db) {
    int current = 0, highest = 0;
    sqlite3* h = db.ADOConnection1.sqliteHandle();
    if (!h || sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0) != SQLITE_OK) return -1;
    return current;
}

// In a fresh process that has read nothing of the level: the heap added by its first expansion
// up to the first paint, per child, and the part of it that is SQLite's page cache.
int memoryRun(const QString& folder, int32_t parent) {
    Bed bed(folder);
    TreeNode* n = bed.level(parent);
    bed.showAtTop(n);
    const size_t before = bench::heapInUse();
    const int64_t cacheBefore = pageCache(*bed.db);
    bed.expandAndPaint(n);
    const size_t after = bench::heapInUse();
    const int64_t cacheAfter = pageCache(*bed.db);
    const int children = int(n->children().size());
    std::printf("%d %.1f %.1f %d\n", children, children ? double(after - before) / children : 0.0,
                children ? double(cacheAfter - cacheBefore) / children : 0.0, shownCaptions(n));
    return 0;
}

// The levels of a folder made by makeLevels.
std::map<int, int32_t> findLevels(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open(bkdFile(folder).toUtf8().constData(), &db);
    const QString t = QStringLiteral("PARAM_0") + QString::number(demo::kBigTable);
    std::map<int, int32_t> parents{
        {demo::kBigLevelChildren,
         int32_t(scalar(db, QStringLiteral("SELECT ID_MAJ_PARAM FROM %1 GROUP BY ID_MAJ_PARAM HAVING count(*) = %2")
                                .arg(t).arg(demo::kBigLevelChildren)))}};
    int k = 0;
    for (int n : kSizes)
        if (n != demo::kBigLevelChildren) parents[n] = kCopyParent + ++k;
    sqlite3_close(db);
    return parents;
}

double target(int children) { return children >= 65535 ? 1.1 : children >= 10000 ? 1.3 : 2.5; }

}  // namespace

int main(int argc, char** argv) {
    int only = 0, rounds = 0, memoryParent = 0;
    std::string folderArg, memoryFolder;
    bool beside = false;
    bench::Args("gui_tree_expand",
                "Expanding a parameter of 1,000, 10,000 and 65,535 children to its first paint against the raw fill "
                "statement, on a display; offscreen figures beside; the memory of a first expansion.")
        .number("--children", only, 1000, 65535, "only the level of this many children (1000, 10000 or 65535)")
        .number("--rounds", rounds, 1, 100000, "rounds counted per level (21; 9 at 65,535)")
        .text("--folder", folderArg, "DIR", "a prepared folder (of a run of this program)", true)
        .flag("--beside", beside, "offscreen figures without a verdict", true)
        .text("--memory", memoryFolder, "DIR", "the memory run in a fresh process", true)
        .number("--parent", memoryParent, 1, INT32_MAX, "the level of the memory run", true)
        .parse(argc, argv);
    if (only && std::find(std::begin(kSizes), std::end(kSizes), only) == std::end(kSizes)) {
        std::fprintf(stderr, "gui_tree_expand: --children is one of 1000, 10000, 65535\n");
        return 2;
    }
    bench::needDisplay(argc, argv, beside || !memoryFolder.empty());
    QApplication app(argc, argv);
    if (!memoryFolder.empty()) return memoryRun(QString::fromStdString(memoryFolder), memoryParent);

    QTemporaryDir dir;
    QString folder = QString::fromStdString(folderArg);
    std::map<int, int32_t> parents;
    if (folder.isEmpty()) {
        folder = dir.path();
        demo::DemoOptions options;
        options.bigLevel = true;
        QString error;
        if (!demo::writeDemoFolder(folder, QString(), options, true, &error)) {
            std::fprintf(stderr, "demo: %s\n", qPrintable(error));
            return 1;
        }
        parents = makeLevels(folder);
    } else {
        parents = findLevels(folder);
    }
    const QString platform = QGuiApplication::platformName();

    if (!beside) {
        bench::printLoad("at start");
        std::printf("floor: the level's fill statement, prepared, stepped through both columns and finalized through "
                    "SQLite's C API on the same file, with the module's pragmas (WAL, synchronous=NORMAL, "
                    "mmap_size=256 MiB)\n");
        std::printf("caches: warm (one uncounted round of both sides first: the file in the system's cache, "
                    "each connection's page cache filled by the same statement)\n");
        std::printf("verdict: the median of the per-round ratios expand-to-first-paint / floor, on %s; targets <= "
                    "2.50x at 1,000 children, 1.30x at 10,000, 1.10x at 65,535\n", bench::displayName());
    } else {
        std::printf("beside, on platform %s (no verdict):\n", qPrintable(platform));
    }
    Bed bed(folder);
    sqlite3* raw = nullptr;
    sqlite3_open(bkdFile(folder).toUtf8().constData(), &raw);
    // The pragmas the module's own connections set.
    exec(raw, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=268435456"));
    int64_t sink = 0;

    bool ok = true;
    for (int n : kSizes) {
        if (only && n != only) continue;
        TreeNode* level = bed.level(parents.at(n));
        const QByteArray sql = fillText(parents.at(n)).toUtf8();
        qint64 sent = 0;
        int shown = 0;
        const bench::Pairs p = bench::alternate(
            rounds > 0 ? rounds : n >= 65535 ? 9 : 21, 1,
            [&] {
                bed.showAtTop(level);
                const qint64 before = bed.db->ADOConnection1.statementCount();
                const double ms = bench::timeMs([&] { bed.expandAndPaint(level); });
                sent = bed.db->ADOConnection1.statementCount() - before;
                shown = shownCaptions(level);
                // An expansion that did not read the whole level failed.
                return int(level->children().size()) == n ? ms : -1;
            },
            [&] { return rawFill(raw, sql, n, sink); });
        char what[96];
        std::snprintf(what, sizeof what, "expand %5d children (%s)", n, qPrintable(platform));
        ok = bench::report(what, p, beside ? 0 : target(n)) && ok;
        std::printf("    %d captions painted; %lld statements sent by the last expansion\n", shown,
                    static_cast<long long>(sent));
    }
    sqlite3_close(raw);
    if (beside) return ok ? 0 : 1;
    std::fflush(stdout);
    QStringList besideArgs{QStringLiteral("--beside"), QStringLiteral("--folder"), folder};
    if (only) besideArgs << QStringLiteral("--children") << QString::number(only);
    if (rounds) besideArgs << QStringLiteral("--rounds") << QString::number(rounds);
    bench::runBeside(besideArgs);

    std::printf("memory: heap growth (mallinfo2) from before the first expansion of the level to its first paint, per "
                "child, in a fresh process per level that has read nothing of the level before; SQLite's page "
                "cache included (its share beside); target <= 110 bytes per child at 10,000 children\n");
    for (int n : kSizes) {
        if (only && n != only) continue;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory"), folder, QStringLiteral("--parent"), QString::number(parents.at(n))});
        child.waitForFinished(120000);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        const bool read = f.size() == 4 && f[0].toInt() == n;
        const double perNode = read ? f[1].toDouble() : 1e9;
        const bool checked = n == 10000;
        const bool met = read && perNode <= 110;
        if (checked) ok = met && ok;
        if (!read)
            std::printf("memory %5d children: the memory run FAILED\n", n);
        else
            std::printf("memory %5d children: %.1f bytes per child, of which %.1f SQLite's page cache (%s captions "
                        "painted); %s\n", n, perNode, f[2].toDouble(), f[3].constData(),
                        checked ? (met ? "target <= 110: met" : "target <= 110: MISSED") : "no target");
    }
    std::printf("node size in the model: %zu bytes, stored with its siblings\n", sizeof(TreeNode));
    bench::printLoad("at the end");
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
