/*
 * Keeps an index of the price cells under raster nodes, so that an import reuses the cells and
 * prices already in the database instead of adding them again. read fills the index, keyed by
 * raster and four bounds; store looks up each incoming cell by the same key, creates it through
 * the run when it is absent, and hands both prices to storePrice. Existing cells are found only if
 * read has covered their rasters before store is called. New cells join the index, so later rows
 * with the same bounds merge into them.
 */
#include "imports/PriceCells.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "imports/ImportRun.h"
#include "store/TableRules.h"

#include <QMap>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {
// Values of ID_TYP_PARAM. The queries in read repeat them as the literals 49, 37 and 136, so a
// change here must be made there too.
constexpr int32_t kCell = 49, kUnitPrice = 37, kMinimumPrice = 136;
// The most identifiers put into one IN list; read takes 2500 rasters in lists of 1000, 1000 and
// 500.
constexpr size_t kListLimit = 1000;

// A number as the writer stores it with that many decimals, cut; a whole number is written as it
// is (most bounds and many prices are). Adding 0 turns -0 into 0, which compare equal but hash
// apart.
double cut(double v, uint8_t decimals) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return v + 0.0;
    return Real_Text(decimals, QStringLiteral("."), false, v).toDouble() + 0.0;
}
// Bounds are compared as the writer stores them, so one computed with more decimals still finds
// its cell read back from the database.
double stored(double v) { return cut(v, 4); }

// Prices are kept with 2 decimals: compare them as they are stored.
bool samePrice(double storedValue, double value) { return qRound64(storedValue * 100) == qRound64(cut(value, 2) * 100); }
}  // namespace

size_t qHash(const PriceCells::Key& key, size_t seed) {
    return qHashMulti(seed, key.raster, key.v[0], key.v[1], key.v[2], key.v[3]);
}

bool PriceCells::read(Databases& db, const std::vector<int32_t>& rasters) {
    QMap<QString, std::vector<int32_t>> byTable;
    // Each table needs its own query, hence the grouping. Rasters without a parameter table are
    // skipped.
    for (int32_t r : rasters)
        if (!Tabulka_Parametra(r).isEmpty()) byTable[Tabulka_Parametra(r)].push_back(r);
    DbQuery& q = db.ADOQuery13;
    try {
        for (auto it = byTable.begin(); it != byTable.end(); ++it) {
            std::vector<int32_t>& list = it.value();
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
            const QString t = it.key();
            for (size_t from = 0; from < list.size(); from += kListLimit) {
                QStringList numbers;
                for (size_t i = from; i < std::min(list.size(), from + kListLimit); ++i) numbers << QString::number(list[i]);
                // Lives for one list only: both queries below use the same owners, so the prices
                // in the second belong to cells met in the first. The first result must be read to
                // its end before the second query replaces it in q.
                QHash<int32_t, Key> keyOf;  // cell -> its bounds, for the cells that answer
                const QString owners = QStringLiteral("(a.ID_MAJ_PARAM in (") + numbers.join(',') + QStringLiteral("))");
                if (!db.Query(13, QStringLiteral("select a.ID_MAJ_PARAM, a.ID_PARAM, b.HODN1, b.HODN2, b.HODN3, b.HODN4 from ") +
                                      t + QStringLiteral(" a, HODN_031 b WHERE ") + owners +
                                      QStringLiteral(" and (a.ID_TYP_PARAM = 49) and (a.ID_HODN = b.ID_HODN) ORDER BY a.ID_PARAM")))
                    return false;
                for (q.first(); !q.eof(); q.next()) {
                    Key k{Hodn_Int(q.field(0)), {}};
                    for (int i = 0; i < 4; ++i) k.v[i] = q.field(i + 2).toDouble() + 0.0;
                    const int32_t id = Hodn_Int(q.field(1));
                    // Also holds for cells of an earlier read, which keep the prices they have.
                    if (cells_.contains(k)) continue;  // the lowest-numbered cell of its bounds
                    cells_.insert(k, Cell{id, {}, {}});
                    keyOf.insert(id, k);
                }
                if (!db.Query(13, QStringLiteral("select c.ID_MAJ_PARAM, c.ID_TYP_PARAM, d.ID_HODN, d.HODN from ") + t +
                                      QStringLiteral(" a, ") + t + QStringLiteral(" c, HODN_004 d WHERE ") + owners +
                                      QStringLiteral(" and (a.ID_TYP_PARAM = 49) and (a.ID_PARAM = c.ID_MAJ_PARAM) and "
                                                     "(c.ID_TYP_PARAM in (37, 136)) and (c.ID_HODN = d.ID_HODN) ORDER BY "
                                                     "c.ID_PARAM")))
                    return false;
                for (q.first(); !q.eof(); q.next()) {
                    const auto k = keyOf.constFind(Hodn_Int(q.field(0)));
                    if (k == keyOf.constEnd()) continue;  // a cell that another one of its bounds precedes
                    Cell& c = cells_[*k];
                    Price& p = Hodn_Int(q.field(1)) == kUnitPrice ? c.unit : c.minimum;
                    if (p.hodn != 0) continue;  // the first price of its type answers
                    p.hodn = Hodn_Int(q.field(2));
                    p.value = q.field(3).toDouble();
                }
                q.close();
            }
        }
        return true;
    } catch (const DbError& e) {
        // Cells read before the error stay in the index.
        db.noteError(e);
        return false;
    }
}

bool PriceCells::storePrice(ImportRun& run, int32_t cell, int32_t type, double value, Price& price) {
    // A price of zero, a negative one or NaN writes nothing and leaves an existing price as it is.
    if (!(value > 0)) return true;
    if (price.hodn != 0) {
        if (samePrice(price.value, value)) return true;
        try {
            run.db().Exec(run.db().ADOQuery13, QStringLiteral("UPDATE HODN_004 SET HODN=") +
                                                   Real_Text(2, QStringLiteral("."), false, value) +
                                                   QStringLiteral(" WHERE ID_HODN=") + QString::number(price.hodn));
        } catch (const DbError& e) {
            return run.failed(e);
        }
        // Set only once the statement has succeeded, so that the next row merged into this cell is
        // compared with what the database holds.
        price.value = value;
        return true;
    }
    if (!run.price(cell, type, value)) return false;
    // Must be read before another row goes into HODN_004, while the counter still stands at the
    // price just written.
    price.hodn = run.counter(QStringLiteral("HODN_004"));
    price.value = value;
    return true;
}

bool PriceCells::store(ImportRun& run, int32_t raster, const double bounds[4], double unitPrice, double minimumPrice) {
    Key k{raster, {}};
    for (int i = 0; i < 4; ++i) k.v[i] = stored(bounds[i]);
    auto it = cells_.find(k);
    if (it == cells_.end()) {
        int32_t cell = 0;
        // The writer gets the bounds as they came; only the key holds them cut. On failure nothing
        // enters the index.
        if (!run.raster(raster, kCell, bounds[0], bounds[1], bounds[2], bounds[3], 0, &cell)) return false;
        it = cells_.insert(k, Cell{cell, {}, {}});
    }
    // Counts repeats within the import, not cells found by read: three calls for one cell add 2. A
    // later price that differs replaces the earlier one.
    if (it->used) ++merged_;
    it->used = true;
    return storePrice(run, it->id, kUnitPrice, unitPrice, it->unit) &&
           storePrice(run, it->id, kMinimumPrice, minimumPrice, it->minimum);
}
