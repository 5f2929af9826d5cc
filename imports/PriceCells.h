#pragma once
// The price cells of rasters (type 49 with their bounds, under each a unit price 37 and a
// minimum price 136), read once per run so that a price row whose four bounds a raster already
// has reuses that cell instead of adding a second one: a price lookup keeps one answer however
// often the prices are imported.
#include <QHash>
#include <cstdint>
#include <vector>

class Databases;
class ImportRun;

class PriceCells {
public:
    // The cells of the rasters and their prices, in lists of at most 1,000 rasters per
    // statement. False when a statement fails.
    bool read(Databases& db, const std::vector<int32_t>& rasters);

    // One price row under a raster whose table is the run's table in use. A cell with the same
    // bounds (as they are stored, with 4 decimals) is reused, the lowest-numbered one where
    // several have them; otherwise a cell is written. A price above 0 updates the cell's price
    // of its type, or adds one where the cell has none; a price of 0 keeps what is there.
    bool store(ImportRun& run, int32_t raster, const double bounds[4], double unitPrice, double minimumPrice);
    // Price rows of this run that went into a cell an earlier row of the run wrote or reused.
    int merged() const { return merged_; }

    struct Key {
        int32_t raster;
        double v[4];
        bool operator==(const Key& o) const {
            return raster == o.raster && v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3];
        }
    };

private:
    struct Price {
        int32_t hodn = 0;  // its HODN_004 row; 0: the cell has no price of the type
        double value = 0;
    };
    struct Cell {
        int32_t id = 0;
        Price unit, minimum;
        bool used = false;  // a row of this run went into it
    };
    bool storePrice(ImportRun& run, int32_t cell, int32_t type, double value, Price& price);

    QHash<Key, Cell> cells_;
    int merged_ = 0;
};

size_t qHash(const PriceCells::Key& key, size_t seed = 0);
