#include "app/PanelFocus.h"

#include <QWidget>

QWidget* focusFirstControl(QWidget* panel) {
    if (!panel) return nullptr;
    QWidget* window = panel->window();
    // The window's chain, from its start: the panel's widgets come in the order Tab visits them.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!panel->isAncestorOf(w) || w->focusProxy()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window)) continue;
        w->setFocus(Qt::TabFocusReason);
        return w;
    }
    return nullptr;
}
