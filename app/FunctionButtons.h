#pragma once
// What the user sees of the functions panel's operations: each kind of the core's table with
// its button (object name and caption) and, for the backups and the restore, its item of the
// menu "Akcie".
#include <QString>

struct FunctionButton {
    const char* kind;            // the row of functiontable, e.g. "zaloha-vsetky"
    const char* objectName;      // the button, e.g. "Backups"
    const char* caption;         // the button's caption
    const char* menuObjectName;  // the menu item, e.g. "M_ZALOHA_VSETKO"; null: none
    const char* menuCaption;     // the menu item's caption
};

namespace functionbuttons {

// The button of a kind; a kind without one is a fault of the tables (checked by the tests).
const FunctionButton* byKind(const char* kind);

}  // namespace functionbuttons
