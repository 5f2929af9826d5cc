#include "store/TableRules.h"

#include "db/Konverzie.h"

namespace {
constexpr int32_t kTableSpan = 100000000;
}

QString Tabulka_Parametra(int32_t idParam) {
    const int32_t n = idParam / kTableSpan;
    if (n < 1 || n > 99) return QString();
    // Built by hand: asked for every node a branch walk reaches.
    const char16_t name[] = {u'P', u'A', u'R', u'A', u'M', u'_', char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)};
    return QString(reinterpret_cast<const QChar*>(name), 8);
}

namespace tables {

// The cast wraps negative numbers: -100000000 divides to -1 and appears as 255 in the message.
uint8_t tableNumber(int32_t idParam) { return uint8_t(idParam / kTableSpan); }

QString outOfRangeMessage(int32_t idParam) {
    return QStringLiteral("Chyba: ") + QString::number(tableNumber(idParam)) +
           QStringLiteral(" - číslo tabuľky parametrov je mimo rozsah 1 až 99");
}

bool isPlainTableName(const QString& name) {
    // By hand, not by a pattern: asked for every node a copy reaches, and a pattern's '$' would
    // also let a name end in a line break.
    if (name.isEmpty() || name.size() > 128) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && (i == 0 || c < u'0' || c > u'9')) return false;
    }
    return true;
}

bool isParamTableName(const QString& name) {
    return name.size() == 8 && name.startsWith(QLatin1String("PARAM_"), Qt::CaseInsensitive) &&
           name[6].unicode() >= u'0' && name[6].unicode() <= u'9' && name[7].unicode() >= u'0' &&
           name[7].unicode() <= u'9';
}

std::optional<int> valueTableNumber(const QString& zdroj) {
    if (!zdroj.startsWith(QLatin1String("HODN_"))) return std::nullopt;
    return parseInt32(zdroj.mid(5, 3));
}

}  // namespace tables
