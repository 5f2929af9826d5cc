/*
 * Builds SQL text and runs none of it. The conversions and their checks both go through lookup(),
 * so a check sees the same identifier that the import will write. Names are joined into the text
 * as they stand.
 */
#include "imports/SourcePieces.h"

namespace sourcepieces {

// MIN without GROUP BY returns exactly one row, which a sub-select used as a value needs: matches
// 12 and 7 give 7, and no match gives NULL.
QString lookup(const QString& column, const QString& rest) {
    return QStringLiteral("SELECT MIN(") + column + QStringLiteral(") ") + rest;
}

// The 0 branch keeps "no colour" as 0 without a lookup. The column is unqualified inside the
// sub-select, so SYS_FARB must not have a column of that name. The text ends in a comma, so
// another column must follow.
QString colour(const Dialect& /*dialect*/, const QString& column) {
    return QStringLiteral("(CASE ") + column + QStringLiteral(" WHEN 0 THEN 0 ELSE (") +
           lookup(QStringLiteral("ID_PARAM"), QStringLiteral("FROM SYS_FARB WHERE C_FARBY = ") + column) +
           QStringLiteral(") END) AS ") + column + QStringLiteral(", ");
}

// Ends without a comma, unlike colour() and description(), so FROM can follow it directly.
QString card(const Dialect& /*dialect*/, const QString& sourceTable) {
    return QStringLiteral("(CASE ARTIKEL WHEN 0 THEN 0 ELSE (") +
           lookup(QStringLiteral("ID_ARTIKEL"),
                              QStringLiteral("FROM SKLAD WHERE KARTA = ") + sourceTable + QStringLiteral(".ARTIKEL")) +
           QStringLiteral(") END) AS ARTIKEL ");
}

// Has no branch for 0: such a row is looked up like the others, so whoever reads the result must
// look at V before taking a NULL in M for a missing match.
QString conversionCheck(const Dialect& /*dialect*/, const QString& sourceTable, const QString& column,
                        const QString& lookupTable, const QString& lookupKey, const QString& lookupColumn,
                        const QString& keyColumn, const QString& orderBy) {
    // Qualified because both tables may use the same name: in descriptionCheck() the key and the
    // column are both C_POPISU, and the lookup would otherwise compare SYS_PRO2 with itself.
    const QString qualified = sourceTable + '.' + column;
    return QStringLiteral("select ") + (keyColumn.isEmpty() ? QString() : keyColumn + QStringLiteral(" AS K, ")) +
           qualified + QStringLiteral(" AS V, (") +
           lookup(lookupColumn, QStringLiteral("FROM ") + lookupTable + QStringLiteral(" WHERE ") +
                                                lookupKey + QStringLiteral(" = ") + qualified) +
           QStringLiteral(") AS M from ") + sourceTable +
           (orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy);
}

QString colourCheck(const Dialect& dialect, const QString& sourceTable, const QString& column,
                    const QString& keyColumn, const QString& orderBy) {
    return conversionCheck(dialect, sourceTable, column, QStringLiteral("SYS_FARB"), QStringLiteral("C_FARBY"),
                           QStringLiteral("ID_PARAM"), keyColumn, orderBy);
}

QString cardCheck(const Dialect& dialect, const QString& sourceTable, const QString& column,
                  const QString& keyColumn, const QString& orderBy) {
    return conversionCheck(dialect, sourceTable, column, QStringLiteral("SKLAD"), QStringLiteral("KARTA"),
                           QStringLiteral("ID_ARTIKEL"), keyColumn, orderBy);
}

QString description(const Dialect& /*dialect*/) {
    return QStringLiteral("(") +
           lookup(QStringLiteral("b.ID_PARAMETER"),
                              QStringLiteral("FROM SYS_PRO2 b WHERE b.C_POPISU = a.C_POPISU")) +
           QStringLiteral(") AS C_POPISU, ");
}

// Passes no key column, so the result has V and M but no K.
QString descriptionCheck(const Dialect& dialect, const QString& sourceTable, const QString& orderBy) {
    return conversionCheck(dialect, sourceTable, QStringLiteral("C_POPISU"), QStringLiteral("SYS_PRO2"),
                           QStringLiteral("C_POPISU"), QStringLiteral("ID_PARAMETER"), QString(), orderBy);
}

}  // namespace sourcepieces
