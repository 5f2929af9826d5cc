#pragma once
// What the check of PREVODY reads: the BKD's nodes as its catalogue holds them, and the values
// of PREVODY's columns.
#include "imports/IdentifierCheck.h"
#include "imports/ReferenceKinds.h"
#include "store/Catalogue.h"

#include <QHash>
#include <QString>
#include <vector>

namespace prevodycheck {

struct Nodes {
    QHash<int32_t, idcheck::Node> byId;
    QHash<int32_t, QString> caption;
    QHash<int, int32_t> anchors;

    explicit Nodes(const Catalogue& c);
    // The child of the owner of the type and caption (any caption when null), the lowest
    // identifier first; 0 when there is none.
    int32_t child(int32_t owner, int type, const QString& text = {}) const;
    // The children of the owner of the type, in the order of their identifiers.
    std::vector<int32_t> children(int32_t owner, int type) const;
    // Whether the value names a node of the kind.
    bool names(qint64 value, const refkinds::Kind& kind) const;
};

// Whether PREVODY has the column (a table or column it lacks is skipped).
bool hasColumn(const Catalogue::Rows& prevody, const QString& table, const QString& column);
// The distinct values of the column other than 0 and NULL, in ascending order.
std::vector<qint64> distinctValues(const Catalogue::Rows& prevody, const QString& table, const QString& column);
// Those of them that name no node of the kind.
std::vector<qint64> wrongValues(const Nodes& nodes, const Catalogue::Rows& prevody, const QString& table,
                                const QString& column, const refkinds::Kind& kind);
// "1, 2, 3".
QString joined(const std::vector<qint64>& values);

}  // namespace prevodycheck
