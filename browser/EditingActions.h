#pragma once
// The browser's own changes to the store: a new value for the current row of the property list,
// typed or chosen from a list as the row's edit record says, and the additions under the focused
// parameter that the tree's context menu offers. After each change the focused node is refreshed.
#include "settings/ModuleSettings.h"
#include "store/ListChooser.h"
#include "store/ParameterAdding.h"

#include <QString>

class Databases;
class ParameterBrowser;
struct Store;
struct TreeNode;

class EditingActions {
public:
    // The mode is the basic view's (browser.mode()).
    EditingActions(ParameterBrowser& browser, Databases& db, Store& store);

    // Edits the current row of the property list (nothing in mode 0). byNumber asks for the
    // identifier of the referenced parameter instead of offering the list.
    void P_Zoznam_Akcia(bool byNumber);
    // Adds a child of the type (decimal text) under the focused parameter.
    void Pridaj_Parameter(const QString& type);
    // Adds an article skeleton (kind 0..3, marker type 0 or 125) under the focused parameter.
    void Pridaj_Prof_Kostru(int kind, int marker);

    ListChooser& chooser() { return chooser_; }

private:
    // The focused parameter with its database and language made current; null otherwise.
    const TreeNode* focusedParameter();
    bool makeCurrent(const TreeNode* node);

    ParameterBrowser& browser_;
    Databases& db_;
    Store& store_;
    ListChooser chooser_;
    ParameterAdding adding_;
};
