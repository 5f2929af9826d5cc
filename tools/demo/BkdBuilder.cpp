/*
 * Adds parameter nodes and their value rows to a data set in memory. A call that carries a value
 * numbers and writes the value row first, then goes through insert, which numbers the node, adds
 * it to its PARAM table and records it in nodes_ and children_. The counters lastId_, lastHodn_
 * and maxOrder_ start empty, so on a data set that already holds nodes adopt has to run before the
 * first insertion, or the numbering would start over.
 */
#include "tools/demo/BkdBuilder.h"

#include "store/schema/TypeCatalog.h"

#include <QSet>
#include <stdexcept>

namespace schema {

namespace {
// The owner takes the upper bits and the type the lower 16, so types must stay below 65536 for the
// keys to remain distinct.
qint64 orderKey(int owner, int type) { return (qint64(owner) << 16) | qint64(type & 0xFFFF); }
}  // namespace

// Pads to two digits: table 3 gives PARAM_03, table 12 gives PARAM_12.
QString paramTableName(int table) { return QStringLiteral("PARAM_%1").arg(table, 2, 10, QLatin1Char('0')); }

BkdBuilder::BkdBuilder(DataSet& bkd, QString mutationSuffix) : bkd_(bkd), suffix_(std::move(mutationSuffix)) {}

void BkdBuilder::seedCatalogue() {
    auto fillTypes = [&](const QString& suffix, bool english) {
        TableData& th = bkd_.table(QStringLiteral("TYP_HODN") + suffix);
        for (const ValueType& v : valueTypes()) {
            // The base tables take the source as it is, the mutation's come from mutationZdroj; an
            // empty one is stored as NULL.
            const QString zdroj = suffix.isEmpty() ? v.zdroj : mutationZdroj(v, suffix);
            th.addRow({v.id, zdroj.isEmpty() ? QVariant() : QVariant(zdroj), english ? v.nameEn : v.nameSk,
                       english ? v.descriptionEn : v.descriptionSk});
        }
        TableData& tp = bkd_.table(QStringLiteral("TYP_PARAM") + suffix);
        for (const ParamType& p : paramTypes())
            tp.addRow({p.id, english ? p.nameEn : p.nameSk, p.valueType, p.system ? 1 : 0});
    };
    fillTypes(QString(), false);
    if (!suffix_.isEmpty()) fillTypes(suffix_, true);
    TableData& objekty = bkd_.table(QStringLiteral("OBJEKTY"));
    // anchor only updates existing rows, so these have to be here before a node is tied to an
    // object.
    for (int i = 1; i <= kObjectRows; ++i) objekty.addRow({i, QVariant()});
}

void BkdBuilder::adopt() {
    for (const QString& name : bkd_.order()) {
        const TableData& t = bkd_.table(name);
        if (name.startsWith(QLatin1String("PARAM_"))) {
            for (const Row& r : t.rows) {
                const int id = r[0].toInt(), owner = r[1].toInt();
                nodes_.insert(id, Node{owner, r[2].toInt(), r[3].toInt()});
                // Owner 0 marks a root, which is nobody's child.
                if (owner) children_[owner].push_back(id);
                int& last = lastId_[tableOf(id)];
                last = std::max(last, id);
            }
        } else if (name.startsWith(QLatin1String("HODN_")) && (suffix_.isEmpty() || !name.endsWith(suffix_))) {
            // The mutation's tables are passed over because their rows reuse the numbers of the
            // base tables.
            int& last = lastHodn_[name];
            for (const Row& r : t.rows) last = std::max(last, r[0].toInt());
        }
    }
    // The order numbers of the nodes whose type keeps its value in the ordered label table.
    QHash<int, QString> zdroj;
    // A parameter type leads to its value type (TYP_PARAM column 2), and that one to the table
    // named in TYP_HODN; only types ending at HODN_010 have order numbers.
    for (const Row& r : bkd_.table(QStringLiteral("TYP_HODN")).rows) zdroj.insert(r[0].toInt(), r[1].toString());
    QSet<int> orderedTypes;
    for (const Row& r : bkd_.table(QStringLiteral("TYP_PARAM")).rows)
        if (zdroj.value(r[2].toInt()) == QLatin1String("HODN_010")) orderedTypes.insert(r[0].toInt());
    QHash<int, int> orderOfHodn;  // HODN_010 row -> its HODN2
    for (const Row& r : bkd_.table(QStringLiteral("HODN_010")).rows) orderOfHodn.insert(r[0].toInt(), r[2].toInt());
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it)
        if (orderedTypes.contains(it->type)) {
            int& best = maxOrder_[orderKey(it->owner, it->type)];
            best = std::max(best, orderOfHodn.value(it->idHodn));
        }
}

