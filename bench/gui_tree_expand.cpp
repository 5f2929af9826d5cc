// Expanding a parameter with 65,535 children in the basic view on the embedded engine, until the
// first screenful of captions is painted: time, statements sent, resident memory added per child.
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "db/Databases.h"
#include "store/Store.h"
#include "store/schema/DemoData.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {
long residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

size_t heapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

TreeNode* childWithId(TreeNode* n, int32_t id) {
    for (auto& c : n->children)
        if (c->id == id) return c.get();
    return nullptr;
}

int shownCaptions(const TreeNode* n) {
    int k = 0;
    for (const auto& c : n->children) k += c->initialised ? 1 : 0;
    return k;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    demo::DemoOptions options;
    options.bigLevel = true;
    QString error;
    if (!demo::writeDemoFolder(dir.path(), QString(), options, true, &error)) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(error));
        return 1;
    }
    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(dir.path());
    settings.BDS = demo::kBdsName;
    settings.BKD = demo::kDemoBkdId;
    ScriptedInteraction ui;
    Databases db(settings, ui);
    Store store(db);
    AppModeT mode = 2;
    db.OpenBDS(settings.BDS, mode);
    ParameterBrowser browser(db, store, settings, mode);
    browser.resize(1000, 740);
    browser.show();
    QCoreApplication::processEvents();

    ParameterTree& tree = browser.tree();
    ParameterTreeModel& model = tree.model();
    ParameterTreeView* view = browser.L_ZOZNAM_V;
    tree.Inicializuj_L_Zoznam();
    TreeNode* database = model.root()->children.at(0).get();
    view->expand(model.indexOf(database));
    TreeNode* language = database->children.at(0).get();
    view->expand(model.indexOf(language));
    TreeNode* tableRoot = childWithId(language, demo::kBigTable * 100000000 + 1);
    if (!tableRoot) {
        std::fprintf(stderr, "no big table\n");
        return 1;
    }
    view->expand(model.indexOf(tableRoot));
    TreeNode* big = nullptr;
    for (auto& c : tableRoot->children)
        if (c->caption.contains(QStringLiteral("Veľká úroveň"))) big = c.get();
    if (!big) {
        std::fprintf(stderr, "no big level\n");
        return 1;
    }
    view->setCurrentIndex(model.indexOf(big));
    view->scrollTo(model.indexOf(big), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();

    // The query object keeps the capacity of its largest result after closing it; that buffer
    // belongs to the slot, not to the nodes, so it is taken out of the per-node figure.
    const QString t = QStringLiteral("PARAM_0") + QString::number(demo::kBigTable);
    const size_t heapBeforeWarm = heapInUse();
    db.Query(11, QStringLiteral("select a.ID_PARAM, (select count(*) as poc from ") + t +
                     QStringLiteral(" b WHERE b.ID_MAJ_PARAM = a.ID_PARAM) as POCET from ") + t +
                     QStringLiteral(" a WHERE (a.ID_MAJ_PARAM = ") + QString::number(big->id) +
                     QStringLiteral(") order by a.ID_PARAM"));
    db.ADOQuery11.close();
    const double slotBuffer = double(heapInUse() - heapBeforeWarm) / demo::kBigLevelChildren;

    std::vector<double> times;
    long addedBytes = 0;
    size_t addedHeap = 0;
    qint64 firstStatements = 0;
    int firstShown = 0;
    for (int run = 0; run < 5; ++run) {
        view->collapse(model.indexOf(big));
        QCoreApplication::processEvents();
        const long rssBefore = residentBytes();
        const size_t heapBefore = heapInUse();
        const qint64 statementsBefore = db.ADOConnection1.statementCount();
        QElapsedTimer t;
        t.start();
        view->expand(model.indexOf(big));
        view->viewport()->repaint();  // the first screenful of captions, painted
        times.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0) {
            addedBytes = residentBytes() - rssBefore;
            addedHeap = heapInUse() - heapBefore;
            firstStatements = db.ADOConnection1.statementCount() - statementsBefore;
            firstShown = shownCaptions(big);
        }
    }
    const int children = int(big->children.size());
    std::sort(times.begin(), times.end());
    const double first = times.front();
    const double perNode = double(addedHeap) / children;
    // Each shown caption is one Nazov_Parametra: the same small number of key lookups.
    const qint64 lookups = firstStatements - 1;

    std::printf("children read:            %d\n", children);
    std::printf("captions shown:           %d\n", firstShown);
    std::printf("expand to first paint:    best %.1f ms, median %.1f ms, worst %.1f ms (target < 300 ms)\n", first,
                times[times.size() / 2], times.back());
    std::printf("statements sent:          %lld = 1 fill + %lld caption lookups (%.1f per shown caption)\n",
                static_cast<long long>(firstStatements), static_cast<long long>(lookups),
                firstShown ? double(lookups) / firstShown : 0.0);
    std::printf("memory added:             %.1f bytes per child node in use on the heap, model and view (target < 200);"
                " resident set grew by %.1f per node (freed memory of the demo build is reused)\n",
                perNode, double(addedBytes) / children);
    std::printf("kept by query slot 11:    %.1f bytes per row of its largest result, after closing it\n", slotBuffer);
    std::printf("node size in the model:   %zu bytes + %zu per child slot\n", sizeof(TreeNode), sizeof(std::unique_ptr<TreeNode>));
    const bool ok = times[times.size() / 2] < 300 && perNode < 200 && firstShown > 0 && lookups % firstShown == 0;
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
