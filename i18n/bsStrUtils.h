#pragma once
// Text helpers of the translator.
#include <QString>

// Decodes a string literal of a language file: 'quoted parts' copied literally with '' for
// one apostrophe inside them, #NNN for the Windows-1250 character NNN (low 8 bits; a bare #
// is 255), '' outside quotes (an empty part) stands for nothing, anything else outside
// quotes is copied. A closing
// apostrophe followed by anything but # or the end, a text ending inside quotes and a text
// shorter than two characters all give the empty text.
QString DecodeStringLiteral(const QString& literal);
