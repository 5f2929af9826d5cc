/*
 * Turns a list of parameter identifiers into display texts in three stages: the parameter rows
 * with their types, the value rows those types call for, then the texts themselves. The first
 * stage fills a map of Node by identifier and a map of source tables by value type, through
 * readJoined or, when that returns false, through readSeparately. treeCaptions then gathers the
 * value keys per table and fetches them with readRows. The reads share slot 13, so each result is
 * copied into memory before the next statement runs. A node with a gap anywhere along this path
 * keeps an empty text.
 */
#include "store/TreeCaptions.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

#include <QStringList>
#include <optional>
#include <set>
#include <unordered_map>

using storesql::fieldText;
using storesql::num;

namespace {
constexpr int kObjektZasklTabulky = 25;  // the glazing-table group
constexpr int kChunk = 200;              // keys in one IN list

// Parameter types whose label text is preceded by an order number, taken from the third column of
// the label's source table.
bool withOrder(int32_t t) { return t == 2 || t == 8 || t == 16 || t == 19 || t == 22; }

// The rows of one table by a key column, the first row of each key kept (as a lookup by
// "key = n" reads the first row it finds).
struct Rows {
    // Column names in the order of the values in each byKey vector, so an index found here is
    // valid in every row.
    QStringList names;
    std::unordered_map<int32_t, std::vector<QVariant>> byKey;

    const std::vector<QVariant>* row(int32_t key) const {
        const auto it = byKey.find(key);
        return it == byKey.end() ? nullptr : &it->second;
    }
    // A named column of a row; nothing when the table has no such column.
    std::optional<QVariant> field(const std::vector<QVariant>& row, const QString& column) const {
        // A linear search that ignores case, so a column is found however the database spells its
        // name.
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(column, Qt::CaseInsensitive) == 0) return row[size_t(i)];
        return std::nullopt;
    }
};

// "select * from table WHERE key IN (...)" on slot 13, chunked; false when a statement fails.
bool readRows(Databases& db, const QString& table, const QString& key, const std::set<int32_t>& keys, Rows& out) {
    // The set arrives sorted and without duplicates, so 450 keys make statements of 200, 200 and
    // 50. An empty set runs no statement and returns true with out untouched.
    std::vector<int32_t> all(keys.begin(), keys.end());
    for (size_t from = 0; from < all.size(); from += kChunk) {
        QStringList list;
        for (size_t i = from; i < std::min(all.size(), from + kChunk); ++i) list << num(all[i]);
        if (!db.Query(13, QStringLiteral("select * from ") + table + QStringLiteral(" WHERE ") + key +
                              QStringLiteral(" IN (") + list.join(QLatin1Char(',')) + QLatin1Char(')')))
            return false;
        DbQuery& q = db.ADOQuery13;
        // The names are taken from the first chunk only; later chunks select the same columns of
        // the same table.
        if (out.names.isEmpty())
            for (int i = 0; i < q.fieldCount(); ++i) out.names << q.fieldName(i);
        const int k = q.fieldIndex(key);
        // Without the key column no row could be filed under its key, so this counts as a failure
        // too. After false, out may still hold rows of earlier chunks, and the callers then leave
        // it unused.
        if (k < 0) return false;
        for (q.first(); !q.eof(); q.next()) {
            const int32_t id = Hodn_Int(q.field(k));
            if (out.byKey.count(id)) continue;
            std::vector<QVariant> row;
            row.reserve(size_t(q.fieldCount()));
            for (int i = 0; i < q.fieldCount(); ++i) row.push_back(q.field(i));
            out.byKey.emplace(id, std::move(row));
        }
    }
    return true;
}

// One parameter: t is its ID_TYP_PARAM, h its ID_HODN, v the ID_TYP_HODN of its type and nazov the
// type's name. While typed is false, v and nazov carry no meaning and the node gets no text.
struct Node {
    int32_t t = 0, h = 0;
    uint8_t v = 0;
    QString nazov;
    bool typed = false;  // its parameter row and type row were found
};

// Value types whose text lies in a table that the value type itself names in ZDROJ, rather than in
// a fixed table.
bool isLabel(uint8_t v) { return v == 3 || v == 10; }

