#pragma once
// The glyphs of the small speed buttons (search, clear), drawn here: looking them up in the
// desktop's icon theme would cost the start of the module more than drawing them.
#include <QIcon>

namespace glyphs {

// A magnifying glass.
QIcon find();
// A cross.
QIcon clear();

}  // namespace glyphs
