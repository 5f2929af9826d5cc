/*
 * Keeps a grid of texts with price bounds along its first row and column, offers operations that
 * fill, clear, complete and check it, and writes its prices into a raster in the database.
 * Importuj_Tabulku asks for the raster's address and calls Import_Tab_do_Rastrov, which runs
 * importGrid and turns its result or exception into an Outcome. importGrid first reads the
 * raster's existing cells into a hash keyed by their four bounds, then passes each filled body
 * cell to storeCell. The queries here share ADOQuery13, so one result must be used up before the
 * next query starts.
 */
#include "imports/GridImport.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "base/Interaction.h"
#include "db/Konverzie.h"
#include "imports/ImportRun.h"
#include "store/Store.h"
#include "store/TableRules.h"
#include "store/ValueEdit.h"

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <vector>

StringGrid::StringGrid(int columns, int rows) : columns_(0) { resize(columns, rows); }

QString StringGrid::cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rowCount()) return QString();
    return rows_[row][column];
}

// Positions outside the grid are ignored, which lets Napln_Skusobne_Udaje write to fixed places
// without asking for the size.
void StringGrid::setCell(int column, int row, const QString& text) {
    if (column < 0 || column >= columns_ || row < 0 || row >= rowCount()) return;
    rows_[row][column] = text;
}

// Clamps both sizes and then brings each row to exactly columns_ texts. cell() and setCell() index
// a row after checking against columns_ alone, so a shorter row would break them. From 5 to 7
// columns two empty texts are appended per row; from 5 to 3 the last two are lost.
void StringGrid::resize(int columns, int rows) {
    columns_ = std::clamp(columns, kMin, kMax);
    rows_.resize(std::clamp(rows, kMin, kMax));
    for (QStringList& r : rows_) {
        while (r.size() < columns_) r.append(QString());
        while (r.size() > columns_) r.removeLast();
    }
}

