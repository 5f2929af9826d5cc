// Glazing tables: under "Zasklievacia tabuľka" one table node per glazing-table number, written
// back into ZASK_TES.ID_PARAMETER, and under it one row per ZASK_TES row with its two seals and
// the glazing thickness range.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

namespace {

// A seal converted to the lowest ID_ARTIKEL of its card: a card with several articles gives the
// same node on every run and every server, and each source row stays one row (a join with SKLAD
// would drop a seal without a card and repeat a row per article of its card).
QString lowestArticle(const QString& column) {
    return QStringLiteral("(SELECT MIN(b.ID_ARTIKEL) FROM SKLAD b WHERE b.KARTA = a.") + column + QStringLiteral(")");
}

const QString kOrder = QStringLiteral(" ORDER BY a.C_TABULKY, a.HRUB_MIN, a.HRUB_MAX, a.TESN_PROF, a.TESN_LISTY");

}  // namespace

bool Importy::zasklievacieTabulky() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import zasklievacích tabuliek"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(QStringLiteral("HODN_032")).anchor(25);
    if (!run.open(opening)) return false;
    if (!run.continueWithoutOrder()) return false;

    const bool karty = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"),
                               QStringLiteral("Import zasklievacích tabuliek"));
    QString sql;
    if (karty) {
        // Every seal that is not 0 must have a card whose article names a node of this BKD.
        for (const QString& seal : {QStringLiteral("TESN_PROF"), QStringLiteral("TESN_LISTY")})
            if (!run.checkConversion(QStringLiteral("ZASK_TES"), seal,
                                     QStringLiteral("select a.C_TABULKY AS K, a.") + seal + QStringLiteral(" AS V, ") +
                                         lowestArticle(seal) + QStringLiteral(" AS M from ZASK_TES a") + kOrder))
                return false;
        sql = QStringLiteral("select a.C_TABULKY, a.HRUB_MIN,a.HRUB_MAX, (CASE a.TESN_PROF WHEN 0 THEN 0 ELSE ") +
              lowestArticle(QStringLiteral("TESN_PROF")) +
              QStringLiteral(" END) as TESN_PROF, (CASE a.TESN_LISTY WHEN 0 THEN 0 ELSE ") +
              lowestArticle(QStringLiteral("TESN_LISTY")) + QStringLiteral(" END) as TESN_LISTY  from ZASK_TES a") +
              kOrder;
    } else {
        sql = QStringLiteral("select * from ZASK_TES ORDER BY C_TABULKY");
    }
    if (!run.openSource(sql)) return false;
    if (!karty && !run.checkReferences(QStringLiteral("ZASK_TES"), QStringLiteral("C_TABULKY"),
                                       {QStringLiteral("TESN_PROF"), QStringLiteral("TESN_LISTY")}))
        return false;

    try {
        DbQuery& q = run.source();
        int32_t previous = 0, tableNode = 0;
        for (q.first(); !q.eof(); q.next()) {
            const int32_t cislo = run.integer(QStringLiteral("C_TABULKY"));
            if (tableNode == 0 || previous == 0 || cislo != previous) {
                if (!run.node(run.anchor(), 20, 0, 0, &tableNode)) return false;
                if (!run.writeBack(QStringLiteral("ZASK_TES"), QStringLiteral("ID_PARAMETER"), tableNode,
                                   QStringLiteral("C_TABULKY=") + QString::number(cislo)))
                    return false;
                previous = cislo;
            }
            if (!run.hodn032(tableNode, 76, run.integer(QStringLiteral("TESN_PROF")),
                             run.integer(QStringLiteral("TESN_LISTY")), run.real(QStringLiteral("HRUB_MIN")),
                             run.real(QStringLiteral("HRUB_MAX"))))
                return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
