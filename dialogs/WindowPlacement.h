#pragma once
// Placing the module's own small windows over the main window.
class QSize;
class QWidget;

// Centres the top-level window on the window of its owner, or on the screen when there is no
// visible owner.
void centreOnOwner(QWidget* window, const QWidget* owner);

// The size asked for, made smaller where the screen of the window (its available area, without
// panels and docks) has less room.
QSize fittedToScreen(const QWidget* window, const QSize& wanted);
