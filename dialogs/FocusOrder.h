#pragma once
// The Tab order of a panel as it is laid out: widgets are created in whatever order suits the
// code that builds the panel, while the keyboard should go through them as they are arranged.
#include <QList>

class QWidget;

// The widgets of the container that take the focus with Tab, in the order of its layouts: the
// items of box layouts in turn, grids row by row, a group or panel with everything in it before
// what follows it. A widget that takes the focus itself (a spin box, a table) counts as one.
QList<QWidget*> focusOrderFromLayout(QWidget* container);
// Chains the Tab order of those widgets in that order.
void setFocusOrderFromLayout(QWidget* container);
