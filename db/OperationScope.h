#pragma once
// An operation that must end whole. The outermost scope on a connection begins a transaction
// and commits it at commit(); scopes opened inside it (an adjustment that copies a branch, a
// batch of imports) join that transaction. A scope that ends without commit() — an early
// return, an exception — rolls the whole transaction back, and an inner scope that ends so
// dooms the outer one: its commit() then rolls back and fails. Nothing is ever half done.
//
// While any scope is open anywhere, OperationScope::active() is true: painting code reads
// nothing from a database then (it would run inside, or beside, an unfinished operation).
#include <QString>

class DbConnection;

class OperationScope {
public:
    // Begins (outermost) or joins the connection's transaction; throws DbError when the
    // transaction cannot begin (e.g. another writer holds the database past the time-out).
    explicit OperationScope(DbConnection& connection);
    // Rolls back (outermost) or dooms the outer scope, unless committed.
    ~OperationScope();
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

    // Outermost: commits, or rolls back and returns false when an inner scope failed or the
    // commit itself failed. Inner: true unless the transaction is already doomed; the work
    // becomes durable only with the outermost commit.
    bool commit();
    // Ends the scope as failed at once (the same as leaving it without commit()).
    void rollback();

    bool outermost() const { return outermost_; }
    DbConnection& connection() { return connection_; }

    // True while any scope of the process is open.
    static bool active();

private:
    DbConnection& connection_;
    bool outermost_ = false;
    bool done_ = false;
};
