/*
 * Runs the shared lookup steps on slot 13 and turns each failure into a thrown Failure carrying
 * the user's message. The other steps build on read: zdroj finds the source table of a value type,
 * and valueRow fetches a row from such a table. They share one slot, so a caller must copy what it
 * needs before the next step.
 */
#include "store/ReadSteps.h"

#include "db/Databases.h"
#include "base/Trim.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

namespace readsteps {

DbQuery& read(Databases& db, const QString& sql, const QString& failText, const QString& noRowText) {
    if (!db.Query(13, sql)) throw Failure{failText};
    DbQuery& q = db.ADOQuery13;
    // Without a noRowText an empty result is returned, and the caller has to test for it.
    if (!noRowText.isEmpty() && q.isEmpty()) throw Failure{noRowText};
    return q;
}

QString zdroj(Databases& db, const AktTabulkyT& tables, uint8_t v, const QString& failPrefix,
              const QString& noRowPrefix) {
    const QString sv = storesql::num(v);
    DbQuery& q = read(
        db, QStringLiteral("select * from ") + tables.TYP_HODN + QStringLiteral(" WHERE ID_TYP_HODN = ") + sv,
        failPrefix + sv, noRowPrefix + sv);
    const QString z = trimBlanks(storesql::fieldText(q, QStringLiteral("ZDROJ")));
    if (z.isEmpty()) throw Failure{QStringLiteral("Nenadefinovaný ZDROJ pre TYP_HODN: ") + sv};
    // A text of its own, so it survives the next statement on the slot.
    return z;
}

QString valueRowFail(const QString& h, const QString& zdroj) {
    return QStringLiteral("Chyba SQL pri hľadaní záznamu pre HODN: ") + h + QStringLiteral(" v tabuľke: ") +
           zdroj;
}

QString valueRowMissing(const QString& h, const QString& zdroj) {
    return QStringLiteral("Neexistuje záznam pre HODN: ") + h + QStringLiteral(" v tabuľke: ") + zdroj;
}

DbQuery& valueRow(Databases& db, const QString& zdroj, int32_t h) {
    const QString sh = storesql::num(h);
    if (!tables::isPlainTableName(zdroj)) throw Failure{valueRowFail(sh, zdroj)};
    return read(db, QStringLiteral("select * from ") + zdroj + QStringLiteral(" WHERE ID_HODN = ") + sh,
                valueRowFail(sh, zdroj), valueRowMissing(sh, zdroj));
}

}  // namespace readsteps
