#pragma once
// Identifiers that an import takes from PREVODY and writes into the BKD are checked before the
// first write: a converted number must give an existing node of the open BKD, an owner column
// an existing node of its table and type. The two databases are different connections, possibly
// on different servers, so the distinct values are collected first and looked up in the BKD in
// lists of at most 1,000 numbers, never one query per row.
#include "imports/ReferenceKinds.h"

#include <QHash>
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
    const refkinds::Kind* kind = nullptr;  // the kind the node must be (type, owner, table)
    bool unconvertedIsNone = false;  // a value that converts to nothing reads 0: the row writes no reference
};

// A node as the BKD holds it.
struct Node {
    int32_t id = 0, type = 0, owner = 0;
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

// A value that fails its rule: the node it names when there is one (of the wrong kind).
struct Failure {
    Seen seen;
    std::optional<Node> node;
};

// The first value that names no node as the rule asks, in the order seen; nothing when every
// value is sound. lookup runs one statement on the BKD and returns its rows as nodes; a failed
// statement throws. anchors gives the node of each object a kind names as its owner.
using Lookup = std::function<std::vector<Node>(const QString& sql)>;
std::optional<Failure> firstUnknown(const std::vector<Seen>& seen, const Lookup& lookup,
                                    const QHash<int, int32_t>& anchors = {});

// The statements that look up a set of identifiers, grouped by parameter table, at most 1,000
// numbers each: "select ID_PARAM, ID_TYP_PARAM, ID_MAJ_PARAM from PARAM_nn WHERE ID_PARAM in (…)".
QStringList lookupStatements(const std::vector<int32_t>& ids);

// Whether a node is of the kind.
bool isKind(const Node& node, const refkinds::Kind& kind, const QHash<int, int32_t>& anchors);

// The sentence that refuses a run.
QString refusal(const QString& sourceTable, const Failure& failure, const QString& bkdName,
                const QHash<int, int32_t>& anchors = {});

}  // namespace idcheck
