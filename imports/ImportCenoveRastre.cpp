// Price rasters: the prices of the area accessories under the raster nodes their import created
// (DOP_PLOS_RASTER) and the price rasters of positions under the raster nodes the source names
// (CEN_POZ_RASTER). One price cell per row, per raster by height, then width; a cell whose
// bounds the raster already has is reused with its prices.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/PriceCells.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

namespace {

// rasterType: the type ID_RASTER must name, 0 for any node.
bool importPrices(Databases& db, Store& store, Outcome& outcome, const QString& progressText,
                  const QString& table, int32_t rasterType) {
    ImportRun run(db, store, progressText, &outcome);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(QStringLiteral("HODN_004")).valueTable(QStringLiteral("HODN_031"));
    if (!run.open(opening)) return false;
    if (!run.openSource(QStringLiteral("select * from ") + table +
                        // Rows of equal bounds merge into one cell: the prices break the tie, so that
                        // the same row's prices win on every engine.
                        QStringLiteral(" ORDER BY ID_RASTER, MIN_VYSKA, MAX_VYSKA, MIN_SIRKA, MAX_SIRKA, JEDNCENA, MINCENA ")))
        return false;
    // Cells under a node that is no raster would be lost to every price lookup.
    if (!run.checkSource(table, QString(), {{QStringLiteral("ID_RASTER"), QString(), rasterType, false}})) return false;

    try {
        DbQuery& q = run.source();
        std::vector<int32_t> rasters;
        rasters.reserve(size_t(q.recordCount()));
        for (q.first(); !q.eof(); q.next()) rasters.push_back(run.integer(QStringLiteral("ID_RASTER")));
        PriceCells cells;
        if (!cells.read(db, rasters)) return false;
        for (q.first(); !q.eof(); q.next()) {
            run.progress(q.recNo(), q.recordCount());
            const int32_t raster = run.integer(QStringLiteral("ID_RASTER"));
            if (!run.ownerGroup(raster)) return false;
            const double bounds[4] = {run.real(QStringLiteral("MIN_SIRKA")), run.real(QStringLiteral("MAX_SIRKA")),
                                      run.real(QStringLiteral("MIN_VYSKA")), run.real(QStringLiteral("MAX_VYSKA"))};
            if (!cells.store(run, raster, bounds, run.real(QStringLiteral("JEDNCENA")), run.real(QStringLiteral("MINCENA"))))
                return false;
        }
        run.merge(cells.merged());
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}

}  // namespace

bool Importy::cenyPlosnychDoplnkov() {
    return importPrices(db_, store_, outcome_, QStringLiteral("Prebieha import cien plošných doplnkov"),
                        QStringLiteral("DOP_PLOS_RASTER"), 89);
}

bool Importy::rastrePozicii() {
    return importPrices(db_, store_, outcome_, QStringLiteral("Prebieha import cenových rastrov pozícií"),
                        QStringLiteral("CEN_POZ_RASTER"), 0);
}
