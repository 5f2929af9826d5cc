#pragma once
// The nodes a new BKD gets by hand in the basic view right after its basic data objects, before
// any import: profile and hardware systems, overheads, corrections with the raster of the
// position prices, slot and statics tables. A fresh PREVODY names them by the identifiers they
// get when entered in this order on a BKD with nothing else (100000091 onwards). One table for
// the demo tool that enters them, the check of PREVODY that finds them by caption, and the
// README's table.
#include <QString>
#include <cstdint>
#include <vector>

namespace handentered {

// How the node's value is entered: the writer of the basic view it goes through.
enum class Value {
    Ordered,  // an ordered label (HODN_010): the caption
    Label,    // a label (HODN_001): the caption
    None,     // no value
    Ref,      // the identifier of the node of another row of the table
    Integer,  // a number held in ID_HODN itself
    Number,   // one number (HODN_002)
    Price,    // a price (HODN_004)
    Three,    // three numbers (HODN_020)
    Four,     // four numbers (HODN_031)
};

struct Node {
    int row;                      // its number in the table, from 1
    int object;                   // the object whose node is the parent; 0: the node of `parent`
    int parent;                   // the row of the parent when object is 0
    int type;                     // ID_TYP_PARAM
    Value value;
    QString caption;              // Ordered, Label
    std::vector<double> numbers;  // Integer, Number, Price, Three, Four; Ref: the row it names
};

// The whole table, in the order of entry.
const std::vector<Node>& all();
// The row of the number; nullptr when there is none.
const Node* row(int number);
// The identifier a fresh PREVODY names the node by.
int32_t freshId(const Node& n);

}  // namespace handentered