// The source table of a label value type, when it is a plain table name.
void noteZdroj(std::map<int32_t, QString>& zdroje, int32_t v, const QVariant& zdroj) {
    // The name is later joined into a statement as text, so only a plain table name is let in.
    // Otherwise the value type gets no entry and its nodes stay without a text.
    const QString name = trimBlanks(fieldText(zdroj));
    if (!name.isEmpty() && tables::isPlainTableName(name)) zdroje[v] = name;
}

// Clears ok when the column is missing and leaves it alone otherwise, so one flag can gather the
// result of several calls in a row.
QString text(const Rows& rows, const std::vector<QVariant>& row, const QString& column, bool& ok) {
    const std::optional<QVariant> v = rows.field(row, column);
    if (!v) ok = false;
    return v ? fieldText(*v) : QString();
}

// The parameter rows, their types and the source tables of the label value types, each table
// read on its own.
void readSeparately(Databases& db, const AktTabulkyT& tables, const std::vector<int32_t>& ids,
                    std::unordered_map<int32_t, Node>& nodes, std::map<int32_t, QString>& zdroje) {
    // The parameter rows, table by table.
    std::map<QString, std::set<int32_t>> byTable;
    // An identifier that belongs to no table is left out here and so never becomes a node. The set
    // also folds repeated identifiers into one key.
    for (int32_t id : ids)
        if (const QString t = Tabulka_Parametra(id); !t.isEmpty()) byTable[t].insert(id);
    std::set<int32_t> types;
    for (const auto& [table, keys] : byTable) {
        Rows params;
        // A table that cannot be read costs only its own nodes; those of the other tables are
        // still collected.
        if (!readRows(db, table, QStringLiteral("ID_PARAM"), keys, params)) continue;
        for (const auto& [id, row] : params.byKey) {
            const auto t = params.field(row, QStringLiteral("ID_TYP_PARAM"));
            const auto h = params.field(row, QStringLiteral("ID_HODN"));
            if (!t || !h) continue;
            nodes[id] = Node{Hodn_Int(*t), Hodn_Int(*h), 0, QString(), false};
            types.insert(Hodn_Int(*t));
        }
    }
    // Their types.
    Rows typeRows;
    // If the type rows cannot be read, every node stays untyped, labelTypes below stays empty and
    // no text results.
    if (!types.empty() && readRows(db, tables.TYP_PARAM, QStringLiteral("ID_TYP_PARAM"), types, typeRows)) {
        for (auto& [id, n] : nodes) {
            const auto* row = typeRows.row(n.t);
            if (!row) continue;
            const auto v = typeRows.field(*row, QStringLiteral("ID_TYP_HODN"));
            const auto nazov = typeRows.field(*row, QStringLiteral("NAZOV_PARAMETRA"));
            if (!v || !nazov) continue;
            n.v = uint8_t(Hodn_Int(*v));
            n.nazov = fieldText(*nazov);
            n.typed = true;
        }
    }
    // Labels: the value type's source table.
    std::set<int32_t> labelTypes;
    // Only value types 3 and 10 can enter this set, so at most two rows are looked up for any
    // number of nodes.
    for (const auto& [id, n] : nodes)
        if (n.typed && isLabel(n.v)) labelTypes.insert(n.v);
    if (labelTypes.empty()) return;
    Rows valueTypes;
    if (!readRows(db, tables.TYP_HODN, QStringLiteral("ID_TYP_HODN"), labelTypes, valueTypes)) return;
    for (int32_t v : labelTypes)
        if (const auto* row = valueTypes.row(v))
            if (const auto z = valueTypes.field(*row, QStringLiteral("ZDROJ"))) noteZdroj(zdroje, v, *z);
}