namespace gridimport {

const QString kBadInput =
    QStringLiteral("Príkaz sa nevykonal, pretože niektorý údaj nebol zadaný, alebo bol chybný.");
const QString kNoBkd = QStringLiteral("Príkaz sa  nemôžete vykonať, lebo nie ste pripojený do BKD databázy.");
const QString kImported = QStringLiteral("Cenové rastre z tabuľky importované.");
const QString kImportFailed = QStringLiteral("Nastala chyba pri importovaní cenových rastrov z tabuľky.");

namespace {
// The same type as SQL text for readCells and as a number for creating cells. The two must stay
// equal, or cells created by one import would not be found by the next.
const QString kCellType = QStringLiteral("49");
constexpr int32_t kCellTypeId = 49;
constexpr int32_t kMinPrice = 136;
constexpr int32_t kUnitPrice = 37;

QString bound(double v) { return Real_Text(1, QStringLiteral("."), false, v); }
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// A cell of the raster by its four bounds, as the database compares them: the bound's text
// read back as the number the statement would compare with.
struct Bounds {
    double v[4];
    bool operator==(const Bounds& o) const {
        return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3];
    }
};
// Uses the same four numbers as operator==, because QHash needs equal keys to have equal hashes.
size_t qHash(const Bounds& b, size_t seed = 0) { return qHashMulti(seed, b.v[0], b.v[1], b.v[2], b.v[3]); }

Bounds keyOf(const double b[4]) {
    Bounds k{};
    for (int i = 0; i < 4; ++i) k.v[i] = bound(b[i]).toDouble();
    return k;
}

struct Cell {
    int32_t id = 0;
    // Zero also steers storeCell: a cell with 0 here gets a new price, another number means its
    // price is updated.
    int32_t priceHodn = 0;  // ID_HODN of its price of the type imported; 0 when it has none
    double price = 0;
};

// The raster's cells and their prices of the type, read once: a cell found by its bounds is the
// lowest-numbered one with them, its price the first one found under it.
bool readCells(Databases& db, const QString& t, int32_t raster, int32_t priceType, QHash<Bounds, Cell>& cells) {
    const QString owner = QString::number(raster);
    if (!db.Query(13, QStringLiteral("select a.ID_PARAM, b.HODN1, b.HODN2, b.HODN3, b.HODN4 from ") + t +
                          QStringLiteral(" a, HODN_031 b WHERE (a.ID_MAJ_PARAM = ") + owner +
                          QStringLiteral(") and (a.ID_TYP_PARAM = ") + kCellType +
                          QStringLiteral(") and (a.ID_HODN=b.ID_HODN) ORDER BY a.ID_PARAM")))
        return false;
    DbQuery& q = db.ADOQuery13;
    // Holds all the cells read, duplicates included, because the second query names a cell only by
    // its number and the hash is keyed by bounds.
    QHash<int32_t, Bounds> byId;
    for (q.first(); !q.eof(); q.next()) {
        Bounds k{};
        for (int i = 0; i < 4; ++i) k.v[i] = q.field(i + 1).toDouble();
        const int32_t id = Hodn_Int(q.field(0));
        // Rows come in order of ID_PARAM, so the first cell with given bounds has the lowest
        // number. If cells 10 and 12 share their bounds, 10 is kept.
        if (!cells.contains(k)) cells.insert(k, Cell{id, 0, 0});
        byId.insert(id, k);
    }
    // The parameter table is joined with itself: a is a cell under the raster, c a price parameter
    // under that cell. Ordering by c.ID_PARAM decides which price comes first when a cell has
    // several.
    if (!db.Query(13, QStringLiteral("select c.ID_MAJ_PARAM, d.ID_HODN, d.HODN from ") + t + QStringLiteral(" a, ") + t +
                          QStringLiteral(" c, HODN_004 d WHERE (a.ID_MAJ_PARAM = ") + owner +
                          QStringLiteral(") and (a.ID_TYP_PARAM = ") + kCellType +
                          QStringLiteral(") and (a.ID_PARAM = c.ID_MAJ_PARAM) and (c.ID_TYP_PARAM = ") +
                          QString::number(priceType) + QStringLiteral(") and (c.ID_HODN = d.ID_HODN) ORDER BY c.ID_PARAM")))
        return false;
    for (q.first(); !q.eof(); q.next()) {
        const auto k = byId.constFind(Hodn_Int(q.field(0)));
        if (k == byId.constEnd()) continue;
        // Never adds an entry, since the bounds of each number in byId were put into cells above.
        Cell& c = cells[*k];
        // Drops a price that belongs to a duplicate (a price under 12 finds cell 10 here) and a
        // second price of the same cell.
        if (c.id != Hodn_Int(q.field(0)) || c.priceHodn != 0) continue;
        c.priceHodn = Hodn_Int(q.field(1));
        c.price = double(Hodn_Real(q.field(2)));
    }
    q.close();
    return true;
}

// One body cell: its price updated, added, or the cell created with it.
bool storeCell(ImportRun& run, Databases& db, QHash<Bounds, Cell>& cells, int32_t raster, const double b[4],
               double price, int32_t priceType) {
    // Three cases: a cell with a price is updated, a cell without one gets a price, and missing
    // bounds first get a cell. The hash is kept in step with each write, so bounds that occur
    // twice in the grid meet the price just stored instead of adding another.
    const Bounds k = keyOf(b);
    auto it = cells.find(k);
    if (it != cells.end() && it->priceHodn != 0) {
        // Prices are kept with two decimals: compare them as they are stored.
        if (qRound64(it->price * 100) == qRound64(price * 100)) return true;
        db.Exec(db.ADOQuery13, QStringLiteral("UPDATE HODN_004 SET HODN=") + Real_Text(2, QStringLiteral("."), false, price) +
                                   QStringLiteral(" WHERE ID_HODN=") + QString::number(it->priceHodn));
        it->price = price;
        return true;
    }
    if (it == cells.end()) {
        int32_t cell = 0;
        if (!run.raster(raster, kCellTypeId, b[0], b[1], b[2], b[3], 0, &cell)) return false;
        // Entered without a price, so the steps below treat the new cell like an existing one that
        // has none.
        it = cells.insert(k, Cell{cell, 0, 0});
    }
    if (!run.price(it->id, priceType, price)) return false;
    // Read straight after the price was added, as the number of its HODN_004 row; another price
    // added in between would move the counter on.
    it->priceHodn = run.counter(QStringLiteral("HODN_004"));
    it->price = price;
    return true;
}

// A cell's number; a text that is none ends the run naming the cell as the grid numbers it.
double cellValue(const StringGrid& grid, int c, int r) {
    try {
        return value(grid.cell(c, r));
    } catch (const ConversionError&) {
        throw ConversionError(QStringLiteral("Bunka v stĺpci ") + QString::number(c) + QStringLiteral(" a riadku ") +
                              QString::number(r) + QStringLiteral(" neobsahuje číslo: „") + grid.cell(c, r).trimmed() +
                              QStringLiteral("“."));
    }
}

// The raster's address is no parameter of the BKD: cells under it would be lost to every reader.
bool noRaster(Outcome& out, int32_t raster) {
    out.because(QStringLiteral("Parameter ") + QString::number(raster) +
                QStringLiteral(" v otvorenej databáze BKD neexistuje; zadajte adresu existujúceho rastra."));
    return false;
}

bool importGrid(Databases& db, Store& store, const StringGrid& grid, bool minimalne, bool ignoruj, int32_t raster,
                Outcome& out) {
    ImportRun run(db, store, QStringLiteral("Prebieha import cenových rastrov z tabuľky"), &out);
    if (!run.openImp()) return false;
    const QString t = Tabulka_Parametra(raster);
    if (t.isEmpty()) return noRaster(out, raster);
    // A table name alone does not prove the raster exists, so its row is looked up before anything
    // is stored under it.
    if (!db.Query(13, QStringLiteral("select ID_PARAM from ") + t + QStringLiteral(" WHERE ID_PARAM = ") +
                          QString::number(raster)))
        return false;
    if (db.ADOQuery13.isEmpty()) return noRaster(out, raster);
    db.ADOQuery13.close();
    const AktTabulkyT& tables = store.params.AktTabulky;
    // One query fetches five maxima. The constant ID fixes their order as max[0] to max[4], and it
    // also keeps two equal maxima apart, which UNION would otherwise merge into one row.
    const QString sql = QStringLiteral("select MAX(ID_TYP_HODN) as MAX, 1 AS ID from ") + tables.TYP_HODN +
                        QStringLiteral(" union select MAX(ID_TYP_PARAM) as MAX, 2 AS ID from ") + tables.TYP_PARAM +
                        QStringLiteral(" union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_004") +
                        QStringLiteral(" union select MAX(ID_HODN) as MAX, 4 AS ID from HODN_031") +
                        QStringLiteral(" union select MAX(ID_PARAM) AS MAX, 5 AS ID from ") + t +
                        QStringLiteral(" ORDER BY ID");
    std::vector<int32_t> max;
    if (!run.maxima(sql, 5, max)) return false;
    if (max[0] < ImportRun::kMinValueType || max[1] < ImportRun::kMinParamType) {
        out.because(QStringLiteral("Databáza ") + db.AktBKD.name +
                    QStringLiteral(" nemá základné dátové objekty: vytvorte ich („Vytvor zákl. dátové objekty“)."));
        return false;
    }
    // The counters start from the highest numbers in use, so they must be set before the first
    // cell is stored.
    run.setCounter(QStringLiteral("HODN_004"), max[2]);
    run.setCounter(QStringLiteral("HODN_031"), max[3]);
    run.useTable(t, max[4]);

    const int32_t priceType = minimalne ? kMinPrice : kUnitPrice;
    QHash<Bounds, Cell> cells;
    if (!readCells(db, t, raster, priceType, cells)) return false;
    double b[4] = {0, 0, 0, 0};  // column from, column to, row from, row to
    for (int c = 1; c < grid.columnCount(); ++c) {
        run.progress(c - 1, grid.columnCount() - 1);
        if (blank(grid.cell(c, 0))) continue;
        // A header text is the upper bound of its column; the lower one is the previous header
        // that was filled in, or 0 for the first. Headers 600, blank, 800 give the ranges 0 to 600
        // and 600 to 800, as a blank header is skipped before the bounds move.
        b[0] = b[1];
        b[1] = cellValue(grid, c, 0);
        // The row bounds are walked again for each column, so they have to start from 0 again.
        b[2] = b[3] = 0;
        for (int r = 1; r < grid.rowCount(); ++r) {
            if (blank(grid.cell(0, r))) continue;
            b[2] = b[3];
            b[3] = cellValue(grid, 0, r);
            const QString text = grid.cell(c, r);
            // Tested only after the row bounds have moved on, so that the cell below a skipped one
            // still gets the right lower bound. When blanks are not ignored, the blank text goes
            // to cellValue like any other.
            if (blank(text) && ignoruj) continue;
            if (!storeCell(run, db, cells, raster, b, cellValue(grid, c, r), priceType)) return false;
        }
    }
    // Reached only when each cell was stored; the earlier exits return false without finishing the
    // run.
    return run.finish();
}
}  // namespace

