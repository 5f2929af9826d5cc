/*
 * Tests collected identifiers against the existing nodes and words the refusal for the first that
 * fails. firstUnknown gets its statements from lookupStatements, runs them through the caller's
 * lookup and judges the values from the answers. Nothing here opens a connection itself.
 */
#include "imports/IdentifierCheck.h"

#include "store/TableRules.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <functional>

namespace idcheck {

namespace {
constexpr int kListLimit = 1000;
}

// Identifiers that belong to no table are left out, so they stay unknown to firstUnknown and are
// reported there. Duplicates are removed before the split: 2,500 distinct numbers of one table
// give three statements, of 1,000, 1,000 and 500.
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
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (size_t from = 0; from < list.size(); from += kListLimit) {
            QStringList numbers;
            for (size_t i = from; i < std::min(list.size(), from + kListLimit); ++i) numbers << QString::number(list[i]);
            out << QStringLiteral("select ID_PARAM, ID_TYP_PARAM from ") + it.key() +
                       QStringLiteral(" WHERE ID_PARAM in (") + numbers.join(',') + QStringLiteral(")");
        }
    }
    return out;
}

std::optional<Seen> firstUnknown(const std::vector<Seen>& seen, const Lookup& lookup) {
    std::vector<int32_t> ids;
    ids.reserve(seen.size());
    for (const Seen& s : seen)
        if (s.id != 0) ids.push_back(s.id);
    QHash<int32_t, int32_t> types;  // identifier -> its type, for the nodes that exist
    for (const QString& sql : lookupStatements(ids))
        for (const auto& [id, type] : lookup(sql)) types.insert(id, type);
    // Walks the values as collected, not the sorted lookup, so the row reported is the earliest
    // one. Each rule pointer must be set.
    for (const Seen& s : seen) {
        const Rule& r = *s.rule;
        if (s.id == 0) {
            // Only a source value shown as exactly "0" passes; any other text that converted to 0
            // is reported.
            if (r.zeroIsNone && s.shown == QLatin1String("0")) continue;
            return s;
        }
        const auto it = types.constFind(s.id);
        // Must precede the type test, which reads the entry found.
        if (it == types.constEnd()) return s;
        if (!r.table.isEmpty() && Tabulka_Parametra(s.id) != r.table) return s;
        if (r.type != 0 && it.value() != r.type) return s;
    }
    return std::nullopt;
}

QString refusal(const QString& sourceTable, const Seen& seen, const QString& bkdName) {
    return QStringLiteral("Tabuľka ") + sourceTable + QStringLiteral(", riadok ") + seen.key + QStringLiteral(": ") +
           seen.column + QStringLiteral(" = ") + seen.shown + QStringLiteral(" nemá v databáze ") + bkdName +
           QStringLiteral(" zodpovedajúci parameter. Nič nebolo importované.");
}

}  // namespace idcheck
