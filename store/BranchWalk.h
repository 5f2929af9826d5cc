#pragma once
// What the branch walks of copying and deletion share: the children of a node, and the nodes a
// walk has reached. Children are found by their owner, so owners that loop (broken data: a node
// under its own descendant, or under itself) would be walked without end; the walk stops at the
// first node it reaches twice.
#include "db/Databases.h"

#include <QString>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace branchwalk {

// The identifiers of the node's children in the order the database lists them, read on the slot
// from the node's table. False when they cannot be listed.
bool listChildren(Databases& db, QuerySlot slot, const QString& table, int32_t id, std::vector<int32_t>& out);

class Visits {
public:
    explicit Visits(int32_t top) { seen_.insert(top); }
    // Marks the node reached; throws DbError naming it when it was reached before, which only
    // owners that loop can make happen.
    void enter(int32_t id);

private:
    std::unordered_set<int32_t> seen_;
};

}  // namespace branchwalk
