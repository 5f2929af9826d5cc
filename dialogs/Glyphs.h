#pragma once
// The glyphs of the small speed buttons (search, clear), drawn here: looking them up in the
// desktop's icon theme would cost the start of the module more than drawing them. They are drawn
// whenever painted, in the button text colour of the owner's palette (the application's without
// an owner), so they stay visible on a dark palette and follow a change of it.
#include <QIcon>

class QWidget;

namespace glyphs {

// A magnifying glass.
QIcon find(const QWidget* owner = nullptr);
// A cross.
QIcon clear(const QWidget* owner = nullptr);

}  // namespace glyphs
