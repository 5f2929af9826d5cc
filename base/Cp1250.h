#pragma once
// Windows-1250, the Central European code page of older language files and of the "#NNN"
// character codes in their string literals. Kept as our own table so that decoding does not
// depend on which converters the Qt build carries.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

// The character of one code-page byte. The five bytes the code page leaves undefined map to
// the control characters of the same number, as Windows itself does.
QChar Cp1250Char(uchar code);

QString DecodeCp1250(QByteArrayView bytes);

// The bytes of a text in the code page, or nothing when a character has no place in it.
std::optional<QByteArray> EncodeCp1250(QStringView text);
