// Sash rasters: per hardware node (the sash type's type-34 node) and hardware system, a system
// node (84) with a raster node (89), and under it a cell (49) per SYS_KOV1 row with its size
// ranges and, where the row has one, its handle height (90). Each cell is written back into
// SYS_KOV1.ID_PARAMETER, through which the hardware lists and handle heights find it.
#include "imports/HardwareLookup.h"
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"
#include "store/TableRules.h"

bool Importy::rastreKridiel() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import rastrov krídel"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(QStringLiteral("HODN_002"), QStringLiteral(" ")).valueTable(QStringLiteral("HODN_031"));
    if (!run.open(opening)) return false;
    if (!run.openSource(QStringLiteral("select * from SYS_KOV1 ORDER BY C_KRIDLO, C_SYSTEMU, C_ZOZN "))) return false;
    // The system of every row written (its sash names a hardware node) must be a hardware system.
    QSet<int32_t> hardwareNodes;
    if (!hardware::nodesOfType(run, QStringLiteral("C_KRIDLO"), 34, true, hardwareNodes)) return false;
    if (!run.checkReferences(QStringLiteral("SYS_KOV1"), QStringLiteral("C_ZOZN"), {QStringLiteral("C_SYSTEMU")},
                             [&] { return hardwareNodes.contains(run.integer(QStringLiteral("C_KRIDLO"))); }))
        return false;

    try {
        DbQuery& q = run.source();
        hardware::SystemWalk walk(89);
        int32_t raster = 0;
        for (q.first(); !q.eof(); q.next()) {
            const hardware::Child c = walk.row(run, raster);
            if (c == hardware::Child::Failed) return false;
            if (c == hardware::Child::Skipped) continue;
            if (raster < ImportRun::kTableStep) return false;
            int32_t cell = 0;
            if (!run.raster(raster, 49, run.real(QStringLiteral("DOL_SIR")), run.real(QStringLiteral("HOR_SIR")),
                            run.real(QStringLiteral("DOL_VYS")), run.real(QStringLiteral("HOR_VYS")), 0, &cell))
                return false;
            if (!run.writeBack(QStringLiteral("SYS_KOV1"), QStringLiteral("ID_PARAMETER"), cell,
                                   QStringLiteral("C_ZOZN=?"),
                               {run.text(QStringLiteral("C_ZOZN"))}))
                return false;
            const double vyska = run.real(QStringLiteral("VYS_KLUC"));
            if (vyska > 0 && !run.number(cell, 90, vyska)) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
