#pragma once
// A run of statements that only read, held together in one read transaction on the embedded
// engine: SQLite then takes its shared lock and looks at the log once instead of once per
// statement (the captions of one screenful are some 170 small reads). Nothing is begun inside an
// operation's transaction or while any operation runs, nor on SQL Server, where each read is a
// round trip either way. If the connection is closed or reopened meanwhile, what was begun ends
// with it.
struct sqlite3;
class DbConnection;

class ReadTransaction {
public:
    explicit ReadTransaction(DbConnection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // A transaction was begun (the embedded engine, no operation running).
    bool begun() const { return handle_ != nullptr; }

private:
    DbConnection& connection_;
    sqlite3* handle_ = nullptr;
};
