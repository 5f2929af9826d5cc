/*
 * Sends a plain BEGIN on the connection's SQLite handle and ends it in the destructor, provided
 * the same handle is still inside it. handle_ stays null when nothing was begun.
 */
#include "db/ReadTransaction.h"

#include "db/DbConnection.h"
#include "db/OperationScope.h"

#include <sqlite3.h>

ReadTransaction::ReadTransaction(DbConnection& connection) : connection_(connection) {
    if (OperationScope::active() || connection_.inTransaction() || !connection_.connected() ||
        connection_.engine() != Engine::Embedded)
        return;
    sqlite3* h = connection_.sqliteHandle();
    // Autocommit off means a transaction is already open, and SQLite does not nest BEGIN.
    if (!h || !sqlite3_get_autocommit(h)) return;
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) handle_ = h;
}

ReadTransaction::~ReadTransaction() {
    if (!handle_) return;
    // The same live connection, and still the transaction begun here.
    if (!connection_.connected() || connection_.sqliteHandle() != handle_ || connection_.inTransaction() ||
        sqlite3_get_autocommit(handle_))
        return;
    // A failed COMMIT can leave the transaction open; the rollback ends it.
    if (sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}
