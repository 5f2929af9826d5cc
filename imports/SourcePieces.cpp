#include "imports/SourcePieces.h"

namespace sourcepieces {

QString colour(const Dialect& dialect, const QString& column) {
    return QStringLiteral("(CASE ") + column + QStringLiteral(" WHEN 0 THEN 0 ELSE (") +
           dialect.selectTop1(QStringLiteral("ID_PARAM"), QStringLiteral("FROM SYS_FARB WHERE C_FARBY = ") + column) +
           QStringLiteral(") END) AS ") + column + QStringLiteral(", ");
}

QString card(const Dialect& dialect, const QString& sourceTable) {
    return QStringLiteral("(CASE ARTIKEL WHEN 0 THEN 0 ELSE (") +
           dialect.selectTop1(QStringLiteral("ID_ARTIKEL"),
                              QStringLiteral("FROM SKLAD WHERE KARTA = ") + sourceTable + QStringLiteral(".ARTIKEL")) +
           QStringLiteral(") END) AS ARTIKEL ");
}

}  // namespace sourcepieces