int BkdBuilder::newId(int table) {
    int& last = lastId_[table];
    // The first node of table 3 becomes 300000001, which tableOf divides back to 3. An int has
    // room for this up to table 21.
    if (last == 0) last = table * 100000000;
    return ++last;
}

// A table not seen yet starts from 0, so its first row gets number 1.
int BkdBuilder::newHodn(const QString& table) { return ++lastHodn_[table]; }

int BkdBuilder::insert(int table, int owner, int type, int idHodn, int object) {
    const QString name = paramTableName(table);
    if (!bkd_.has(name)) {
        bkd_.addTable(paramTable(table));
    }
    const int id = newId(table);
    bkd_.table(name).addRow({id, owner, type, idHodn});
    nodes_.insert(id, Node{owner, type, idHodn});
    if (owner) children_[owner].push_back(id);
    if (object) anchor(object, id);
    return id;
}

int BkdBuilder::root(int table, int type, const Text& text, int object) {
    const int h = newHodn(QStringLiteral("HODN_001"));
    bkd_.table(QStringLiteral("HODN_001")).addRow({h, text.sk});
    // Both languages share the number h, because the node stores a single idHodn for them.
    if (!suffix_.isEmpty()) bkd_.table(QStringLiteral("HODN_001") + suffix_).addRow({h, text.en});
    return insert(table, 0, type, h, object);
}

int BkdBuilder::node(int owner, int type, int idHodn, int object) {
    // A child is numbered in its owner's table, so a whole tree stays within one PARAM table.
    if (!exists(owner)) throw std::logic_error("owner does not exist");
    return insert(tableOf(owner), owner, type, idHodn, object);
}

int BkdBuilder::label(int owner, int type, const Text& text, int object) {
    const int h = newHodn(QStringLiteral("HODN_001"));
    bkd_.table(QStringLiteral("HODN_001")).addRow({h, text.sk});
    if (!suffix_.isEmpty()) bkd_.table(QStringLiteral("HODN_001") + suffix_).addRow({h, text.en});
    return node(owner, type, h, object);
}

int BkdBuilder::ordered(int owner, int type, const Text& text, int object, int order) {
    if (order <= 0) order = maxOrder(owner, {type}) + 1;
    // An explicit order only raises the maximum: with 4 as the highest, order 2 leaves it at 4 and
    // the next automatic one is 5.
    int& best = maxOrder_[orderKey(owner, type)];
    if (order > best) best = order;
    const int h = newHodn(QStringLiteral("HODN_010"));
    bkd_.table(QStringLiteral("HODN_010")).addRow({h, text.sk, order});
    if (!suffix_.isEmpty()) bkd_.table(QStringLiteral("HODN_010") + suffix_).addRow({h, text.en, order});
    return node(owner, type, h, object);
}

int BkdBuilder::value(int owner, int type, const QString& table, const std::vector<QVariant>& fields, int object) {
    const int h = newHodn(table);
    Row row{h};
    row.insert(row.end(), fields.begin(), fields.end());
    bkd_.table(table).addRow(std::move(row));
    return node(owner, type, h, object);
}

void BkdBuilder::anchor(int object, int id) {
    TableData& objekty = bkd_.table(QStringLiteral("OBJEKTY"));
    for (Row& r : objekty.rows)
        if (r[0].toInt() == object) {
            r[1] = id;
            return;
        }
    throw std::logic_error("no OBJEKTY row for the object");
}

// The reference holds only until the next insertion, which may move the list.
const std::vector<int>& BkdBuilder::children(int id) const {
    static const std::vector<int> none;
    auto it = children_.constFind(id);
    return it == children_.constEnd() ? none : *it;
}

int BkdBuilder::maxOrder(int owner, std::initializer_list<int> types) const {
    // Pairs without an entry count as 0, so the first automatic order is 1.
    int best = 0;
    for (int t : types) best = std::max(best, maxOrder_.value(orderKey(owner, t)));
    return best;
}

}  // namespace schema
