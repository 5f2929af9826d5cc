/*
 * Hands idle prepared statements over by their text and takes them back; the hash is compared
 * before the text, and a counter, not a clock, tells which entry has waited longest.
 */
#include "db/StatementCache.h"

#include <QHash>
#include <sqlite3.h>

#include <algorithm>

size_t StatementCache::hashOf(const QString& sql) { return qHash(sql); }

sqlite3_stmt* StatementCache::take(const QString& sql, size_t hash) {
    if (entries_.empty()) return nullptr;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].hash != hash || entries_[i].sql != sql) continue;
        sqlite3_stmt* st = entries_[i].statement;
        // The last entry fills the gap, so nothing is shifted. The vector's order therefore says
        // nothing about age, which is why park() searches for the smallest counter.
        entries_[i] = std::move(entries_.back());
        entries_.pop_back();
        return st;
    }
    return nullptr;
}

void StatementCache::park(const QString& sql, size_t hash, sqlite3_stmt* statement) {
    if (!statement) return;
    if (capacity_ == 0) return void(sqlite3_finalize(statement));
    if (entries_.size() >= capacity_) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.parked < b.parked; });
        sqlite3_finalize(oldest->statement);
        *oldest = Entry{hash, sql, statement, ++clock_};
        return;
    }
    entries_.push_back(Entry{hash, sql, statement, ++clock_});
}

void StatementCache::clear() {
    for (const Entry& e : entries_) sqlite3_finalize(e.statement);
    entries_.clear();
}
