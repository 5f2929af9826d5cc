#include "db/Konverzie.h"
#include "db/IntegerTypes.h"
#include "base/Trim.h"
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

QLocale& localeSlot() {
    static QLocale locale = QLocale::c();
    return locale;
}

// The conversion locale without group separators either way.
QLocale numberLocale() {
    QLocale locale = localeSlot();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

[[noreturn]] void notANumber(const QString& text) {
    throw ConversionError(QStringLiteral("'%1' nie je platné číslo.").arg(text));
}

[[noreturn]] void outOfRange(const QString& text) {
    throw ConversionError(QStringLiteral("Číslo %1 je mimo rozsahu.").arg(text));
}

// A decimal number as significant digits and the position of the point: the value is
// 0.<digits> * 10^point, with no trailing zeros in digits; zero has no digits. The digits live
// in the struct itself: every value an import writes passes here, so nothing is allocated.
struct Digits {
    bool negative = false;
    char digits[32];  // at most 17 significant digits, one more when rounding carries
    int size = 0;
    int point = 0;
    void trimTrailingZeros() {
        while (size > 0 && digits[size - 1] == '0')
            --size;
    }
};

// Parses the output of std::to_chars in scientific form, "d.ddde+XX".
Digits fromScientific(const char* begin, const char* end) {
    Digits d;
    const char* p = begin;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    int exponent = 0;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (d.size < int(sizeof d.digits) - 1)
                d.digits[d.size++] = *p;
        } else if (*p == 'e') {
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
            break;
        }
    }
    d.point = exponent + 1;
    d.trimTrailingZeros();
    if (d.size > 0 && d.digits[0] == '0')  // only for zero itself, which then has no digits
        d.size = 0;
    return d;
}

Digits digitsOf(float value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return fromScientific(buf, r.ptr);
}

Digits digitsOf(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    return fromScientific(buf, r.ptr);
}

// Rounds to `decimals` places, half to even, on the digits themselves.
void roundHalfEven(Digits& d, int decimals) {
    const int keep = d.point + decimals;
    if (keep >= d.size)
        return;
    if (keep < 0) {  // the first dropped digit is an implied zero
        d.size = 0;
        return;
    }
    const char first = d.digits[keep];
    const bool more = d.size > keep + 1;  // no trailing zeros: anything more is non-zero
    const bool lastOdd = keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1;
    const bool up = first > '5' || (first == '5' && (more || lastOdd));
    d.size = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {  // all nines: 0.999 -> 1.000, one digit more in front
            std::memmove(d.digits + 1, d.digits, size_t(d.size));
            d.digits[0] = '1';
            ++d.size;
            ++d.point;
        }
    }
    d.trimTrailingZeros();
}

// Integer part, separator and at most `decimals` digits behind the first "," or else ".".
QString cutAtMark(const QString& text, uint8_t decimals, const QString& separator) {
    qsizetype p = text.indexOf(QLatin1Char(','));
    if (p < 0)
        p = text.indexOf(QLatin1Char('.'));
    if (p < 0)
        return text;
    return text.left(p) + separator + text.mid(p + 1, decimals);
}

template <typename T>
void appendRealText(QString& text, uint8_t decimals, const QString& separator, bool round, T value) {
    if (!std::isfinite(value))
        throw ConversionError(QStringLiteral("Hodnota nie je konečné číslo."));
    Digits d = digitsOf(value);
    if (round)
        roundHalfEven(d, decimals);
    // The positional text cut at its mark, built at once: the integer part, then, when the
    // number has a fraction, the separator and at most `decimals` of its digits. Every value an
    // import writes passes here, so no locale is consulted.
    if (d.size == 0) {
        text += QLatin1Char('0');
        return;
    }
    const qsizetype n = d.size;
    const qsizetype needed = text.size() + n + qMax(qsizetype(0), qsizetype(-d.point)) +
                             qMax(qsizetype(0), qsizetype(d.point) - n) + separator.size() + 2;
    if (text.capacity() < needed)
        text.reserve(qMax(needed, 2 * text.size()));
    if (d.negative)
        text += QLatin1Char('-');
    if (d.point <= 0) {
        text += QLatin1Char('0');
        text += separator;
        const qsizetype zeros = qMin(qsizetype(-d.point), qsizetype(decimals));
        for (qsizetype i = 0; i < zeros; ++i)
            text += QLatin1Char('0');
        text += QLatin1StringView(d.digits, qMin(n, qsizetype(decimals) - zeros));
    } else if (d.point >= n) {
        text += QLatin1StringView(d.digits, n);
        for (qsizetype i = n; i < d.point; ++i)
            text += QLatin1Char('0');
    } else {
        text += QLatin1StringView(d.digits, d.point);
        text += separator;
        text += QLatin1StringView(d.digits + d.point, qMin(n - d.point, qsizetype(decimals)));
    }
}

