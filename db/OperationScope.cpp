/*
 * Counts the open scopes of the whole process and pairs each enterTransaction with one
 * leaveTransaction, made by whichever comes first: commit, rollback or the destructor.
 */
#include "db/OperationScope.h"

#include "db/DbConnection.h"

namespace {
int g_open = 0;
}

OperationScope::OperationScope(DbConnection& connection) : connection_(connection) {
    outermost_ = connection_.transactionDepth() == 0;
    connection_.enterTransaction();  // throws before the scope counts as open
    ++g_open;
}

OperationScope::~OperationScope() {
    if (!done_) rollback();
}

bool OperationScope::commit() {
    if (done_) return false;
    // Set before leaveTransaction, so the destructor cannot leave the transaction twice.
    done_ = true;
    --g_open;
    return connection_.leaveTransaction(true);
}

void OperationScope::rollback() {
    if (done_) return;
    done_ = true;
    --g_open;
    connection_.leaveTransaction(false);
}

bool OperationScope::active() { return g_open > 0; }
