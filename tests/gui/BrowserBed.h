#pragma once
// A basic view on a fresh copy of the demo installation, with helpers that change the demo
// databases behind the module's back (as another user would).
#include "app/core/ModuleSettings.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "browser/PropertyList.h"
#include "db/Databases.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

struct BrowserBed {
    QTemporaryDir dir;
    ModuleSettings settings;
    ScriptedInteraction ui;
    AppModeT mode = 2;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;
    std::unique_ptr<ParameterBrowser> browser;

    explicit BrowserBed(AppModeT m = 2) : mode(m) {
        QString error;
        if (!dir.isValid() || !demo::writeDemoFolder(dir.path(), QString(), {}, true, &error))
            throw std::runtime_error(error.toStdString());
        settings.SQLK = fixture::embeddedPrefix(dir.path());
        settings.SYSUSER = QStringLiteral("sys");
        settings.SYSPASS = QStringLiteral("sys");
        settings.BDS = demo::kBdsName;
        settings.BKD = demo::kDemoBkdId;
        db = std::make_unique<Databases>(settings, ui);
        store = std::make_unique<Store>(*db);
        db->OpenBDS(settings.BDS, mode);
        browser = std::make_unique<ParameterBrowser>(*db, *store, settings, mode);
        browser->resize(900, 600);
    }
    ~BrowserBed() {
        browser.reset();
        store.reset();
        db.reset();
    }

    // Runs statements on a database file of the installation.
    void sql(const QString& database, const QStringList& statements) {
        const QString file = QDir(dir.path()).filePath(database + QStringLiteral(".sqlite"));
        sqlite3* h = nullptr;
        if (sqlite3_open(file.toUtf8().constData(), &h) != SQLITE_OK) throw std::runtime_error("open");
        for (const QString& s : statements) {
            char* e = nullptr;
            if (sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, &e) != SQLITE_OK) {
                const std::string text = std::string(e ? e : "?") + " in: " + s.toStdString();
                sqlite3_free(e);
                sqlite3_close(h);
                throw std::runtime_error(text);
            }
        }
        sqlite3_close(h);
    }
    void bkd(const QStringList& statements) { sql(demo::kDemoBkdName, statements); }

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
