/*
 * Recognises the menu shortcut, synthesises the context-menu event and finds the screen position
 * for an item's menu.
 */
#include "browser/KeyboardMenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace keyboardmenu {

bool isMenuKey(const QKeyEvent* event) {
    // The keypad flag is ignored, but another extra modifier, as in Ctrl+Shift+F10, fails the
    // test.
    return event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

void open(QWidget* widget) {
    const QPoint pos = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &event);
}

QPoint anchor(const QAbstractItemView* view, const QModelIndex& index) {
    const QRect area = view->viewport()->rect();
    QPoint at = area.topLeft();
    if (index.isValid()) {
        const QRect item = view->visualRect(index);
        // In a viewport 300 pixels high, an item bottom of 310 is clamped to 299.
        at = QPoint(std::clamp(item.left(), area.left(), area.right()),
                    std::clamp(item.bottom(), area.top(), area.bottom()));
    }
    return view->viewport()->mapToGlobal(at);
}

}  // namespace keyboardmenu
