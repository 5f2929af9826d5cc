/*
 * Supplies Qt with accessibility interfaces made to measure for a few objects and leaves other
 * objects to Qt's own. Installation registers one factory function; when Qt needs an interface it
 * calls the factory with a class name and an object, and a null answer sends Qt on to its other
 * sources. The interfaces defined here keep no list of children: count, index and child are worked
 * out from the live windows or widgets at the moment of the call. An index is therefore good only
 * until a window, menu or component is shown or hidden.
 */
#include "app/Accessibility.h"

#include "sqlbrowser/ResultGridAccessible.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

// A pop-up menu that an open menu or the menu bar leads to is listed there.
bool reachedThroughParent(const QMenu* menu) {
    const QAction* action = menu->menuAction();
    if (!action) return false;
    // The action knows the widgets it was added to, which is how a submenu finds the menu or menu
    // bar that holds it.
    for (QObject* o : action->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        // A holder that is hidden does not count: a submenu of a closed menu, popped up by itself,
        // still has to be listed at the top level or nothing would lead to it.
        if (w && w != menu && w->isVisible() && (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))) return true;
    }
    return false;
}

class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return int(accessibleTopLevels().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(accessibleTopLevels().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = accessibleTopLevels();
        // The list may have become shorter since the caller asked for the count, so an index out
        // of range gives null.
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // An open pop-up takes the keys while the focus widget stays in the window beneath, so the
        // pop-up is reported first. This holds for a submenu too, although the list of children
        // leaves it out.
        if (QWidget* popup = QApplication::activePopupWidget()) return QAccessible::queryAccessibleInterface(popup);
        return QAccessibleApplication::focusChild();
    }
};

// A form whose components are shown by turns: only those shown now are its children.
class AccessibleShownParts : public QAccessibleWidget {
public:
    explicit AccessibleShownParts(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
    int childCount() const override { return int(parts().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An interface whose object is not a widget casts to null, which the list does not hold,
        // so the answer is -1.
        return child ? int(parts().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = parts();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }

private:
    QList<QWidget*> parts() const {
        QList<QWidget*> shown;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // isHidden asks about the component's own setting, not whether it is on the screen
            // now, so the parts are right even while the form itself is not shown. Windows that
            // merely have the form as their parent are left out.
            if (w && !w->isWindow() && !w->isHidden()) shown.append(w);
        }
        return shown;
    }
};

// Qt tries the object's own class name first and then those of its base classes, so a comparison
// with one name also catches classes derived from it.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (object && object == qApp && className == QLatin1String("QApplication")) return new AccessibleApplication;
    // The widget check must stay ahead of the static_cast, which checks nothing itself.
    if (className == QLatin1String("TBKD_frm") && object && object->isWidgetType())
        return new AccessibleShownParts(static_cast<QWidget*>(object));
    // The SQL browser's result grid, an item view of its own, as a table.
    if (QAccessibleInterface* grid = resultGridAccessible(className, object)) return grid;
    return nullptr;
}

}  // namespace

QList<QObject*> accessibleTopLevels() {
    QList<QObject*> windows, popups;
    const QWindowList all = QGuiApplication::topLevelWindows();
    for (QWindow* window : all) {
        if (!window->isVisible() || window->type() == Qt::Desktop) continue;
        QAccessibleInterface* root = window->accessibleRoot();
        QObject* object = root ? root->object() : nullptr;
        if (!object) continue;
        // For a widget both the native window and the widget must be visible; an object that is
        // not a widget passes on the window's visibility alone.
        if (auto* w = qobject_cast<QWidget*>(object); w && !w->isVisible()) continue;
        // Among windows of the pop-up type just menus are taken, so the drop-down list of a combo
        // box is not listed as a child of the application.
        if (window->type() != Qt::Popup) {
            windows.append(object);
        } else if (auto* menu = qobject_cast<QMenu*>(object); menu && !reachedThroughParent(menu)) {
            popups.append(object);
        }
    }
    // Pop-ups go last so that opening a menu leaves the windows' indexes alone: with two windows
    // open, a context menu becomes child 2 and the windows stay 0 and 1.
    return windows + popups;
}

void installAccessibility() { QAccessible::installFactory(factory); }
