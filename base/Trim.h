#pragma once
// Trimming as the settings and the number texts need it: leading and trailing blanks and control
// characters (every character up to U+0020) go; other white space such as a no-break space stays.
#include <QString>

QString trimBlanks(const QString& text);
