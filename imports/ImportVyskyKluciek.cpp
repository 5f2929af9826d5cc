// Handle heights (type 90): under the raster cell a row names by C_ZOZN, or else under the
// system node of its sash's hardware node, one per pair of sash and system: the lowest height.
#include "imports/HardwareLookup.h"
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

namespace {

QString systemLookup(const QString& t, int32_t kridlo, int32_t system) {
    const QString k = QString::number(kridlo);
    return QStringLiteral("select ID_PARAM, 1 as ID from ") + t + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") + k +
           QStringLiteral(") and (ID_TYP_PARAM =84) and (ID_HODN=") + QString::number(system) + QStringLiteral(")") +
           QStringLiteral(" union select ID_PARAM, 2 as ID from ") + t + QStringLiteral(" WHERE (ID_PARAM = ") + k +
           QStringLiteral(") and (ID_TYP_PARAM =34) and (ID_HODN=0) ORDER BY ID");
}

}  // namespace

bool Importy::vyskyKluciek() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import výšok kľučiek"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(QStringLiteral("HODN_002"));
    if (!run.open(opening)) return false;

    const bool rastre = run.ask(QStringLiteral("Mám konvertovať čísla rastrov pomocou tabuľky SYS_KOV1 ?"),
                                QStringLiteral("Import zoznamu kovania rastrov krídel"));
    const QString converted =
        QStringLiteral("(CASE a.C_ZOZN WHEN 0 THEN 0 ELSE (") +
        sourcepieces::lookup(QStringLiteral("b.ID_PARAMETER"), QStringLiteral("FROM SYS_KOV1 b WHERE a.C_ZOZN = b.C_ZOZN")) +
        QStringLiteral(") END)");
    // A height goes under the cell its row names: that must be a raster cell of this BKD. Rows
    // that write nothing (no height, no cell) are not checked, nor rows whose number converts to
    // nothing: they read 0 and take the branch of sash and system. VYS_KLUCIEK has no key: a row
    // is named by all its source columns. The order is the source's.
    const QString m = rastre ? converted : QStringLiteral("a.C_ZOZN");
    if (!run.checkConversion(QStringLiteral("VYS_KLUCIEK"), QStringLiteral("C_ZOZN"),
                             QStringLiteral("select a.C_KRIDLO AS K_C_KRIDLO, a.C_SYSTEMU AS K_C_SYSTEMU, a.C_ZOZN AS "
                                            "K_C_ZOZN, a.VYS_KLUC AS K_VYS_KLUC, (CASE WHEN a.VYS_KLUC > 0 AND a.C_ZOZN > 0 "
                                            "AND coalesce(") +
                                 m + QStringLiteral(", 0) <> 0 THEN a.C_ZOZN ELSE 0 END) AS V, ") + m +
                                 QStringLiteral(" AS M from VYS_KLUCIEK a ORDER BY M, a.C_KRIDLO, a.C_SYSTEMU, a.VYS_KLUC"),
                             {QString(), QString(), 49, true}))
        return false;
    // VYS_KLUCIEK has no key: the height breaks the tie between rows of one sash and system, so
    // that every server keeps the same (the lowest) one.
    const QString sql = QStringLiteral("select C_SYSTEMU,C_KRIDLO,VYS_KLUC,") +
                        (rastre ? QStringLiteral("(CASE C_ZOZN WHEN 0 THEN 0 ELSE (") +
                                      sourcepieces::lookup(QStringLiteral("b.ID_PARAMETER"),
                                                         QStringLiteral("FROM SYS_KOV1 b WHERE a.C_ZOZN = b.C_ZOZN")) +
                                      QStringLiteral(") END) AS C_ZOZN ")
                                : QStringLiteral(" C_ZOZN ")) +
                        QStringLiteral(" from VYS_KLUCIEK a ORDER BY C_ZOZN, C_KRIDLO, C_SYSTEMU, VYS_KLUC");
    if (!run.openSource(sql)) return false;
    // The rows of a sash and system that write a height (no cell, a sash with a hardware node):
    // their system must be a hardware system.
    const auto ofSash = [&] {
        return run.real(QStringLiteral("VYS_KLUC")) > 0 && run.integer(QStringLiteral("C_ZOZN")) <= 0;
    };
    QSet<int32_t> hardwareNodes;
    if (!hardware::nodesOfType(run, QStringLiteral("C_KRIDLO"), 34, true, hardwareNodes, ofSash)) return false;
    if (!run.checkReferences(QStringLiteral("VYS_KLUCIEK"), QString(), {QStringLiteral("C_SYSTEMU")},
                             [&] { return ofSash() && hardwareNodes.contains(run.integer(QStringLiteral("C_KRIDLO"))); }))
        return false;

    try {
        DbQuery& q = run.source();
        int32_t sash = 0, system = 0;
        bool haveSystem = false;
        for (q.first(); !q.eof(); q.next()) {
            const double vyska = run.real(QStringLiteral("VYS_KLUC"));
            if (!(vyska > 0)) {
                run.skip();
                continue;
            }
            bool ok = true;
            const int32_t zozn = run.integer(QStringLiteral("C_ZOZN"));
            if (zozn > 0) {
                // Checked above: the cell exists, so its table does.
                if (!hardware::useTableOf(run, zozn, ok) || !run.number(zozn, 90, vyska)) return false;
                continue;
            }
            const int32_t kridlo = run.integer(QStringLiteral("C_KRIDLO"));
            const int32_t rowSystem = run.integer(QStringLiteral("C_SYSTEMU"));
            if (sash == 0 || kridlo != sash) {
                haveSystem = false;
                sash = kridlo;
            }
            if (haveSystem && rowSystem == system) {  // only the first row of a pair of sash and system
                run.skip();
                continue;
            }
            system = rowSystem;
            haveSystem = true;
            hardware::Found found;
            if (hardware::useTableOf(run, kridlo, ok) &&
                !hardware::lookup(run, systemLookup(run.table(), kridlo, system), found))
                return false;
            if (!ok) return false;
            if (found.empty()) {
                run.skip();
                continue;
            }
            int32_t systemNode = found.front().first == 1 ? found.front().second : 0;
            if (systemNode == 0 && !run.node(kridlo, 84, system, 0, &systemNode)) return false;
            if (!run.number(systemNode, 90, vyska)) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
