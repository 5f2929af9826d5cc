// Sash subgroups and sash types under "Kovanie": a subgroup (type 22) per KRIDLA1 row under the
// group its row names, a sash type (type 16) per KRIDLA2 row under its subgroup with its codes,
// overhead, name-generator type and, last, its hardware node (type 34), which is written back
// into KRIDLA2.ID_PARAMETER.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

bool Importy::skupinyKridiel() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import podskupín krídel"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(run.tables().HODN_010);
    if (!run.open(opening)) return false;
    if (!run.openSource(QStringLiteral("select NAZOV, C_SKUPINY, PORADIE from KRIDLA1 ORDER BY C_SKUPINY, PORADIE")))
        return false;
    // The subgroups belong to the sash catalogue of PARAM_04.
    if (!run.checkSource(QStringLiteral("KRIDLA1"), QString(),
                         {{QStringLiteral("C_SKUPINY"), QStringLiteral("PARAM_04"), 0, false}}))
        return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            const int32_t owner = run.integer(QStringLiteral("C_SKUPINY"));
            if (!run.ownerGroup(owner) || !run.ordered(owner, 22, run.text(QStringLiteral("NAZOV")))) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}

bool Importy::typyKridiel() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import typov krídel"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(run.tables().HODN_010).valueTable(QStringLiteral("HODN_021"));
    if (!run.open(opening)) return false;
    if (!run.openSource(QStringLiteral("select * from KRIDLA2 ORDER BY C_SKUPINY, PORADIE"))) return false;
    // A sash type hangs under a subgroup; under any other node it would be no sash type. Its
    // overhead must be one.
    if (!run.checkSource(QStringLiteral("KRIDLA2"), QStringLiteral("C_KRIDLO"),
                         {{QStringLiteral("C_SKUPINY"), QString(), 22, false},
                          {QStringLiteral("ID_REZIA"), QString(), 0, true}}))
        return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            const int32_t owner = run.integer(QStringLiteral("C_SKUPINY"));
            if (!run.ownerGroup(owner, ImportRun::OrderReset::Lookup, QStringLiteral("16"))) return false;
            int32_t item = 0, hardware = 0;
            if (!run.ordered(owner, 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            if (!run.hodn021(item, 33, run.integer(QStringLiteral("C_KLUCKY")), run.integer(QStringLiteral("C_OTVAR")),
                             run.integer(QStringLiteral("C_KRID_STAT"))))
                return false;
            const int32_t rezia = run.integer(QStringLiteral("ID_REZIA"));
            if (rezia > 0 && !run.node(item, 116, rezia)) return false;
            const int32_t generator = run.integer(QStringLiteral("TYP_GEN_NAZ"));
            if (generator > 0 && !run.node(item, 117, generator)) return false;
            if (!run.node(item, 34, 0, 0, &hardware)) return false;
            if (!run.writeBack(QStringLiteral("KRIDLA2"), QStringLiteral("ID_PARAMETER"), hardware,
                                   QStringLiteral("C_KRIDLO=?"),
                               {run.text(QStringLiteral("C_KRIDLO"))}))
                return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
