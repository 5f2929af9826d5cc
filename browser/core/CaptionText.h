#pragma once
// The fixed captions of the tree's upper levels and the upper-casing its searches compare by
// (the tree's own search and the list chooser's).
#include <QString>

// "BKD č.: " + the number + 16 blanks.
QString databaseCaption(int id);
// "Základný jazyk" + 14 blanks.
QString baseLanguageCaption();
// The letters a to z upper-cased, nothing else.
QString upperAsciiOnly(const QString& text);
