#pragma once
// Writes parameter nodes into an in-memory BKD the way the store's writers do: identifiers are
// the highest of the node's table plus one, value rows the highest of their table plus one,
// order numbers the highest among the siblings of the same type plus one. Labels and ordered
// labels also go into the language mutation's own tables when one is given. The demo adds with
// it, after the module's imports, what no import writes (a browser session's nodes, the big
// structures of the benchmarks).
#include "tools/demo/DataSet.h"

#include <QHash>
#include <QString>
#include <vector>

namespace schema {

struct Text {
    QString sk, en;
};

class BkdBuilder {
public:
    // mutationSuffix: "_EN" writes HODN_001_EN ... too; empty for none.
    BkdBuilder(DataSet& bkd, QString mutationSuffix);

    // Type tables (base, and the mutation's) and the OBJEKTY rows 1..102 with PARAM NULL.
    void seedCatalogue();
    // Takes the nodes, value rows and order numbers the data set already holds (a database the
    // module wrote), so that what follows continues after them.
    void adopt();

    int root(int table, int type, const Text& label, int object = 0);
    int node(int owner, int type, int idHodn = 0, int object = 0);  // no value row
    int label(int owner, int type, const Text& text, int object = 0);
    // order 0: the highest order among the owner's children of this type, plus one.
    int ordered(int owner, int type, const Text& text, int object = 0, int order = 0);
    int value(int owner, int type, const QString& table, const std::vector<QVariant>& fields, int object = 0);

    void anchor(int object, int id);

    struct Node {
        int owner = 0, type = 0, idHodn = 0;
    };
    bool exists(int id) const { return nodes_.contains(id); }
    Node nodeOf(int id) const { return nodes_.value(id); }
    const std::vector<int>& children(int id) const;
    int maxOrder(int owner, std::initializer_list<int> types) const;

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
};

// The table number of an identifier (identifier / 100000000).
inline int tableOf(int id) { return id / 100000000; }
QString paramTableName(int table);

}  // namespace schema