// The same in one statement per parameter table (a chunk of keys each): the parameter rows joined
// with their types and their value types. False when a statement fails (a table or column
// missing): then nothing of it counts.
bool readJoined(Databases& db, const AktTabulkyT& tables, const std::vector<int32_t>& ids,
                std::unordered_map<int32_t, Node>& nodes, std::map<int32_t, QString>& zdroje) {
    // Both names are joined into the statement as text. A name that is not plain returns false,
    // which sends the caller to the separate reads.
    if (!tables::isPlainTableName(tables.TYP_PARAM) || !tables::isPlainTableName(tables.TYP_HODN)) return false;
    std::map<QString, std::set<int32_t>> byTable;
    for (int32_t id : ids)
        if (const QString t = Tabulka_Parametra(id); !t.isEmpty()) byTable[t].insert(id);
    for (const auto& [table, keys] : byTable) {
        const std::vector<int32_t> all(keys.begin(), keys.end());
        for (size_t from = 0; from < all.size(); from += kChunk) {
            QStringList list;
            for (size_t i = from; i < std::min(all.size(), from + kChunk); ++i) list << num(all[i]);
            // The left joins keep a parameter row that has no type or value type, with nulls in
            // the joined columns. A null ID_TYP_PARAM is matched as type 0 through coalesce. The
            // columns are read by position below because ID_TYP_PARAM occurs twice.
            const QString sql =
                QStringLiteral("select a.ID_PARAM, a.ID_TYP_PARAM, a.ID_HODN, t.ID_TYP_PARAM, t.ID_TYP_HODN, "
                               "t.NAZOV_PARAMETRA, h.ZDROJ from ") +
                table + QStringLiteral(" a left join ") + tables.TYP_PARAM +
                QStringLiteral(" t on t.ID_TYP_PARAM = coalesce(a.ID_TYP_PARAM, 0) left join ") + tables.TYP_HODN +
                QStringLiteral(" h on h.ID_TYP_HODN = t.ID_TYP_HODN WHERE a.ID_PARAM IN (") +
                list.join(QLatin1Char(',')) + QLatin1Char(')');
            if (!db.Query(13, sql)) return false;
            DbQuery& q = db.ADOQuery13;
            if (q.fieldCount() != 7) return false;
            for (q.first(); !q.eof(); q.next()) {
                const int32_t id = Hodn_Int(q.field(0));
                if (nodes.count(id)) continue;  // the first row of a key, as a lookup by key reads it
                Node n{Hodn_Int(q.field(1)), Hodn_Int(q.field(2)), 0, QString(), false};
                // Column 3 is the key from the type table, so null here means no type row matched
                // and the node stays untyped.
                if (!q.field(3).isNull()) {
                    n.v = uint8_t(Hodn_Int(q.field(4)));
                    n.nazov = fieldText(q.field(5));
                    n.typed = true;
                    const QVariant z = q.field(6);
                    // The source table belongs to the value type, not to the node, so the first
                    // usable name found serves every later node of that type.
                    if (isLabel(n.v) && !z.isNull() && !zdroje.count(n.v)) noteZdroj(zdroje, n.v, z);
                }
                nodes.emplace(id, std::move(n));
            }
        }
    }
    return true;
}

}  // namespace

