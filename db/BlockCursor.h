#pragma once
// A result set read in blocks as it is needed, for results too big to fetch whole (the SQL
// browser's grid). One forward-only statement walks the result; the blocks read are kept in a
// bounded cache, least recently used out first. A block behind the statement's position is read
// by running the statement again and skipping forward to it: the skipped rows are stepped over
// without being converted, and the blocks just before it are kept too, so paging backwards
// re-runs the statement only once per few blocks.
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class DbConnection;

class BlockCursor {
public:
    struct Limits {
        int blockRows = 256;  // rows per block
        int maxBlocks = 64;   // blocks kept at most
        int backBlocks = 4;   // blocks read at once when the statement has to run again
    };

    explicit BlockCursor(Limits limits);
    BlockCursor() : BlockCursor(Limits{}) {}
    ~BlockCursor();
    BlockCursor(const BlockCursor&) = delete;
    BlockCursor& operator=(const BlockCursor&) = delete;

    // Runs sql on the connection and reads its first block; throws DbError. The connection must
    // stay open until close().
    void open(DbConnection& connection, const QString& sql);
    // Drops the statement and the cache.
    void close();
    bool active() const { return query_ != nullptr; }

    int columnCount() const { return int(names_.size()); }
    QString columnName(int column) const { return names_.value(column); }

    // Rows known to exist: read at least once.
    int knownRows() const { return knownRows_; }
    // True once the end of the result has been seen.
    bool atEnd() const { return atEnd_; }
    // Reads on past the known rows, a block at a time, until at least the given number of rows
    // has been added (one block at least) or the end is reached; the number of rows added. Only
    // the last blocks read stay cached. Throws DbError.
    int fetchMore(int atLeast = 0);

    // A value of a known row; NULL is a null QVariant. Reads its block when it is not cached;
    // throws DbError. A row the result no longer has (it changed under a re-run) is NULL.
    QVariant value(int row, int column);

    // The cache, for the bounds it promises.
    int cachedBlocks() const { return int(blocks_.size()); }
    int cachedRows() const;
    // How many times the statement has run since open(), the first run included.
    int executions() const { return executions_; }
    const Limits& limits() const { return limits_; }

private:
    struct Block {
        int rows = 0;
        std::vector<QVariant> values;  // rows x columns
        quint64 used = 0;
    };

    void execute();
    // Reads block b into the cache (running the statement again when it has passed it).
    const Block& load(int b);
    // Reads the block at the statement's position; the statement is positioned before it.
    Block& readBlock(int b);
    void evict(int keep);

    Limits limits_;
    DbConnection* connection_ = nullptr;
    QString sql_;
    std::unique_ptr<QSqlQuery> query_;
    QStringList names_;
    int next_ = 0;  // the row the statement yields next
    bool statementDone_ = false;  // this run of the statement has reached its end
    int knownRows_ = 0;
    bool atEnd_ = false;
    int executions_ = 0;
    quint64 clock_ = 0;
    quint64 aheadSince_ = 0;  // while reading ahead: the clock when it began, else 0
    int aheadFrom_ = 0;       // ... and its first block
    std::map<int, Block> blocks_;
};
