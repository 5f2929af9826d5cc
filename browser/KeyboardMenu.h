#pragma once
// The context menus from the keyboard. The context-menu key reaches the focused widget from the
// window system as a keyboard context-menu event; Shift+F10, which Qt leaves alone on Linux,
// is turned into the same event here. The menu then opens at the focused item.
#include <QPoint>

class QAbstractItemView;
class QKeyEvent;
class QModelIndex;
class QWidget;

namespace keyboardmenu {

// Shift+F10.
bool isMenuKey(const QKeyEvent* event);
// Sends the widget the keyboard context-menu event the context-menu key would give it.
void open(QWidget* widget);
// Where a menu for an item opens, in screen coordinates: the bottom left of the item's
// rectangle, kept inside the viewport; the viewport's top left for no item.
QPoint anchor(const QAbstractItemView* view, const QModelIndex& index);

}  // namespace keyboardmenu
