#pragma once
// Placing the module's own small windows over the main window.
class QWidget;

// Centres the top-level window on the window of its owner, or on the screen when there is no
// visible owner.
void centreOnOwner(QWidget* window, const QWidget* owner);
