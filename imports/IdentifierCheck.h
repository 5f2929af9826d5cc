#pragma once
// Identifiers that an import takes from PREVODY and writes into the BKD are checked before the
// first write: a converted number must give an existing node of the open BKD, an owner column
// an existing node of its table and type. The two databases are different connections, possibly
// on different servers, so the distinct values are collected first and looked up in the BKD in
// lists of at most 1,000 numbers, never one query per row.
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class DbQuery;

namespace idcheck {

// What a column must name.
struct Rule {
    QString column;
    QString table;        // the parameter table the node must be in; empty: any table
    int32_t type = 0;     // the node's type; 0: any type
    bool zeroIsNone = false;  // a 0 names nothing and is not checked (converted values)
};

// One value seen in the source: the row it came from (the key as text), the column and the value
// to report, and the identifier to look up (0 when the value converts to nothing).
struct Seen {
    QString key;
    QString column;
    QString shown;   // the value as the message names it
    int32_t id = 0;  // the identifier it gives in the BKD
    const Rule* rule = nullptr;
};

// The first value that names no node as the rule asks, in the order seen; nothing when every
// value is sound. lookup runs one statement on the BKD and returns its rows as (ID_PARAM,
// ID_TYP_PARAM); a failed statement throws.
using Lookup = std::function<std::vector<std::pair<int32_t, int32_t>>(const QString& sql)>;
std::optional<Seen> firstUnknown(const std::vector<Seen>& seen, const Lookup& lookup);

// The statements that look up a set of identifiers, grouped by parameter table, at most 1,000
// numbers each: "select ID_PARAM, ID_TYP_PARAM from PARAM_nn WHERE ID_PARAM in (…)".
QStringList lookupStatements(const std::vector<int32_t>& ids);

// The sentence that refuses a run.
QString refusal(const QString& sourceTable, const Seen& seen, const QString& bkdName);

}  // namespace idcheck
