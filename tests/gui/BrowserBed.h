#pragma once
// A basic view on a fresh copy of the demo installation, with helpers that change the demo
// databases behind the module's back (as another user would).
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "browser/PropertyList.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"

#include <memory>

struct BrowserBed : DemoInstallation {
    AppModeT mode = 2;
    std::unique_ptr<ParameterBrowser> browser;

    explicit BrowserBed(AppModeT m = 2) : mode(m) {
        settings.BDS = demo::kBdsName;
        settings.BKD = demo::kDemoBkdId;
        db->OpenBDS(settings.BDS, mode);
        browser = std::make_unique<ParameterBrowser>(*db, *store, settings, mode);
        browser->resize(900, 600);
    }
    ~BrowserBed() override { browser.reset(); }

    // Runs statements on a database file of the installation.
    void sql(const QString& database, const QStringList& statements) { DemoInstallation::sql(database).run(statements); }
    void bkd(const QStringList& statements) { sql(demo::kDemoBkdName, statements); }
    // The first column of the first row of a query on the demo BKD.
    QVariant stored(const QString& query) const { return DemoInstallation::sql().scalar(query); }

    ParameterTree& tree() { return browser->tree(); }
    ParameterTreeModel& model() { return browser->tree().model(); }
    ParameterTreeView* view() { return browser->L_ZOZNAM_V; }
    TreeNode* root(int i) { return model().child(model().root(), i); }
    // The child at a row as the view sees it (a placeholder included).
    TreeNode* child(TreeNode* n, int i) { return model().child(n, i); }
    static int childCount(const TreeNode* n) { return ParameterTreeModel::childCount(n); }
    // The child with the identifier, or null.
    static TreeNode* childWithId(TreeNode* n, int32_t id) {
        for (TreeNode& c : n->children())
            if (c.id == id) return &c;
        return nullptr;
    }
    // Expands a node as the user does (through the view, so the expansion handler runs).
    bool expand(TreeNode* n) {
        const QModelIndex i = model().indexOf(n);
        view()->expand(i);
        return view()->isExpanded(model().indexOf(n));
    }
    void select(TreeNode* n) { view()->setCurrentIndex(model().indexOf(n)); }
    // The node of the demo's base language, expanded.
    TreeNode* baseLanguage() {
        expand(root(0));
        TreeNode* lang = child(root(0), 0);
        expand(lang);
        return lang;
    }
    qint64 bkdStatements() const { return db->ADOConnection1.statementCount(); }
};
