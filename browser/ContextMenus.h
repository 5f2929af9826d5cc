#pragma once
// The context menus of the basic view: on the tree, what may be added under the focused
// parameter, copying, moving, deletion and full expansion; on the property list, the value to the
// clipboard, the jump to a referenced stock card and entering a reference by number. Both are
// built anew at every right click into the one pop-up menu Ponuka, and Polozka_Ponuky runs the
// entry chosen.
#include "settings/ModuleSettings.h"
#include "browser/BranchCommands.h"
#include "browser/core/MenuEntries.h"

#include <QMenu>
#include <QPointer>
#include <QPoint>
#include <array>

class Databases;
class ParameterBrowser;
class QAction;
class QWidget;
struct Store;
struct TreeNode;

class ContextMenus {
public:
    static constexpr int kItems = 15;

    // The pop-up menu is made a child of menuOwner (the value entry form); without one it is
    // owned here. The mode is the basic view's (browser.mode()).
    ContextMenus(ParameterBrowser& browser, Databases& db, Store& store, QWidget* menuOwner = nullptr);
    ~ContextMenus();
    ContextMenus(const ContextMenus&) = delete;
    ContextMenus& operator=(const ContextMenus&) = delete;

    // The pop-up menu and its items polozka1 .. polozka15 (tag: the action code).
    QMenu* Ponuka() const { return ponuka_; }
    QAction* polozka(int i) const { return items_[size_t(i - 1)]; }

    // Loads the entries into the items: entry i into item i, later items hidden, entries after
    // the fifteenth dropped. False for an empty list.
    bool Nacitaj_Polozky(const TPole_Poloziek_LM& polozky);

    // The tree menu for the focused node at the screen position (nothing in mode 0, on a
    // database or language node, or when a statement it needs fails).
    void Otvor_ponuku_L_Zoznam(const QPoint& globalPos);
    // The property-list menu for edit record `index` (the current row - 1), in every mode.
    void Otvor_ponuku_P_Zoznam(const QPoint& globalPos, int index);
    // A mouse button released over the property list: the right one opens its menu.
    void P_ZoznamMouseUp(Qt::MouseButton button, const QPoint& globalPos);

    // Runs the action of an entry; an unknown code does nothing.
    void Polozka_Ponuky(int32_t kod);

private:
    // The focused parameter node with its database made current; null otherwise.
    TreeNode* focusedParameter();
    bool runTreeAction(int32_t kod);
    bool runListAction(int32_t kod);
    void expandBranch(TreeNode* node);
    void collapseBranch(TreeNode* node);

    ParameterBrowser& browser_;
    Databases& db_;
    Store& store_;
    BranchCommands branches_;
    QPointer<QMenu> ponuka_;
    std::array<QAction*, kItems> items_{};
};
