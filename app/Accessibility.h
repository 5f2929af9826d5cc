#pragma once
// The module as assistive technology sees it (a screen reader on the accessibility bus).
//
// Qt lists every top-level window it has ever created as a child of the application, hidden
// ones included (the value entry form and the progress window stay created between their
// showings), and leaves pop-up windows out, so an open context menu can be neither read nor
// chosen. The application's interface installed here lists the visible windows and the open
// pop-up menus instead; a menu opened from the menu bar or from another menu stays that menu's
// child, as Qt has it. The database form, which is the progress window and the list chooser by
// turns, lists only the components its current face shows. The SQL browser's result grid is a
// table with cells and headers (sqlbrowser/ResultGridAccessible.h).
//
// Install it right after the application object is created, before anything asks for the
// application's interface.
#include <QList>

class QObject;

void installAccessibility();

// The objects the application's interface lists, in order: the visible windows, then the open
// pop-up menus that no menu bar or menu leads to.
QList<QObject*> accessibleTopLevels();
