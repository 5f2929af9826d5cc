#pragma once
// The prepared statements of one embedded connection that no query object holds at the moment,
// kept by their text: a text that comes again (the highest identifier of a table, asked before
// every row a writer adds, between statements of other texts) runs without being parsed anew.
// Parsing is most of what a small statement costs. The least recently parked goes first when the
// cache is full. Every statement kept is reset: it holds no lock and no row.
#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3_stmt;

class StatementCache {
public:
    explicit StatementCache(int capacity = 32) : capacity_(size_t(capacity)) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement kept for the text, handed over (no longer in the cache); null when none.
    sqlite3_stmt* take(const QString& sql) { return take(sql, hashOf(sql)); }
    // The same with the text's hashOf() worked out by the caller, who parks it again with it.
    sqlite3_stmt* take(const QString& sql, size_t hash);
    // Keeps a reset statement of the text; the least recently parked one is finalized when the
    // cache is full.
    void park(const QString& sql, sqlite3_stmt* statement) { park(sql, hashOf(sql), statement); }
    void park(const QString& sql, size_t hash, sqlite3_stmt* statement);
    static size_t hashOf(const QString& sql);
    // Finalizes every statement kept: before the connection closes.
    void clear();
    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        size_t hash;
        QString sql;
        sqlite3_stmt* statement;
        uint64_t parked;
    };
    size_t capacity_;
    uint64_t clock_ = 0;
    std::vector<Entry> entries_;
};
