#pragma once
// The keyboard focus after a mode switch: on the first control of the panel now shown, so that the
// keys never go on to a panel that was hidden (an arrow moving the hidden tree, Tab reading a
// cell of the hidden property list).
class QWidget;

// Focuses the first widget of the panel in the window's Tab order that takes the focus with Tab
// and would be visible with the panel; returns it, or null when the panel has none.
QWidget* focusFirstControl(QWidget* panel);