double value(const QString& text) { return Text_Real(text, 1, QStringLiteral(".")); }

void Premaz_Tabulku(StringGrid& grid) {
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c) grid.setCell(c, r, QString());
}

void Premaz_Hodnoty(StringGrid& grid) {
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.columnCount(); ++c) grid.setCell(c, r, QString());
}

// Writes five texts and leaves the other cells alone. In an otherwise empty grid, with blanks
// ignored, an import stores one cell from this: columns 600 to 700, rows 100 to 200, price 22.
void Napln_Skusobne_Udaje(StringGrid& grid) {
    grid.setCell(1, 0, QStringLiteral("600"));
    grid.setCell(2, 0, QStringLiteral("700"));
    grid.setCell(0, 1, QStringLiteral("100"));
    grid.setCell(0, 2, QStringLiteral("200"));
    grid.setCell(2, 2, QStringLiteral("22"));
}

// Continues a header by the difference of the last two bounds before its first blank, and returns
// how many were written. With 100, 200, blank and a count of 2 the step is 100, so 300 and 400 are
// written. From the first blank on, existing texts are overwritten.
int Dopln_Hlavicku(StringGrid& grid, Header header, int count) {
    const bool columns = header == Header::Columns;
    const int last = columns ? grid.columnCount() : grid.rowCount();
    auto at = [&](int i) { return columns ? grid.cell(i, 0) : grid.cell(0, i); };
    auto put = [&](int i, double v) {
        const QString text = Real_Text(1, QStringLiteral(","), true, v);
        columns ? grid.setCell(i, 0, text) : grid.setCell(0, i, text);
    };
    double earlier = 0, later = 0, step = 0;
    int written = 0;
    for (int i = 1; i < last; ++i) {
        // Nothing written yet means the search for the first blank is still going on; the two
        // latest bounds are remembered on the way.
        if (written == 0) {
            if (!blank(at(i))) {
                earlier = later;
                later = value(at(i));
                continue;
            }
            // Two positive, rising bounds are needed. With a single one, earlier is still 0 and
            // the header stays unchanged.
            if (earlier <= 0 || later <= 0 || later <= earlier) return 0;
            step = later - earlier;
        }
        if (written >= count) break;
        later += step;
        put(i, later);
        ++written;
    }
    return written;
}

