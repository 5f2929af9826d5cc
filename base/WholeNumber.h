#pragma once
// Whole numbers read from text, as the settings and the field values need them.
#include <QString>
#include <cstdint>
#include <optional>

// Strict whole-number reading: blanks around the number are ignored, an optional sign, decimal
// digits only (no exponent, no fraction, no hexadecimal), and the value must fit. Nothing when the
// text is not such a number.
std::optional<int64_t> parseInt64(const QString& text);
std::optional<int32_t> parseInt32(const QString& text);
