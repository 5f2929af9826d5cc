#include "db/BlockCursor.h"

#include "db/DbConnection.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

namespace {

DbError failure(const QSqlQuery& q, const char* fallback) {
    return DbError::fromQuery(q, QString::fromUtf8(fallback));
}

}  // namespace

BlockCursor::BlockCursor(Limits limits) : limits_(limits) {
    limits_.blockRows = std::max(1, limits_.blockRows);
    limits_.backBlocks = std::max(1, limits_.backBlocks);
    limits_.maxBlocks = std::max(limits_.maxBlocks, limits_.backBlocks + 1);
}

BlockCursor::~BlockCursor() { close(); }

void BlockCursor::close() {
    query_.reset();
    blocks_.clear();
    names_.clear();
    connection_ = nullptr;
    sql_.clear();
    next_ = 0;
    statementDone_ = false;
    knownRows_ = 0;
    atEnd_ = false;
    executions_ = 0;
}

void BlockCursor::open(DbConnection& connection, const QString& sql) {
    close();
    connection_ = &connection;
    sql_ = sql;
    try {
        execute();
        const QSqlRecord rec = query_->record();
        for (int i = 0; i < rec.count(); ++i) names_ << rec.fieldName(i);
        // A statement that produced no result set (SELECT ... INTO) shows no rows.
        if (names_.isEmpty()) atEnd_ = true;
        else fetchMore();
    } catch (...) {
        close();
        throw;
    }
}

void BlockCursor::execute() {
    query_.reset();
    if (!connection_ || !connection_->connected())
        throw DbError(QStringLiteral("Databáza nie je pripojená."));
    connection_->noteStatement(sql_, {});
    ++executions_;
    auto q = std::make_unique<QSqlQuery>(connection_->database());
    q->setForwardOnly(true);
    // Decimals as the server's exact text rather than rounded doubles.
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(sql_)) throw failure(*q, "Príkaz sa nedá pripraviť.");
    connection_->applyCommandTimeout(*q);
    if (!q->exec()) throw failure(*q, "Príkaz zlyhal.");
    query_ = std::move(q);
    next_ = 0;
    statementDone_ = !query_->isSelect();
}

int BlockCursor::fetchMore(int atLeast) {
    int added = 0;
    // The blocks in use before (those on screen) stay cached while a long step reads past them.
    aheadSince_ = clock_ + 1;
    aheadFrom_ = knownRows_ / limits_.blockRows;
    struct Reset {
        quint64& since;
        ~Reset() { since = 0; }
    } reset{aheadSince_};
    do {
        if (!query_ || atEnd_) break;
        const int rows = load(knownRows_ / limits_.blockRows).rows;
        knownRows_ += rows;
        added += rows;
        if (rows < limits_.blockRows) atEnd_ = true;
    } while (added < atLeast);
    return added;
}

QVariant BlockCursor::value(int row, int column) {
    if (!query_ || row < 0 || row >= knownRows_ || column < 0 || column >= columnCount())
        return QVariant();
    const int b = row / limits_.blockRows;
    const Block& block = load(b);
    const int r = row - b * limits_.blockRows;
    if (r >= block.rows) return QVariant();
    return block.values[size_t(r) * size_t(columnCount()) + size_t(column)];
}

int BlockCursor::cachedRows() const {
    int n = 0;
    for (const auto& [b, block] : blocks_) n += block.rows;
    return n;
}

const BlockCursor::Block& BlockCursor::load(int b) {
    auto it = blocks_.find(b);
    if (it != blocks_.end()) {
        it->second.used = ++clock_;
        return it->second;
    }
    if (next_ > b * limits_.blockRows) {
        // The statement has passed the block: run it again, and keep the blocks just before the
        // one asked for, since paging usually goes on in the same direction.
        execute();
        for (int k = std::max(0, b - limits_.backBlocks + 1); k < b; ++k)
            if (!blocks_.count(k)) readBlock(k);
    }
    Block& block = readBlock(b);
    evict(b);
    return block;
}

BlockCursor::Block& BlockCursor::readBlock(int b) {
    const int start = b * limits_.blockRows;
    const int columns = columnCount();
    Block block;
    block.values.reserve(size_t(limits_.blockRows) * size_t(columns));
    int r = 0;
    for (; r < limits_.blockRows && !statementDone_; ++r) {
        const int row = start + r;
        // Rows before the block are stepped over without reading their values.
        const bool ok = row == next_ ? query_->next() : query_->seek(row);
        if (!ok) {
            if (query_->lastError().isValid()) throw failure(*query_, "Čítanie riadkov zlyhalo.");
            // The result ends before this row; rows before it are read by running again.
            statementDone_ = true;
            next_ = row;
            break;
        }
        for (int c = 0; c < columns; ++c) block.values.push_back(query_->value(c));
        next_ = row + 1;
    }
    block.rows = r;
    block.used = ++clock_;
    Block& stored = blocks_[b];
    stored = std::move(block);
    return stored;
}

void BlockCursor::evict(int keep) {
    while (int(blocks_.size()) > limits_.maxBlocks) {
        // Reading ahead, the blocks read ahead give way to each other once they fill half the
        // cache, all but the first two (the view shows the rows just after the old end);
        // otherwise the least recently used block goes.
        int ahead = 0;
        if (aheadSince_)
            for (const auto& [b, block] : blocks_) ahead += block.used >= aheadSince_;
        const quint64 floor = ahead > limits_.maxBlocks / 2 ? aheadSince_ : 0;
        auto oldest = blocks_.end();
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
            if (it->first != keep && it->second.used >= floor && (!floor || it->first >= aheadFrom_ + 2) &&
                (oldest == blocks_.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == blocks_.end()) return;
        blocks_.erase(oldest);
    }
}
