#pragma once
// Field values to numbers, and decimal numbers to and from text.
//
// Every reader of an identifier, counter or price goes through Hodn_*: a NULL field reads as zero
// (or false) instead of failing. Decimal texts are cut to a number of decimals, not rounded, and
// get a chosen separator; SQL text is built with "." so the number reads as a numeric literal.
//
// Nothing here depends on the process locale. The two places that use "the locale's" decimal
// mark (the formatting in Real_Text and the parsing in Text_Real and of field texts) use the
// conversion locale below, which is QLocale::c() until the start-up sets another one.
#include "base/WholeNumber.h"
#include "db/DbError.h"
#include <QLocale>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// A value that does not convert to the number asked for. Raised like a database error, so an
// operation that catches those reports it the same way.
class ConversionError : public DbError {
public:
    using DbError::DbError;
};

// The locale whose decimal mark Real_Text writes and Text_Real accepts. Group separators are
// never written nor accepted, whatever the locale.
void setConversionLocale(const QLocale& locale);
QLocale conversionLocale();

// Field value to a number. NULL or an invalid variant gives 0 (false). Integers convert when in
// range, a boolean reads as 1 or 0, a floating-point value is rounded half to even, and a text is
// read as a whole number or, failing that, a decimal number (conversion locale's mark or ".").
// Anything else, or a value out of range, raises ConversionError.
int32_t Hodn_Int(const QVariant& value);
int64_t Hodn_Int64(const QVariant& value);
// As a double rounded (half to even) to 7 decimal places, then stored as single precision; a value
// beyond the single-precision range raises ConversionError.
float Hodn_Real(const QVariant& value);
// As a double rounded (half to even) to `decimals` places, as a column of that scale stores it;
// NULL gives 0, anything that is no number raises ConversionError.
double Hodn_Decimal(const QVariant& value, int decimals);
// True exactly for a non-NULL value equal to true: a boolean true, a non-zero number, the texts
// "true" or a non-zero whole number. Never raises.
bool Hodn_Bool(const QVariant& value);

// The number as text with its decimal part cut to at most `decimals` digits behind `separator`.
// A whole number gets neither separator nor zeros (12 stays "12"); with decimals 0 a number that
// has a decimal part ends in the separator ("12,5" gives "12,"). With `round` the number is first
// rounded to `decimals` places, half to even on the decimal digits it is written with.
//
// The digits: a float with the shortest digits that read back as the same float (1.15f is "1.15",
// never "1.14999997615814"), a double with 15 significant digits. Both are written in plain
// positional form, never with an exponent, so cutting never drops an exponent, and with "-" for
// negative numbers. NaN and infinity raise ConversionError.
//
// Two overloads so that a double is cut without passing through single precision; a plain
// integer argument is ambiguous on purpose (say which precision).
QString Real_Text(uint8_t decimals, const QString& separator, bool round, float value);
QString Real_Text(uint8_t decimals, const QString& separator, bool round, double value);
// The same text appended to `text` (on NaN or infinity `text` is left as it was): the writers
// build each statement in one buffer.
void Real_Text_Append(QString& text, uint8_t decimals, const QString& separator, bool round, double value);

// A single-precision value as the double nearest its shortest digits (the digits Real_Text
// writes for it): 0.45f, which is 0.449999988 in binary, gives 0.45. Code that cuts doubles to a
// number of decimals then keeps the decimal a float read with Hodn_Real stands for.
double shortestDecimal(float value);

// The text trimmed, its decimal part (behind the first "," or else the first ".") cut to at most
// `decimals` digits and its mark replaced by `separator`. Not padded: "2,5" with 3 decimals stays.
QString Text_Desatinne(const QString& text, uint8_t decimals, const QString& separator);

// A decimal text to a number: blank text gives 0; otherwise the text is rebuilt as Text_Desatinne
// does (without trimming) and read with the conversion locale, which accepts only its own decimal
// mark. Text that is then not a finite number raises ConversionError.
double Text_Real(const QString& text, uint8_t decimals, const QString& separator);
