/*
 * Checks that identifiers read from a source table name existing parameter nodes of the expected
 * table, type and kind, and words the message that refuses the import when one does not. It builds
 * the SQL itself but leaves running it to the lookup function passed in. firstUnknown loads the
 * nodes in bulk and then tests the values one by one, and refusal turns its failure into a Slovak
 * sentence.
 */
#include "imports/IdentifierCheck.h"

#include "store/TableRules.h"
#include "store/schema/TypeCatalog.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <functional>

namespace idcheck {

namespace {
constexpr int kListLimit = 1000;
}

// Tables and identifiers both come out sorted, so the same set gives the same statements whatever
// its order.
QStringList lookupStatements(const std::vector<int32_t>& ids) {
    QMap<QString, std::vector<int32_t>> byTable;
    for (int32_t id : ids) {
        const QString table = Tabulka_Parametra(id);
        if (!table.isEmpty()) byTable[table].push_back(id);
    }
    QStringList out;
    for (auto it = byTable.begin(); it != byTable.end(); ++it) {
        std::vector<int32_t>& list = it.value();
        std::sort(list.begin(), list.end());
        // unique removes only neighbouring duplicates, so it needs the sort before it.
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (size_t from = 0; from < list.size(); from += kListLimit) {
            QStringList numbers;
            for (size_t i = from; i < std::min(list.size(), from + kListLimit); ++i) numbers << QString::number(list[i]);
            out << QStringLiteral("select ID_PARAM, ID_TYP_PARAM, ID_MAJ_PARAM from ") + it.key() +
                       QStringLiteral(" WHERE ID_PARAM in (") + numbers.join(',') + QStringLiteral(")");
        }
    }
    return out;
}

// An empty table or an owner object of 0 in the kind means no restriction, but an empty list of
// types fits no node.
bool isKind(const Node& node, const refkinds::Kind& kind, const QHash<int, int32_t>& anchors) {
    if (std::find(kind.types.begin(), kind.types.end(), node.type) == kind.types.end()) return false;
    if (!kind.table.isEmpty() && Tabulka_Parametra(node.id) != kind.table) return false;
    // An object without a node owns nothing.
    if (kind.ownerObject != 0 && (anchors.value(kind.ownerObject) == 0 || node.owner != anchors.value(kind.ownerObject)))
        return false;
    return true;
}

std::optional<Failure> firstUnknown(const std::vector<Seen>& seen, const Lookup& lookup,
                                    const QHash<int, int32_t>& anchors) {
    std::vector<int32_t> ids;
    ids.reserve(seen.size());
    for (const Seen& s : seen)
        if (s.id != 0) ids.push_back(s.id);
    QHash<int32_t, Node> nodes;  // the nodes that exist
    for (const QString& sql : lookupStatements(ids))
        for (const Node& n : lookup(sql)) nodes.insert(n.id, n);
    // Goes through the values in their given order, so the failure reported is the first of the
    // source and not the first the lookups came upon. Each value must carry a rule, as the pointer
    // is used untested.
    for (const Seen& s : seen) {
        const Rule& r = *s.rule;
        if (s.id == 0) {
            // A zero passes only when the source really showed "0"; a blank or other text that
            // ended up as 0 is a failure.
            if (r.zeroIsNone && s.shown == QLatin1String("0")) continue;
            return Failure{s, std::nullopt};
        }
        const auto it = nodes.constFind(s.id);
        if (it == nodes.constEnd()) return Failure{s, std::nullopt};
        // Each test is off when its field in the rule is empty, 0 or null. The node found goes
        // into the failure so that refusal can say what it is.
        if ((!r.table.isEmpty() && Tabulka_Parametra(s.id) != r.table) || (r.type != 0 && it->type != r.type) ||
            (r.kind && !isKind(*it, *r.kind, anchors)))
            return Failure{s, *it};
    }
    return std::nullopt;
}

QString refusal(const QString& sourceTable, const Failure& failure, const QString& bkdName,
                const QHash<int, int32_t>& anchors) {
    const Seen& seen = failure.seen;
    const QString head = QStringLiteral("Tabuľka ") + sourceTable + QStringLiteral(", riadok ") + seen.key +
                         QStringLiteral(": ") + seen.column + QStringLiteral(" = ") + seen.shown;
    // Without a wanted kind the message says there is no matching parameter, even if a node exists
    // but has the wrong table or type.
    const refkinds::Kind* want = seen.rule ? seen.rule->kind : nullptr;
    if (!failure.node || !want)
        return head + QStringLiteral(" nemá v databáze ") + bkdName +
               QStringLiteral(" zodpovedajúci parameter. Nič nebolo importované.");
    // A node of another kind: what it is, by the first kind it fits, else by its type.
    QString is = QStringLiteral("uzol typu ") + QString::number(failure.node->type);
    // Only the part of the name before the first colon is shown.
    if (const schema::ParamType* t = schema::paramType(failure.node->type))
        is += QStringLiteral(" „") + t->nameSk.section(QLatin1Char(':'), 0, 0) + QStringLiteral("“");
    // The wanted kind is passed over because the node may fit it and still have failed the rule's
    // table or type; the text would then say it is and is not the same thing.
    for (const refkinds::Kind* k : refkinds::kinds())
        if (k != want && isKind(*failure.node, *k, anchors)) {
            is = k->noun;
            break;
        }
    return head + QStringLiteral(" je ") + is + QStringLiteral(", nie ") + want->noun +
           (want->filledBy.isEmpty() ? QString() : QStringLiteral(" (stĺpec plní ") + want->filledBy + QStringLiteral(")")) +
           QStringLiteral(". Nič nebolo importované.");
}

}  // namespace idcheck
