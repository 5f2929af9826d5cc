#pragma once
// The steps the readers and describers share: a statement on slot 13 that ends the operation with
// its own message when it fails or finds no row, and the value-type resolution.
#include "store/StoreTypes.h"

#include <QString>
#include <cstdint>

class Databases;
class DbQuery;

namespace readsteps {

// Ends a reader with this text in element 0.
struct Failure {
    QString text;
};

// Runs sql on slot 13. A failing statement throws Failure(failText); with a noRowText, an empty
// result throws Failure(noRowText).
DbQuery& read(Databases& db, const QString& sql, const QString& failText, const QString& noRowText = QString());

// ZDROJ of value type v from the value-type table, trimmed; an empty ZDROJ throws
// Failure("Nenadefinovaný ZDROJ pre TYP_HODN: " v).
QString zdroj(Databases& db, const AktTabulkyT& tables, uint8_t v, const QString& failPrefix,
              const QString& noRowPrefix);

// The value row h of table zdroj. The name comes from a row of the value-type table and is
// spliced only when it is a plain table name; otherwise this fails like the statement would.
DbQuery& valueRow(Databases& db, const QString& zdroj, int32_t h);
// The same for a value row looked up by an identifier's text.
QString valueRowFail(const QString& h, const QString& zdroj);
QString valueRowMissing(const QString& h, const QString& zdroj);

}  // namespace readsteps
