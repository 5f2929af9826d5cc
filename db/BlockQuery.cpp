#include "db/BlockQuery.h"

#include "db/DbError.h"

BlockQuery::BlockQuery(BlockCursor::Limits limits) : cursor_(limits) {}

BlockQuery::~BlockQuery() { close(); }

void BlockQuery::setConnection(DbConnection* connection) {
    if (connection == connection_) return;
    close();
    connection_ = connection;
    exec_.setConnection(connection);
}

void BlockQuery::close() {
    cursor_.close();
    exec_.close();
    // Closed after every result: the bound connection may have moved to another database (or
    // the database file may have been replaced by a restore) before the next one.
    reading_.close();
}

void BlockQuery::open() {
    close();
    if (!connection_) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    reading_.openLike(*connection_);
    try {
        cursor_.open(reading_, sql_);
    } catch (...) {
        reading_.close();
        throw;
    }
}

void BlockQuery::execSql() {
    close();
    if (!connection_) throw DbError(QStringLiteral("Databáza nie je pripojená."));
    exec_.setSql(sql_);
    exec_.setParams({});
    exec_.execSql();
}
