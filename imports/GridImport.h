#pragma once
// The price grid of the main window without its widgets: a table of texts whose row 0 holds the
// column bounds, column 0 the row bounds and the body the prices, the operations on it (clearing,
// sample data, completing the bounds, checking that prices grow) and its import into the price
// rasters of one parameter. Numbers are read from the texts with one decimal; a blank text is 0.
#include "base/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

class Databases;
class Interaction;
struct Store;

class StringGrid {
public:
    static constexpr int kMin = 2;
    static constexpr int kMax = 100;

    explicit StringGrid(int columns = 5, int rows = 5);
    int columnCount() const { return columns_; }
    int rowCount() const { return int(rows_.size()); }
    // Cells outside the grid read as empty and are not written.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    // New size within 2..100 each; texts stay where their cells remain.
    void resize(int columns, int rows);

private:
    int columns_;
    QVector<QStringList> rows_;
};

namespace gridimport {

extern const QString kBadInput;      // a value missing or wrong; also the paste button
extern const QString kNoBkd;         // no BKD database open
extern const QString kImported;
extern const QString kImportFailed;

// The number of a cell text: blank is 0, the decimal part is cut to one digit. Throws
// ConversionError for a text that is no number.
double value(const QString& text);

void Premaz_Tabulku(StringGrid& grid);          // every cell
void Premaz_Hodnoty(StringGrid& grid);          // the body, the bounds stay
void Napln_Skusobne_Udaje(StringGrid& grid);    // bounds 600, 700 / 100, 200 and one price

// Completes the column bounds (row 0) or the row bounds (column 0): the first empty bound after
// two rising positive ones continues their step, then up to `count` bounds in all are written
// into the following cells. Falling or missing bounds write nothing. Returns how many were written.
enum class Header { Columns, Rows };
int Dopln_Hlavicku(StringGrid& grid, Header header, int count);

// Checks that every price is above its left neighbour, then above its upper neighbour. Each
// failure selects the cell and asks whether to go on; false when the user stopped there.
bool Skontroluj_Hodnoty(const StringGrid& grid, Interaction& ui, const std::function<void(int, int)>& select);

// Writes the grid as price rasters under the parameter `raster`: a cell (type 49, its bounds)
// per body cell, found again by its bounds, with one price (type 136 minimum, 37 unit price).
// An existing price that differs is updated. Shows the progress window while it runs. The
// outcome's message is the button's sentence; a failure's reason says what went wrong (the raster
// does not exist, a cell is no number, the database's text).
Outcome Import_Tab_do_Rastrov(Databases& db, Store& store, const StringGrid& grid, bool minimalne, bool ignoruj,
                              int32_t raster);

// The import button: checks the BKD connection, asks for the raster's address, imports and
// tells the outcome.
void Importuj_Tabulku(Databases& db, Store& store, const StringGrid& grid, bool minimalne, bool ignoruj);

}  // namespace gridimport
