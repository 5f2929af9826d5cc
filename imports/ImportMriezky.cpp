// Grids: one ordered item under "Mriežky" per MRIEZKY row with its price, colours, cross prices
// and dimensions. Converting the colours joins SYS_FARB, so a grid whose colour has no row
// there is left out.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

bool Importy::mriezky() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import mriežok do skla"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(QStringLiteral("HODN_004"))
        .valueTable(t.HODN_010)
        .valueTable(QStringLiteral("HODN_011"))
        .valueTable(QStringLiteral("HODN_012"))
        .valueTable(QStringLiteral("HODN_031"))
        .anchor(32);
    if (!run.open(opening)) return false;
    if (!run.continueWithOrder(QStringLiteral("(a.ID_TYP_PARAM = 16)"))) return false;

    const bool farby = run.ask(QStringLiteral("Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?"),
                               QStringLiteral("Import mriežok"));
    const QString sql =
        farby ? QStringLiteral("select a.NAZOV, a.SIRKA,a.HRUBKA,a.MIN_MEDZ,a.MAX_MEDZ,a.CENA_BM,a.CENA_KRS,a.CENA_KRA,"
                               "b.ID_PARAM as C_FARBY1,c.ID_PARAM as C_FARBY2 from MRIEZKY a, SYS_FARB b, SYS_FARB c "
                               "WHERE (a.C_FARBY1 = b.C_FARBY) and (a.C_FARBY2 = c.C_FARBY) ORDER BY a.C_MRIEZKY")
              : QStringLiteral("select * from MRIEZKY ORDER BY C_MRIEZKY");
    if (farby) {
        // The join leaves out a grid whose colour has no SYS_FARB row: those rows are counted as
        // skipped. The colours it does find must name nodes of this BKD.
        const QString join = QStringLiteral(" from MRIEZKY a, SYS_FARB b, SYS_FARB c WHERE (a.C_FARBY1 = b.C_FARBY) and "
                                            "(a.C_FARBY2 = c.C_FARBY) ORDER BY a.C_MRIEZKY");
        if (!run.checkConversion(QStringLiteral("MRIEZKY"), QStringLiteral("C_FARBY1"),
                                 QStringLiteral("select a.C_MRIEZKY AS K, a.C_FARBY1 AS V, b.ID_PARAM AS M") + join) ||
            !run.checkConversion(QStringLiteral("MRIEZKY"), QStringLiteral("C_FARBY2"),
                                 QStringLiteral("select a.C_MRIEZKY AS K, a.C_FARBY2 AS V, c.ID_PARAM AS M") + join))
            return false;
        if (!run.db().Query(61, QStringLiteral("select count(*) AS POCET from MRIEZKY"))) return false;
        try {
            run.skip(run.integer(QStringLiteral("POCET")));
        } catch (const DbError& e) {
            return run.failed(e);
        }
    }
    if (!run.openSource(sql)) return false;
    if (farby) run.skip(-run.source().recordCount());
    // Without conversion the colours are written as they stand: they must be colours of this BKD.
    if (!farby && !run.checkReferences(QStringLiteral("MRIEZKY"), QStringLiteral("C_MRIEZKY"),
                                       {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY2")}))
        return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            int32_t item = 0;
            if (!run.ordered(run.anchor(), 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            if (!run.price(item, 37, run.real(QStringLiteral("CENA_BM")))) return false;
            if (!run.hodn011(item, 56, run.integer(QStringLiteral("C_FARBY1")), run.integer(QStringLiteral("C_FARBY2"))))
                return false;
            if (!run.hodn012(item, 44, run.real(QStringLiteral("CENA_KRS")), run.real(QStringLiteral("CENA_KRA"))))
                return false;
            if (!run.raster(item, 57, run.real(QStringLiteral("SIRKA")), run.real(QStringLiteral("HRUBKA")),
                            run.real(QStringLiteral("MIN_MEDZ")), run.real(QStringLiteral("MAX_MEDZ"))))
                return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
