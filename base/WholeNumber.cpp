/*
 * Collects the digits in an unsigned magnitude whose limit depends on the sign; parseInt32 narrows
 * that result by a range check.
 */
#include "base/WholeNumber.h"
#include "base/Trim.h"
#include <limits>

std::optional<int64_t> parseInt64(const QString& text) {
    const QString t = trimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    // Empty text and a lone sign end here.
    if (i == t.size())
        return std::nullopt;
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const unsigned digit = c - u'0';
        // Tested before multiplying, so magnitude never overflows: after 922337203685477580 a
        // further 8 fails for a positive number but passes for a negative one, whose limit is one
        // higher.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The lowest value has no positive int64_t counterpart to negate, so it is returned directly.
    if (negative)
        return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return int64_t(magnitude);
}

std::optional<int32_t> parseInt32(const QString& text) {
    const auto v = parseInt64(text);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(*v);
}
