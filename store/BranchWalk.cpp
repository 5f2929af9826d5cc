/*
 * Fetches a node's direct children with one query per call, and keeps the set of ids a walk has
 * reached so that a repeated id raises DbError.
 */
#include "store/BranchWalk.h"

#include "db/DbError.h"
#include "db/Konverzie.h"
#include "store/StoreSql.h"

namespace branchwalk {

bool listChildren(Databases& db, QuerySlot slot, const QString& table, int32_t id, std::vector<int32_t>& out) {
    out.clear();
    if (!db.Query(slot, QStringLiteral("select * from ") + table + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") +
                            storesql::num(id) + ')'))
        return false;
    DbQuery& q = *db.slot(slot);
    out.reserve(size_t(q.recordCount()));
    // The ids are copied out because the walks run further queries on this slot.
    for (q.first(); !q.eof(); q.next()) out.push_back(Hodn_Int(q.field(QStringLiteral("ID_PARAM"))));
    return true;
}

void Visits::enter(int32_t id) {
    if (!seen_.insert(id).second)
        throw DbError(QStringLiteral("vetva obsahuje cyklus vlastníkov (ID %1)").arg(id));
}

}  // namespace branchwalk