// A field text as a double: the conversion locale first, then the point.
std::optional<double> textToDouble(const QString& text) {
    bool ok = false;
    double d = numberLocale().toDouble(text, &ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        d = c.toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

double fieldToDouble(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (auto d = textToDouble(value.toString()))
            return *d;
        break;
    default:
        break;
    }
    if (integertypes::isInteger(value.typeId()))
        return value.toDouble();
    notANumber(value.toString());
}

template <typename T>
T fieldToInteger(const QVariant& value) {
    if (value.isNull())
        return 0;
    using Limits = std::numeric_limits<T>;
    if (integertypes::isSigned(value.typeId())) {
        const qlonglong v = value.toLongLong();
        if (v < Limits::min() || v > Limits::max())
            outOfRange(value.toString());
        return T(v);
    }
    if (integertypes::isUnsigned(value.typeId())) {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(Limits::max()))
            outOfRange(value.toString());
        return T(v);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (auto v = parseInt64(value.toString())) {
            if (*v < Limits::min() || *v > Limits::max())
                outOfRange(value.toString());
            return T(*v);
        }
        break;
    default:
        break;
    }
    // A decimal value or text: rounded half to even (the default floating-point rounding).
    const double d = std::nearbyint(fieldToDouble(value));
    // The lower bound is a power of two and exact as a double; the upper bound is not, so the
    // test is against minus the lower bound, exclusive.
    const double low = double(Limits::min());
    if (!(d >= low && d < -low))
        outOfRange(value.toString());
    return T(d);
}

}  // namespace

void setConversionLocale(const QLocale& locale) { localeSlot() = locale; }

QLocale conversionLocale() { return localeSlot(); }

int32_t Hodn_Int(const QVariant& value) { return fieldToInteger<int32_t>(value); }

int64_t Hodn_Int64(const QVariant& value) { return fieldToInteger<int64_t>(value); }

float Hodn_Real(const QVariant& value) {
    if (value.isNull())
        return 0.0f;
    const double d = fieldToDouble(value);
    if (!std::isfinite(d))
        notANumber(value.toString());
    double r = std::nearbyint(d * 1e7) / 1e7;
    if (!std::isfinite(r))  // too large to scale: it has no digits at the seventh place anyway
        r = d;
    if (std::fabs(r) > double(std::numeric_limits<float>::max()))
        outOfRange(value.toString());
    return float(r);
}

double Hodn_Decimal(const QVariant& value, int decimals) {
    if (value.isNull()) return 0.0;
    const double d = fieldToDouble(value);
    if (!std::isfinite(d)) notANumber(value.toString());
    const double scale = std::pow(10.0, decimals);
    const double r = std::nearbyint(d * scale) / scale;
    return std::isfinite(r) ? r : d;
}

bool Hodn_Bool(const QVariant& value) {
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = trimBlanks(value.toString());
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        const auto v = parseInt64(text);
        return v && *v != 0;
    }
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok && d != 0.0;
    }
    }
}

QString Real_Text(uint8_t decimals, const QString& separator, bool round, float value) {
    QString text;
    appendRealText(text, decimals, separator, round, value);
    return text;
}

QString Real_Text(uint8_t decimals, const QString& separator, bool round, double value) {
    QString text;
    appendRealText(text, decimals, separator, round, value);
    return text;
}

void Real_Text_Append(QString& text, uint8_t decimals, const QString& separator, bool round, double value) {
    appendRealText(text, decimals, separator, round, value);
}

double shortestDecimal(float value) {
    if (!std::isfinite(value))
        return double(value);
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double out = double(value);
    std::from_chars(buf, written.ptr, out);
    return out;
}

QString Text_Desatinne(const QString& text, uint8_t decimals, const QString& separator) {
    return cutAtMark(trimBlanks(text), decimals, separator);
}

double Text_Real(const QString& text, uint8_t decimals, const QString& separator) {
    if (trimBlanks(text).isEmpty())
        return 0.0;
    const QString rebuilt = cutAtMark(text, decimals, separator);
    bool ok = false;
    const double d = numberLocale().toDouble(rebuilt, &ok);
    if (!ok || !std::isfinite(d))
        notANumber(rebuilt);
    return d;
}
