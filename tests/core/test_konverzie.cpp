/*
 * Checks the conversions between database values, numbers and text with tables of inputs and
 * expected results. The readers turn a QVariant or a string into a number or bool, and the writers
 * turn a float or double into decimal text with a given separator and number of decimals. Input
 * that can't be converted raises ConversionError in most of these functions, while parseInt32
 * reports it as an empty optional. The conversion locale is state shared by the whole process, so
 * a test that needs another one sets it through a scope object that restores the old one.
 */
#include "db/Konverzie.h"
#include "tests/support/QStringPrinter.h"
#include <QDate>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Sets the conversion locale for one test and puts the previous one back.
struct LocaleScope {
    // Member initializers run before the constructor body, so this captures the old locale before
    // the new one is set.
    QLocale saved = conversionLocale();
    explicit LocaleScope(const QLocale& locale) { setConversionLocale(locale); }
    // Runs on every way out of the scope, including an exception, so a failing test can't leave
    // its locale to the next one.
    ~LocaleScope() { setConversionLocale(saved); }
};

// Slovak has a comma as its decimal mark where the C locale has a point, which shows whether a
// function follows the locale or its separator argument.
const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);

// A variant that has a type but no value, as opposed to QVariant(), which has neither.
QVariant nullOf(QMetaType::Type type) { return QVariant(QMetaType(type)); }

}  // namespace

// Null is not the same as empty: a null string reads as 0 here, while an empty, non-null string
// makes Hodn_Int raise.
TEST(Konverzie, NullFieldsReadAsZeroOrFalse) {
    for (const QVariant& v : {QVariant(), nullOf(QMetaType::Int), nullOf(QMetaType::LongLong),
                              nullOf(QMetaType::Double), nullOf(QMetaType::Bool),
                              nullOf(QMetaType::QString)}) {
        // An invalid variant has no type name, so the null pointer is replaced before it reaches
        // the trace.
        SCOPED_TRACE(v.typeName() ? v.typeName() : "invalid");
        EXPECT_EQ(Hodn_Int(v), 0);
        EXPECT_EQ(Hodn_Int64(v), 0);
        EXPECT_EQ(Hodn_Real(v), 0.0f);
        EXPECT_FALSE(Hodn_Bool(v));
    }
}

