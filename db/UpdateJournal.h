#pragma once
// The values an operation's UPDATEs overwrite on an embedded database, kept so that they can be
// put back after that operation's transaction has committed: a second database's commit that
// fails afterwards would otherwise leave this one pointing at work that never became durable.
// Only identifiers are kept: the rowid and the column's value, read for the whole column by one
// statement when the column is first watched (before its first UPDATE), so that nothing is sent
// per UPDATE; restore() puts back the values of the rows that differ now. For columns of
// integers (identifiers), as the write-backs of the imports are. The pairs are kept as
// differences from the row before (a few bytes a row), since a column is kept whole.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class DbConnection;

class UpdateJournal {
public:
    // Active on an embedded connection only; elsewhere every call does nothing.
    explicit UpdateJournal(DbConnection& connection);
    ~UpdateJournal();
    UpdateJournal(const UpdateJournal&) = delete;
    UpdateJournal& operator=(const UpdateJournal&) = delete;

    bool active() const { return active_; }
    // Keeps the values table.column holds now. Call it inside the transaction, before the first
    // UPDATE of the column; throws DbError.
    void watch(const QString& table, const QString& column);
    // Writes the kept values back in one transaction of their own; false when it failed (the
    // database is then as the committed transaction left it).
    bool restore();

private:
    struct Column {
        QString table, column;
        QByteArray values;  // per row: the rowid's and the value's differences, and whether NULL
        size_t rows = 0;
    };

    DbConnection& connection_;
    bool active_ = false;
    std::vector<Column> watched_;
};
