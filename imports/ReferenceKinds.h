#pragma once
// What each reference an import writes must name: for a source column (converted or written as
// it stands), the kind of node the value must be, by its type, the object whose node owns it and
// its parameter table. One table for every import and for the check of PREVODY against a BKD.
// A 0 means "no reference" wherever the column is listed here.
#include <QString>
#include <vector>

namespace refkinds {

struct Kind {
    QString noun;              // "skladová karta", as the refusal names it
    std::vector<int> types;    // accepted ID_TYP_PARAM
    int ownerObject = 0;       // the node must be a child of this object's node; 0: any owner
    QString table;             // the node's parameter table; empty: any
    QString filledBy;          // who fills the column, for the refusal; empty: the source itself
    // Where an import converts the source's numbers of this kind: the conversion table, its
    // column of source numbers and its column of node identifiers (written back by the import
    // named in filledBy). Empty table: the column holds node identifiers as they stand.
    struct Conversion {
        QString table, key, id;
    } conversion = {};
};

struct Reference {
    QString sourceTable;  // the PREVODY table
    QString column;       // its column, as the import reads it (converted or not)
    const Kind* kind;
};

// The whole table, in the order of the imports.
const std::vector<Reference>& all();
// The kind a source column must name; nullptr when it is not listed.
const Kind* of(const QString& sourceTable, const QString& column);
// Every kind the table knows, to name what a wrong value names instead.
const std::vector<const Kind*>& kinds();
// Whether nodes of the kind are entered by hand in a new BKD (step 2 of its walk-through).
bool handEntered(const Kind& kind);

}  // namespace refkinds
