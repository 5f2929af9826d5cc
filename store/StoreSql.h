#pragma once
// Small helpers the store's operations share: field texts, numbers in statements.
#include <QString>
#include <QVariant>
#include <charconv>
#include <cstdint>

#include "db/DbQuery.h"

namespace storesql {

// A field as the layer gives it as text: NULL is empty, a decimal uses the conversion locale's
// mark, written whole (no exponent).
QString fieldText(const QVariant& value);
// A column of the current row as text (as fieldText).
inline QString fieldText(const DbQuery& q, const QString& column) { return fieldText(q.field(column)); }

inline QString num(int64_t n) { return QString::number(n); }
// The same digits appended to a statement being built, without a text of their own.
inline void appendNum(QString& out, int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(QLatin1StringView(digits, end - digits));
}

// The parameter type text of a caller as a number for a statement; nothing when it is none.
bool parseType(const QString& typ, int32_t& out);

// A failure message of an operation that ended whole, with the sentence that says so; a message
// without a closing full stop gets one first.
QString unchanged(const QString& message);

}  // namespace storesql
