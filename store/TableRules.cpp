/*
 * Derives a parameter table from an identifier and checks table names by pattern.
 */
#include "store/TableRules.h"

#include "db/Konverzie.h"

#include <QRegularExpression>

namespace {
constexpr int32_t kTableSpan = 100000000;
}

QString Tabulka_Parametra(int32_t idParam) {
    // Integer division: 312345678 gives 3 and so PARAM_03. Negative identifiers and those below
    // 100000000 give a number under 1 and the empty text.
    const int32_t n = idParam / kTableSpan;
    if (n < 1 || n > 99) return QString();
    return QStringLiteral("PARAM_%1").arg(n, 2, 10, QLatin1Char('0'));
}

namespace tables {

// The cast wraps negative numbers: -100000000 divides to -1 and appears as 255 in the message.
uint8_t tableNumber(int32_t idParam) { return uint8_t(idParam / kTableSpan); }

QString outOfRangeMessage(int32_t idParam) {
    return QStringLiteral("Chyba: ") + QString::number(tableNumber(idParam)) +
           QStringLiteral(" - číslo tabuľky parametrov je mimo rozsah 1 až 99");
}

bool isPlainTableName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return re.match(name).hasMatch();
}

bool isParamTableName(const QString& name) {
    // Case is ignored, so "param_01" passes too.
    static const QRegularExpression re(QStringLiteral("^PARAM_[0-9]{2}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

std::optional<int> valueTableNumber(const QString& zdroj) {
    if (!zdroj.startsWith(QLatin1String("HODN_"))) return std::nullopt;
    return parseInt32(zdroj.mid(5, 3));
}

}  // namespace tables
