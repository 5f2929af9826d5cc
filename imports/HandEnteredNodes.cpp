/*
 * Holds a fixed table of parameter nodes as compiled-in data and answers lookups on it. A row
 * hangs either under an object's node or under an earlier row, named by its row number. Each
 * parent stands before its children, so whoever enters the rows in order has already made the
 * parent.
 */
#include "imports/HandEnteredNodes.h"

namespace handentered {

namespace {

// The identifier the first node entered by hand gets on a BKD with only its basic data objects.
constexpr int32_t kFirstFresh = 100000091;

Node text(int row, int object, int type, const char* caption, Value v = Value::Ordered) {
    return {row, object, 0, type, v, QString::fromUtf8(caption), {}};
}
Node under(int row, int parent, int type, Value v, std::vector<double> numbers = {}) {
    return {row, 0, parent, type, v, {}, std::move(numbers)};
}

// The row numbers must run from 1 without gaps, because freshId computes identifiers from them. A
// row inserted in the middle shifts every later identifier, and the parent numbers and the Ref in
// row 16 must be renumbered with it.
std::vector<Node> make() {
    return {
        text(1, 26, 16, "Systém P70 (5 komôr)"),
        text(2, 26, 16, "Systém P82 (7 komôr)"),
        text(3, 27, 16, "Kovanie OS Štandard"),
        text(4, 27, 16, "Kovanie OS Komfort"),
        text(5, 78, 16, "Konkávny oblúk"),
        under(6, 5, 30, Value::Number, {15}),
        under(7, 5, 127, Value::Number, {1.5}),
        under(8, 5, 89, Value::None),
        under(9, 8, 128, Value::Three, {500, 1500, 25}),
        under(10, 8, 128, Value::Three, {1500, 3000, 40}),
        text(11, 78, 16, "Konvexný oblúk"),
        under(12, 11, 30, Value::Number, {10}),
        text(13, 77, 16, "Réžia na sklo"),
        under(14, 13, 115, Value::Four, {5, 10, 0, 0}),
        text(15, 77, 16, "Réžia na profily"),
        under(16, 15, 126, Value::Ref, {5}),
        text(17, 77, 16, "Réžia na kovanie"),
        text(18, 77, 16, "Réžia na doplnky"),
        text(19, 28, 16, "Réžia na m2 plochy"),
        under(20, 19, 37, Value::Price, {3.5}),
        text(21, 23, 16, "Príplatok za atypický rozmer"),
        under(22, 21, 89, Value::None),
        text(23, 24, 16, "Zľava za množstvo"),
        under(24, 23, 127, Value::Number, {0.95}),
        text(25, 24, 19, "Doprava"),
        under(26, 25, 156, Value::Integer, {50}),
        under(27, 25, 157, Value::Integer, {3}),
        text(28, 79, 21, "Šlisy - štandardné okno", Value::Label),
        text(29, 79, 21, "Šlisy - balkónové dvere", Value::Label),
        text(30, 80, 21, "Statika krídla - štandard", Value::Label),
    };
}

}  // namespace

const std::vector<Node>& all() {
    // Built on the first call and kept until the program ends, so the pointers row() hands out
    // stay valid.
    static const std::vector<Node> table = make();
    return table;
}

const Node* row(int number) {
    for (const Node& n : all())
        if (n.row == number) return &n;
    return nullptr;
}

// Row 1 gives 100000091 and row 30 gives 100000120.
int32_t freshId(const Node& n) { return kFirstFresh + n.row - 1; }

}  // namespace handentered
