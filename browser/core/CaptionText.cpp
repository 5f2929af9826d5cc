/*
 * Builds fixed, blank-padded captions and a locale-independent upper-casing.
 */
#include "browser/core/CaptionText.h"

QString databaseCaption(int id) {
    return QStringLiteral("BKD č.: ") + QString::number(id) + QString(16, QLatin1Char(' '));
}

QString baseLanguageCaption() { return QStringLiteral("Základný jazyk") + QString(14, QLatin1Char(' ')); }

// Works on each character by itself, so accented letters stay as they are: "jazyk č" becomes
// "JAZYK č".
QString upperAsciiOnly(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}
