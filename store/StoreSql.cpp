/*
 * Turns field values, type texts and failure messages into the forms the store's statements and
 * answers use.
 */
#include "store/StoreSql.h"

#include "db/Konverzie.h"

namespace storesql {

QString fieldText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    const auto type = value.typeId();
    // Floating-point values take their own path because toString could give an exponent and
    // ignores the locale's decimal mark.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return Real_Text(255, QString(conversionLocale().decimalPoint()), false, value.toDouble());
    return value.toString();
}

bool parseType(const QString& typ, int32_t& out) {
    const auto n = parseInt32(typ);
    if (!n) return false;
    out = *n;
    return true;
}

QString unchanged(const QString& message) {
    const QString text = message.trimmed();
    // "Chyba" becomes "Chyba. Databáza zostala bez zmeny."; a text ending in "!" gets only a
    // blank.
    const bool closed = text.endsWith('.') || text.endsWith('!') || text.endsWith('?');
    return text + (closed ? QStringLiteral(" ") : QStringLiteral(". ")) + QStringLiteral("Databáza zostala bez zmeny.");
}

}  // namespace storesql
