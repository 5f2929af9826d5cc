#pragma once
// The SQL browser's query object: it runs every command of the browser. A statement without rows
// runs on the bound connection like any query of the layer. A result with rows is read in blocks
// (BlockCursor) on a connection of its own, opened on the bound connection's string with its
// login, so a half-read result never holds up the statements that other parts of the module send
// through the bound connection (SQL Server serves one open result per connection).
#include "db/BlockCursor.h"
#include "db/DbConnection.h"
#include "db/DbQuery.h"

#include <QString>

class BlockQuery {
public:
    explicit BlockQuery(BlockCursor::Limits limits = {});
    ~BlockQuery();
    BlockQuery(const BlockQuery&) = delete;
    BlockQuery& operator=(const BlockQuery&) = delete;

    void setConnection(DbConnection* connection);
    DbConnection* connection() const { return connection_; }
    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }

    // Releases the result and closes the reading connection.
    void close();
    // Opens the result; throws DbError.
    void open();
    // Runs the text without rows on the bound connection; throws DbError.
    void execSql();
    bool active() const { return cursor_.active(); }

    BlockCursor& cursor() { return cursor_; }
    // The connection the result is read on.
    DbConnection& readingConnection() { return reading_; }

private:
    DbConnection* connection_ = nullptr;
    QString sql_;
    DbConnection reading_{QStringLiteral("EDITOR")};
    BlockCursor cursor_;
    DbQuery exec_;
};
