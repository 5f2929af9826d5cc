#pragma once
// Pieces of the source queries that translate numbers of PREVODY into BKD identifiers through
// the columns earlier imports wrote back. A number without a match reads as NULL, that is 0.
#include "db/Dialect.h"

#include <QString>

namespace sourcepieces {

// A conversion's sub-select: "SELECT MIN(column) rest". Of several rows the lowest identifier is
// taken (NULLs ignored), on every engine and in every import alike; the identifier checks use
// the same expression.
QString lookup(const QString& column, const QString& rest);

// "(CASE C_FARBYn WHEN 0 THEN 0 ELSE (SELECT TOP 1 ID_PARAM FROM SYS_FARB WHERE C_FARBY =
// C_FARBYn) END) AS C_FARBYn, "
QString colour(const Dialect& dialect, const QString& column);

// "(CASE ARTIKEL WHEN 0 THEN 0 ELSE (SELECT TOP 1 ID_ARTIKEL FROM SKLAD WHERE KARTA =
// <source>.ARTIKEL) END) AS ARTIKEL ". SKLAD has an ARTIKEL column of its own, so the source
// row's column is named by its table: unqualified it would compare each card with itself.
QString card(const Dialect& dialect, const QString& sourceTable);

// The query that checks a converted column before the source query runs: for every row of the
// source table, in the order given, its raw value V, the identifier M it converts to and, when a
// key column is given, the row's key K. The conversion looks up `lookupColumn` of
// `lookupTable` by `lookupKey` = the row's column.
QString conversionCheck(const Dialect& dialect, const QString& sourceTable, const QString& column,
                        const QString& lookupTable, const QString& lookupKey, const QString& lookupColumn,
                        const QString& keyColumn, const QString& orderBy);
// The colour conversion through SYS_FARB and the article conversion through SKLAD.
QString colourCheck(const Dialect& dialect, const QString& sourceTable, const QString& column,
                    const QString& keyColumn, const QString& orderBy);
QString cardCheck(const Dialect& dialect, const QString& sourceTable, const QString& column,
                  const QString& keyColumn, const QString& orderBy);

// The profile lists and their accessories name their profile description by C_POPISU, which the
// description import wrote back into SYS_PRO2.ID_PARAMETER: the converted column
// "(SELECT TOP 1 b.ID_PARAMETER FROM SYS_PRO2 b WHERE b.C_POPISU = a.C_POPISU) AS C_POPISU, "
// (the source table's alias is a) and the check of that conversion.
QString description(const Dialect& dialect);
QString descriptionCheck(const Dialect& dialect, const QString& sourceTable, const QString& orderBy);

}  // namespace sourcepieces