// A fraction is rounded, not cut, and a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives
// 4. Numeric text follows the same path, so "17.6" gives 18. A value outside 32 bits raises
// instead of wrapping: 4294967295 must not come back as -1.
TEST(Konverzie, HodnIntConvertsOrRaises) {
    // No expected value means that the conversion must raise.
    struct Case { QVariant value; std::optional<int32_t> expected; };
    const Case cases[] = {
        {QVariant(42), 42},
        {QVariant(qlonglong(-5)), -5},
        {QVariant(qlonglong(2147483647)), 2147483647},
        {QVariant(qlonglong(3000000000LL)), std::nullopt},
        {QVariant(uint(4294967295u)), std::nullopt},
        {QVariant(true), 1},
        {QVariant(2.5), 2},   // half to even
        {QVariant(3.5), 4},
        {QVariant(-2.5), -2},
        {QVariant(3e9), std::nullopt},
        {QVariant(QStringLiteral(" 17 ")), 17},
        {QVariant(QStringLiteral("17.6")), 18},
        {QVariant(QByteArray("123")), 123},
        {QVariant(QStringLiteral("abc")), std::nullopt},
        {QVariant(QStringLiteral("")), std::nullopt},
        {QVariant(QDate(2024, 5, 3)), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        if (c.expected)
            EXPECT_EQ(Hodn_Int(c.value), *c.expected);
        else
            EXPECT_THROW(Hodn_Int(c.value), ConversionError);
    }
}

TEST(Konverzie, HodnInt64KeepsTheWholeRange) {
    EXPECT_EQ(Hodn_Int64(QVariant(std::numeric_limits<qlonglong>::max())),
              std::numeric_limits<int64_t>::max());
    // The magnitude of the minimum is one more than the maximum, so reading the digits as a
    // positive number and negating afterwards would overflow.
    EXPECT_EQ(Hodn_Int64(QVariant(QStringLiteral("-9223372036854775808"))),
              std::numeric_limits<int64_t>::min());
    // Hodn_Int refuses this same value; only the wider type holds it.
    EXPECT_EQ(Hodn_Int64(QVariant(qlonglong(3000000000LL))), 3000000000LL);
    EXPECT_THROW(Hodn_Int64(QVariant(QStringLiteral("9223372036854775808"))), ConversionError);
    EXPECT_THROW(Hodn_Int64(QVariant(9.3e18)), ConversionError);
    // This is 2^63, one above the maximum. Reinterpreting its bits as signed would silently give
    // the minimum.
    EXPECT_THROW(Hodn_Int64(QVariant(qulonglong(1) << 63)), ConversionError);
}

TEST(Konverzie, HodnRealRoundsToSevenPlacesThenSingle) {
    // Without the rounding this would be the float nearest 0.12345674999, a different float.
    EXPECT_EQ(Hodn_Real(QVariant(0.12345674999)), float(0.1234567));
    // Proves that the two floats really differ; if they were equal, the expectation above would
    // pass even without the rounding.
    EXPECT_NE(float(0.12345674999), float(0.1234567));
    EXPECT_EQ(Hodn_Real(QVariant(0.1 + 0.2)), 0.3f);
    EXPECT_EQ(Hodn_Real(QVariant(qlonglong(12))), 12.0f);
    EXPECT_EQ(Hodn_Real(QVariant(QStringLiteral("2.5"))), 2.5f);
    // Finite as a double but above the largest float, about 3.4e38, so it must raise and not
    // become infinity.
    EXPECT_THROW(Hodn_Real(QVariant(1e39)), ConversionError);
    // Scaling by ten million to round to seven places would overflow even a double here, and the
    // result must still be an error.
    EXPECT_THROW(Hodn_Real(QVariant(1e305)), ConversionError);
    EXPECT_THROW(Hodn_Real(QVariant(std::nan(""))), ConversionError);
    EXPECT_THROW(Hodn_Real(QVariant(QStringLiteral("abc"))), ConversionError);
    {
        LocaleScope sk(slovak);
        EXPECT_EQ(Hodn_Real(QVariant(QStringLiteral("2,5"))), 2.5f);
        EXPECT_EQ(Hodn_Real(QVariant(QStringLiteral("2.5"))), 2.5f);  // a point still reads
    }
}

// Unlike the numeric readers, this one gives false for text or a date it can't interpret, so a
// caller can't tell bad input from a real false.
TEST(Konverzie, HodnBoolIsTrueOnlyForTrue) {
    struct Case { QVariant value; bool expected; };
    const Case cases[] = {
        {QVariant(true), true},         {QVariant(false), false},
        {QVariant(1), true},            {QVariant(0), false},
        {QVariant(qlonglong(1)), true}, {QVariant(1.0), true},
        {QVariant(QStringLiteral("1")), true}, {QVariant(QStringLiteral("0")), false},
        {QVariant(QStringLiteral("True")), true}, {QVariant(QStringLiteral("abc")), false},
        {QVariant(QStringLiteral("")), false},    {QVariant(QDate(2024, 1, 1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(Hodn_Bool(c.value), c.expected);
    }
}

// Both modes work on the shortest decimal digits that identify the float, not on its exact binary
// value. Thus 1.135 is a true tie at two decimals and goes to the even 1.14. Cutting keeps the
// sign and the zeros it leaves, so -0.001 becomes "-0.00", while rounding drops them and gives
// "0".
TEST(Konverzie, RealTextOfFloatCutsOrRounds) {
    struct Case { uint8_t decimals; const char* separator; bool round; float value; const char* expected; };
    const Case cases[] = {
        {2, ",", false, 1.239f, "1,23"},
        {2, ",", true, 1.239f, "1,24"},
        {2, ".", false, 1.15f, "1.15"},    // the float's own digits, not 1.1499999...
        {3, ".", false, 12.0f, "12"},      // no separator, no zeros for a whole number
        {3, ".", false, 2.5f, "2.5"},      // not padded
        {0, ".", false, 12.5f, "12."},     // a decimal part cut to nothing keeps its separator
        {2, ".", true, 1.125f, "1.12"},    // a tie goes to the even digit
        {2, ".", true, 1.135f, "1.14"},
        {0, ".", true, 2.5f, "2"},
        {0, ".", true, 3.5f, "4"},
        {1, ".", true, 0.05f, "0"},
        {1, ".", true, 0.15f, "0.2"},
        {2, ".", true, 0.995f, "1"},       // rounded to a whole number: no separator
        {1, ".", true, 9.96f, "10"},
        {2, ".", false, -0.001f, "-0.00"},
        {2, ".", true, -0.001f, "0"},
        {2, ".", false, 1e-7f, "0.00"},    // never an exponent that the cut could lose
        {8, ".", false, 1.5e-7f, "0.00000015"},
        {2, ".", false, 1e20f, "100000000000000000000"},
        {2, ".", false, 0.0f, "0"},
        {2, ".", false, 1234567.0f, "1234567"},  // no group separators
        {1, " dot ", false, -3.75f, "-3 dot 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Real_Text(c.decimals, QString::fromUtf8(c.separator), c.round, c.value),
                  QString::fromUtf8(c.expected));
    }
}

TEST(Konverzie, RealTextOfDoubleKeepsFifteenDigits) {
    struct Case { uint8_t decimals; bool round; double value; QString expected; };
    const Case cases[] = {
        {2, false, 1.239, "1.23"},
        {2, false, 0.1 + 0.2, "0.3"},                  // 15 significant digits hide the noise
        {4, false, 123456789.12345678, "123456789.1234"},
        {6, false, 1234567.891, "1234567.891"},        // more than a float could hold
        {2, false, 2.675, "2.67"},
        {2, true, 2.675, "2.68"},                      // rounds the digits as written
        {2, false, 1e300, "1" + QString(300, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(Real_Text(c.decimals, ".", c.round, c.value), c.expected);
    }
}

// A float passed on as a double keeps the digits it is written with, so a double cut to two
// decimals keeps its cent.
TEST(Konverzie, ShortestDecimalOfAFloat) {
    EXPECT_EQ(shortestDecimal(0.45f), 0.45);
    // Plain widening exposes the float's binary value, about 0.44999999, and the cut then loses a
    // cent.
    EXPECT_EQ(Real_Text(2, ".", false, double(0.45f)), "0.44");
    EXPECT_EQ(Real_Text(2, ".", false, shortestDecimal(0.45f)), "0.45");
    EXPECT_EQ(shortestDecimal(1.15f), 1.15);
    EXPECT_EQ(shortestDecimal(-1234567.0f), -1234567.0);
    // A float can't hold 2^24 + 1, so the literal is already 16777216 before the call.
    EXPECT_EQ(shortestDecimal(16777217.0f), 16777216.0);
    // Infinity passes through here without an error; Real_Text is what refuses it.
    EXPECT_TRUE(std::isinf(shortestDecimal(std::numeric_limits<float>::infinity())));
}

// The separator argument alone decides the mark: a point stays a point under the Slovak locale,
// and a comma is written without it. No group separators appear either.
TEST(Konverzie, RealTextUsesTheConversionLocaleOnlyForItsOwnMark) {
    {
        LocaleScope sk(slovak);
        EXPECT_EQ(Real_Text(2, ".", false, 1.239f), "1.23");
        EXPECT_EQ(Real_Text(1, ",", true, 1234567.25), "1234567,2");
    }
    EXPECT_EQ(Real_Text(2, ",", false, 1.239f), "1,23");
}

TEST(Konverzie, RealTextRefusesWhatIsNoNumber) {
    EXPECT_THROW(Real_Text(2, ".", false, std::numeric_limits<float>::quiet_NaN()), ConversionError);
    EXPECT_THROW(Real_Text(2, ".", false, std::numeric_limits<double>::infinity()), ConversionError);
}

// The writers append the texts one after another into the statement they build.
TEST(Konverzie, RealTextAppendsToWhatIsThere) {
    QString text = QStringLiteral("VALUES(7,");
    Real_Text_Append(text, 4, ".", false, 0.0005);
    text += ',';
    Real_Text_Append(text, 4, ".", false, -12.5);
    text += ',';
    Real_Text_Append(text, 2, ".", true, 0.999);
    EXPECT_EQ(text, "VALUES(7,0.0005,-12.5,1");
    // A refused value must leave the text as it was, with no partial number appended to the
    // statement.
    EXPECT_THROW(Real_Text_Append(text, 2, ".", false, std::numeric_limits<double>::quiet_NaN()), ConversionError);
    EXPECT_EQ(text, "VALUES(7,0.0005,-12.5,1");
}

// Works on characters only: it cuts and never rounds, so "-0,129" gives "-0.12", and text that is
// no number, such as "abc", comes back without an error.
TEST(Konverzie, TextDesatinneTrimsCutsAndReplacesTheMark) {
    struct Case { const char* text; uint8_t decimals; const char* separator; const char* expected; };
    const Case cases[] = {
        {"  2,5  ", 3, ",", "2,5"},
        {"2,5", 3, ".", "2.5"},
        {"1.23456", 2, ",", "1,23"},
        {"12", 2, ",", "12"},
        {"1,2.3", 1, ".", "1.2"},          // the first comma is the mark
        {"\t-0,129\n", 2, ".", "-0.12"},
        {"", 2, ",", ""},
        {"abc", 2, ",", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text_Desatinne(QString::fromUtf8(c.text), c.decimals, QString::fromUtf8(c.separator)),
                  QString::fromUtf8(c.expected));
    }
}

// The separator passed in must be the locale's own mark. With "," under the Slovak locale, "3,567"
// is cut to "3,56" and reads as 3.56; with "," under the C locale, "3.5" becomes "3,5", which that
// locale can't read. Blank text counts as 0, but group separators are refused.
TEST(Konverzie, TextRealReadsWithTheLocalesMark) {
    struct Case { bool slovakLocale; const char* text; uint8_t decimals; const char* separator;
                  std::optional<double> expected; };
    const Case cases[] = {
        {false, "   ", 2, ",", 0.0},
        {false, "", 2, ".", 0.0},
        {true, "3.5", 2, ",", 3.5},          // typed with a point, read on a comma locale
        {true, "3,567", 2, ",", 3.56},
        {false, "3,567", 2, ".", 3.56},
        {false, "  -2.75  ", 1, ".", -2.7},
        {false, "12", 0, ".", 12.0},
        {false, "1e3", 2, ".", 1000.0},      // no mark: converted unchanged
        {false, "3.5abc", 1, ".", 3.5},      // the cut drops what follows the decimals
        {false, "3.5", 2, ",", std::nullopt},  // the C locale's mark is "."
        {true, "3.5", 2, ".", std::nullopt},   // and the Slovak one is ","
        {false, "abc", 2, ".", std::nullopt},
        {false, "1 234.5", 1, ".", std::nullopt},
        {true, "1\u00a0234,5", 1, ",", std::nullopt},
        {false, "inf", 2, ".", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set anew for each case, so the result doesn't depend on the locale the test started
        // with.
        LocaleScope scope(c.slovakLocale ? slovak : QLocale::c());
        const QString text = QString::fromUtf8(c.text);
        const QString separator = QString::fromUtf8(c.separator);
        if (c.expected)
            EXPECT_DOUBLE_EQ(Text_Real(text, c.decimals, separator), *c.expected);
        else
            EXPECT_THROW(Text_Real(text, c.decimals, separator), ConversionError);
    }
}

// Stricter than Hodn_Int: spaces around the number and a plus sign are accepted, but even "1.0" is
// refused, where Hodn_Int would round "17.6".
TEST(Konverzie, ParseInt32IsStrict) {
    struct Case { const char* text; std::optional<int32_t> expected; };
    const Case cases[] = {
        {"12", 12}, {" 12", 12}, {"12 ", 12}, {"+5", 5}, {"-5", -5},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt}, {"99999999999", std::nullopt}, {"1e3", std::nullopt},
        {"1.0", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
        {"\u0661\u0662", std::nullopt},  // digits of another script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the optionals checks both the value and the refusal, as parseInt32 returns an
        // empty one instead of raising.
        EXPECT_EQ(parseInt32(QString::fromUtf8(c.text)), c.expected);
    }
}