std::vector<QString> treeCaptions(Databases& db, const ParameterStore& store, int32_t owner,
                                  const std::vector<int32_t>& ids) {
    // The result runs parallel to ids: out[i] belongs to ids[i], and a place that is never filled
    // stays an empty text.
    std::vector<QString> out(ids.size());
    const int32_t skupina = store.ObjektyBKD[kObjektZasklTabulky];
    // Children of this group are named by their identifier alone, without a database read: 7 gives
    // "Zaskl. tabuľka č.: 7". The test for a positive group number keeps an unset group from
    // matching an owner of 0.
    if (skupina > 0 && owner == skupina) {
        for (size_t i = 0; i < ids.size(); ++i) out[i] = QStringLiteral("Zaskl. tabuľka č.: ") + num(ids[i]);
        return out;
    }
    const AktTabulkyT& tables = store.AktTabulky;
    try {
        std::unordered_map<int32_t, Node> nodes;
        std::map<int32_t, QString> zdroje;
        // readJoined can fail after some chunks have already filled both maps. They are emptied so
        // that the separate reads start afresh and no half of the joined result is mixed in.
        if (!readJoined(db, tables, ids, nodes, zdroje)) {
            nodes.clear();
            zdroje.clear();
            readSeparately(db, tables, ids, nodes, zdroje);
        }
        // The value rows each kind of node needs, one statement per table.
        std::map<QString, std::set<int32_t>> wanted;
        // The value type is tested before the parameter type, so a node with v 40 and t 49 reads
        // HODN_040. The choice of table in the last loop must keep the same order, or it would
        // look for a row that was never read.
        for (const auto& [id, n] : nodes) {
            if (!n.typed) continue;
            if (n.v == 3 || n.v == 10) {
                if (zdroje.count(n.v)) wanted[zdroje[n.v]].insert(n.h);
            } else if (n.v == 40) {
                wanted[tables.HODN_040].insert(n.h);
            } else if (n.t == 49) {
                wanted[QStringLiteral("HODN_031")].insert(n.h);
            }
        }
        std::map<QString, Rows> values;
        for (const auto& [table, keys] : wanted) {
            Rows rows;
            // A table that fails gets no entry in values, and only the nodes that depend on it end
            // up without a text.
            if (readRows(db, table, QStringLiteral("ID_HODN"), keys, rows)) values[table] = std::move(rows);
        }

        // The database reads are finished by now; this loop works from memory. An identifier that
        // occurs twice in ids gets its text in both places.
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto it = nodes.find(ids[i]);
            if (it == nodes.end() || !it->second.typed) continue;
            const Node& n = it->second;
            bool ok = true;
            QString caption;
            if (n.v == 3 || n.v == 10 || n.v == 40 || n.t == 49) {
                // A label value type without a source table yields an empty name here, which
                // values does not contain, so the node is passed over below.
                const QString table = n.v == 3 || n.v == 10 ? zdroje[n.v] : n.v == 40 ? tables.HODN_040 : QStringLiteral("HODN_031");
                const auto vt = values.find(table);
                const std::vector<QVariant>* row = vt == values.end() ? nullptr : vt->second.row(n.h);
                if (!row) continue;
                const Rows& r = vt->second;
                if (n.v == 3 || n.v == 10) {
                    // Label tables differ in their column names, so the text is taken by position:
                    // column 1 is the text and column 2 the order. The row must be long enough for
                    // the index used.
                    const size_t need = withOrder(n.t) ? 3 : 2;
                    if (row->size() < need) continue;
                    // With type 16, order 3 and text "Biela" this gives "3.- Biela"; a type
                    // without order gives just "Biela".
                    caption = withOrder(n.t) ? trimBlanks(fieldText((*row)[2])) + QStringLiteral(".- ") +
                                                   trimBlanks(fieldText((*row)[1]))
                                             : trimBlanks(fieldText((*row)[1]));
                } else if (n.v == 40) {
                    const QString karta = text(r, *row, QStringLiteral("KARTA"), ok);
                    const QString nazov = text(r, *row, QStringLiteral("NAZOV"), ok);
                    const QString mater = text(r, *row, QStringLiteral("MATER_C"), ok);
                    caption = QStringLiteral("Karta ") + trimBlanks(karta) + QStringLiteral(":  ") + trimBlanks(nazov) +
                              ' ' + trimBlanks(mater);
                } else {
                    const QString h1 = text(r, *row, QStringLiteral("HODN1"), ok);
                    const QString h2 = text(r, *row, QStringLiteral("HODN2"), ok);
                    const QString h3 = text(r, *row, QStringLiteral("HODN3"), ok);
                    const QString h4 = text(r, *row, QStringLiteral("HODN4"), ok);
                    caption = trimBlanks(QStringLiteral("Raster: šírka od ") + h1 + QStringLiteral(" do ") + h2 +
                                         QStringLiteral(" výška od ") + h3 + QStringLiteral(" do ") + h4);
                }
            } else if (n.t == 156 || n.t == 157) {
                // For these two types ID_HODN is shown as the value itself, without a value row: a
                // type named "Typ" with 12 gives "Typ: 12".
                caption = trimBlanks(n.nazov + QStringLiteral(": ") + num(n.h));
            } else {
                caption = trimBlanks(n.nazov);
            }
            // A missing column cleared ok, and then the place stays empty rather than showing a
            // text with a gap.
            if (ok) out[i] = caption;
        }
    } catch (const DbError&) {
        // What was named so far stays; the rest is empty, as a failed lookup leaves it.
    }
    return out;
}
