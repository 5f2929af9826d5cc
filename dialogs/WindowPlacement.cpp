/*
 * Places a window over its owner's visible window, or over a screen's available area when there is
 * none, and limits a wanted size to what the screen offers.
 */
#include "dialogs/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnOwner(QWidget* window, const QWidget* owner) {
    QRect area;
    if (owner && owner->window()->isVisible()) {
        area = owner->window()->frameGeometry();
    } else {
        QScreen* screen = owner ? owner->screen() : window->screen();
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
    }
    // With no visible owner and no screen the area stays empty, and the window is left where it
    // is.
    if (!area.isValid()) return;
    const QRect frame = window->frameGeometry();
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

QSize fittedToScreen(const QWidget* window, const QSize& wanted) {
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return wanted;
    return wanted.boundedTo(screen->availableGeometry().size());
}
