/*
 * Holds the BKD's nodes in memory and answers which node an owner, type and caption lead to, or
 * whether a number names a node of a kind. The nodes are loaded once by the constructor, whereas
 * the column functions query PREVODY on each call. wrongValues brings the two together.
 */
#include "imports/PrevodyNodes.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace prevodycheck {

Nodes::Nodes(const Catalogue& c) : anchors(c.anchors()) {
    for (const Catalogue::NodeInfo& n : c.nodes()) {
        byId.insert(n.id, idcheck::Node{n.id, n.type, n.owner});
        caption.insert(n.id, n.caption);
    }
}

int32_t Nodes::child(int32_t owner, int type, const QString& text) const {
    int32_t found = 0;
    // The hash has no fixed order, so the lowest identifier is picked by comparison. Owner 0 means
    // a lookup that failed before and finds nothing, which lets calls be chained without checks
    // between them. An empty text that is not null matches only empty captions.
    for (const idcheck::Node& n : byId)
        if (owner != 0 && n.owner == owner && n.type == type && (text.isNull() || caption.value(n.id) == text) &&
            (found == 0 || n.id < found))
            found = n.id;
    return found;
}

std::vector<int32_t> Nodes::children(int32_t owner, int type) const {
    std::vector<int32_t> out;
    for (const idcheck::Node& n : byId)
        if (owner != 0 && n.owner == owner && n.type == type) out.push_back(n.id);
    // HandMapping picks siblings by their place, so the order must not depend on the hash.
    std::sort(out.begin(), out.end());
    return out;
}

bool Nodes::names(qint64 value, const refkinds::Kind& kind) const {
    // Checked before the narrowing below, which would turn 4294967297 into 1 and could hit a real
    // node.
    if (value > INT32_MAX || value < INT32_MIN) return false;
    const auto it = byId.constFind(int32_t(value));
    return it != byId.constEnd() && idcheck::isKind(*it, kind, anchors);
}

bool hasColumn(const Catalogue::Rows& prevody, const QString& table, const QString& column) {
    try {
        // The condition is never true, so the statement only tests the names and returns no rows.
        // Any exception it raises counts as a missing column.
        prevody(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<qint64> distinctValues(const Catalogue::Rows& prevody, const QString& table, const QString& column) {
    std::vector<qint64> out;
    for (const auto& row : prevody(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + table +
                                   QStringLiteral(" WHERE ") + column + QStringLiteral(" IS NOT NULL")))
        if (!row.empty() && row[0].toLongLong() != 0) out.push_back(row[0].toLongLong());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<qint64> wrongValues(const Nodes& nodes, const Catalogue::Rows& prevody, const QString& table,
                                const QString& column, const refkinds::Kind& kind) {
    std::vector<qint64> wrong;
    for (qint64 v : distinctValues(prevody, table, column))
        if (!nodes.names(v, kind)) wrong.push_back(v);
    return wrong;
}

QString joined(const std::vector<qint64>& values) {
    QStringList v;
    for (qint64 n : values) v << QString::number(n);
    return v.join(QStringLiteral(", "));
}

}  // namespace prevodycheck
