#pragma once
// Writes parameter nodes into an in-memory BKD the way the store's writers do: identifiers are
// the highest of the node's table plus one, value rows the highest of their table plus one,
// order numbers the highest among the siblings of the same type plus one. Labels, ordered
// labels and cards also go into the language mutation's own tables when one is given.
#include "tools/demo/DataSet.h"

#include <QHash>
#include <QString>
#include <vector>

namespace schema {

struct Text {
    QString sk, en;
};

struct Card {
    qint64 karta = 0;
    QString materC;   // stored as given (the stock import stores trimmed text, never NULL)
    Text name;
    double price = 0;
    QString mj;
    int dodavatel = 0;
    int artSkup = 0;
};

class BkdBuilder {
public:
    // mutationSuffix: "_EN" writes HODN_001_EN ... too; empty for none.
    BkdBuilder(DataSet& bkd, QString mutationSuffix);

    // Type tables (base, and the mutation's) and the OBJEKTY rows 1..102 with PARAM NULL.
    void seedCatalogue();

    int root(int table, int type, const Text& label, int object = 0);
    int node(int owner, int type, int idHodn = 0, int object = 0);  // no value row
    int label(int owner, int type, const Text& text, int object = 0);
    // order 0: the highest order among the owner's children of this type, plus one.
    int ordered(int owner, int type, const Text& text, int object = 0, int order = 0);
    // A node that shares the ordered label row of another node (as the skeleton's node 38 does).
    int sharing(int owner, int type, int sameRowAs);
    int value(int owner, int type, const QString& table, const std::vector<QVariant>& fields, int object = 0);
    int card(int owner, const Card& card, int object = 0);

    void anchor(int object, int id);
    int anchorOf(int object) const;

    struct Node {
        int owner = 0, type = 0, idHodn = 0;
    };
    bool exists(int id) const { return nodes_.contains(id); }
    Node nodeOf(int id) const { return nodes_.value(id); }
    const std::vector<int>& children(int id) const;
    int maxOrder(int owner, std::initializer_list<int> types) const;
    int lastId(int table) const { return lastId_.value(table, table * 100000000); }

    DataSet& data() { return bkd_; }

private:
    int newId(int table);
    int newHodn(const QString& table);
    int insert(int table, int owner, int type, int idHodn, int object);

    DataSet& bkd_;
    QString suffix_;
    QHash<int, int> lastId_;
    QHash<QString, int> lastHodn_;
    QHash<qint64, int> maxOrder_;  // (owner, type) -> highest HODN2
    QHash<int, Node> nodes_;
    QHash<int, std::vector<int>> children_;
    QHash<int, int> orderOfHodn_;  // HODN_010 row -> its HODN2
};

// The table number of an identifier (identifier / 100000000).
inline int tableOf(int id) { return id / 100000000; }
QString paramTableName(int table);

}  // namespace schema