// Checks that body values rise strictly, first from left to right and then from top to bottom;
// equal neighbours count as a fault. Bounds are not compared. Returns false as soon as the user
// declines to continue, and a text that is no number throws to the caller.
bool Skontroluj_Hodnoty(const StringGrid& grid, Interaction& ui, const std::function<void(int, int)>& select) {
    select(1, 1);
    // Selects the second cell of the faulty pair and returns true when the user wants to stop, so
    // the loops below go on after a yes.
    auto fault = [&](int c, int r, const QString& title) {
        select(c, r);
        return !ui.question(QStringLiteral("Chyba na riadku ") + QString::number(r) + QStringLiteral(" a stĺpci ") +
                                QString::number(c) + QStringLiteral(". Mám pokračovať?"),
                            title);
    };
    if (grid.rowCount() >= 2)
        for (int r = 1; r < grid.rowCount(); ++r)
            for (int c = 2; c < grid.columnCount(); ++c)
                if (value(grid.cell(c - 1, r)) >= value(grid.cell(c, r)) &&
                    fault(c, r, QStringLiteral("Kontrola hodnôt vodorovne")))
                    return false;
    if (grid.columnCount() >= 2)
        for (int c = 1; c < grid.columnCount(); ++c)
            for (int r = 2; r < grid.rowCount(); ++r)
                if (value(grid.cell(c, r - 1)) >= value(grid.cell(c, r)) &&
                    fault(c, r, QStringLiteral("Kontrola hodnôt zvyslo")))
                    return false;
    return true;
}

Outcome Import_Tab_do_Rastrov(Databases& db, Store& store, const StringGrid& grid, bool minimalne, bool ignoruj,
                              int32_t raster) {
    Outcome out;
    // Cleared first so that an error read from db after the run belongs to this run.
    db.clearLastError();
    try {
        out.ok = importGrid(db, store, grid, minimalne, ignoruj, raster, out);
    } catch (const DbError& e) {
        db.noteError(e);  // a database error or a cell text that is no number
        out.ok = false;
        out.because(e.text());
    }
    // A failed query makes importGrid return false without a reason of its own; the database's
    // last error then supplies it.
    if (!out.ok && out.reason.isEmpty() && !db.lastError().isEmpty()) out.because(db.lastError());
    // The button's sentence comes first; a refusal the run worded itself becomes the reason.
    if (!out.ok && !out.message.isEmpty())
        out.reason = out.reason.isEmpty() ? out.message : out.message + QLatin1Char('\n') + out.reason;
    out.message = out.ok ? kImported : kImportFailed;
    return out;
}

void Importuj_Tabulku(Databases& db, Store& store, const StringGrid& grid, bool minimalne, bool ignoruj) {
    Interaction& ui = db.ui();
    if (db.AktBKD.name.isEmpty()) {
        ui.message(kNoBkd);
        return;
    }
    QString typed;
    const bool given = valueedit::Zadanie_Hodnoty(
        ui, QStringLiteral("Zadaj adresu rastra (parametra pod ktorý vložia záznamy)"), typed, 2);
    // A cancelled dialog and a text that is no 32-bit number both end up without a value and get
    // the same message as an address below 1.
    const std::optional<int32_t> raster = given ? parseInt32(typed) : std::nullopt;
    if (!raster || *raster < 1) {
        ui.message(kBadInput);
        return;
    }
    Outcome out = Import_Tab_do_Rastrov(db, store, grid, minimalne, ignoruj, *raster);
    // The progress display is taken away before the result is told to the user.
    ui.progressHide();
    ui.tell(out);
}

}  // namespace gridimport
