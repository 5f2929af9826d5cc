// Expanding a parameter of the basic view on the embedded engine until its first screenful of
// captions is painted, against the floor: the same fill statement executed raw through SQLite's
// C API on the same file, alternated over several rounds in one run. Levels of 1,000, 10,000 and
// 65,535 children. Memory per child node (model and view) is the heap in use around the first
// expansion, each level in a fresh process of this program.
// Targets: at most 1.2x the raw statement at 65,535 children and 1.5x at 10,000; at most 110
// bytes per child node at 10,000 and 65,535 children.
#include "Rounds.h"
#include "app/ModuleStyle.h"
#include "app/PaintThreads.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "db/Databases.h"
#include "store/Store.h"
#include "store/TreeCaptions.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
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

// In a fresh process: the heap added by the first expansion of the level, per child.
int memoryRun(const QString& folder, int32_t parent) {
    Bed bed(folder);
    TreeNode* n = bed.level(parent);
    bed.showAtTop(n);
    // SQLite's page cache of the connection is filled by the same statements first (the fill and
    // the captions of the first screenful), and the query slots get their buffers: those belong
    // to the connection and the slots, not to the nodes.
    std::vector<int32_t> first;
    bed.db->ADOQuery11.setSql(fillText(parent));
    bed.db->ADOQuery11.forEachIntPair([&](qint64 id, qint64) {
        first.push_back(int32_t(id));
        return first.size() < 100;
    });
    treeCaptions(*bed.db, bed.store->params, parent, first);
    const size_t before = bench::heapInUse();
    bed.expandAndPaint(n);
    const size_t after = bench::heapInUse();
    const int children = int(n->children().size());
    std::printf("%d %.1f %d\n", children, children ? double(after - before) / children : 0.0, shownCaptions(n));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) return memoryRun(argv[2], QByteArray(argv[3]).toInt());
    // Arguments limit the run to one level and set its rounds (for profiling).
    const int only = argc > 1 ? bench::roundsArgument(argc, argv, 1, 0) : 0;
    const int rounds = bench::roundsArgument(argc, argv, 2, -1);
    if ((argc > 1 && std::find(std::begin(kSizes), std::end(kSizes), only) == std::end(kSizes)) || rounds == 0 ||
        argc > 3) {
        std::fprintf(stderr, "usage: gui_tree_expand [CHILDREN [ROUNDS]]   (CHILDREN one of 1000, 10000, 65535)\n");
        return 1;
    }

    QTemporaryDir dir;
    demo::DemoOptions options;
    options.bigLevel = true;
    QString error;
    if (!demo::writeDemoFolder(dir.path(), QString(), options, true, &error)) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(error));
        return 1;
    }
    const std::map<int, int32_t> parents = makeLevels(dir.path());

    Bed bed(dir.path());
    sqlite3* raw = nullptr;
    sqlite3_open(bkdFile(dir.path()).toUtf8().constData(), &raw);
    exec(raw, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"));
    int64_t sink = 0;

    std::printf("caches: warm (one uncounted round of both sides first: the file in the system's cache, "
                "each connection's page cache filled by the same statement)\n");
    std::printf("verdict: the median of the per-round ratios expand-to-first-paint / raw fill statement\n");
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
        const double bound = n >= 65535 ? 1.2 : n >= 10000 ? 1.5 : 0;
        char what[96];
        std::snprintf(what, sizeof what, "expand %5d children", n);
        ok = bench::report(what, p, bound) && ok;
        std::printf("    %d captions painted; %lld statements sent by the last expansion\n", shown,
                    static_cast<long long>(sent));
    }
    sqlite3_close(raw);
    if (only) return 0;

    std::printf("memory: heap in use (mallinfo2) around the first expansion, in a fresh process per level; the target "
                "is checked on the large levels, where a child's own cost is what counts (a level of 1,000 carries the "
                "fixed cost of one screenful too)\n");
    std::map<int, double> total;
    for (int n : kSizes) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory"), dir.path(), QString::number(parents.at(n))});
        child.waitForFinished(120000);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        const double perNode = f.size() == 3 ? f[1].toDouble() : 1e9;
        total[n] = perNode * n;
        const bool checked = n >= 10000;
        const bool met = perNode <= 110;
        if (checked) ok = met && ok;
        std::printf("memory %5d children: %.1f bytes per child node in model and view (%s captions painted); %s\n", n,
                    perNode, f.value(2).constData(),
                    checked ? (met ? "target <= 110: met" : "target <= 110: MISSED") : "not checked");
    }
    std::printf("memory per further child from 10,000 to 65,535 children: %.1f bytes\n",
                (total[demo::kBigLevelChildren] - total[10000]) / (demo::kBigLevelChildren - 10000));
    std::printf("node size in the model: %zu bytes, stored with its siblings\n", sizeof(TreeNode));
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
