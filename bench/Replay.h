#pragma once
// The floor of the benchmarks that set the module's statements against SQLite alone: what a
// connection recorded, sent again straight through SQLite's C API.
#include "db/DbConnection.h"

#include <QList>
#include <QVariant>
#include <cstdint>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// The floor's prepared statements, kept by their text as the module's embedded connection keeps
// them (up to 32, the least recently used finalized first): a text that comes again is not
// parsed again on either side.
class KeptStatements {
public:
    explicit KeptStatements(sqlite3* db) : db_(db) {}
    ~KeptStatements();
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;
    // The statement for the text, reset and without bindings; prepared when none is kept. A text
    // that cannot be prepared ends the program with SQLite's message.
    sqlite3_stmt* statement(const QByteArray& sql);

private:
    struct Entry {
        QByteArray sql;
        sqlite3_stmt* statement;
        uint64_t used;
    };
    sqlite3* db_;
    uint64_t clock_ = 0;
    std::vector<Entry> entries_;
};

// Binds a recorded value to parameter i (1-based): NULL, a whole number, a double, else text.
void bind(sqlite3_stmt* st, int i, const QVariant& v);
// Ends the program with SQLite's message for the step that failed.
[[noreturn]] void fail(sqlite3* db, const char* what);

// Sends one statement with its bound values on db, through the kept statements, reading every
// value of every row into sink (text by its length); a failed step ends the program.
void send(sqlite3* db, KeptStatements& kept, const SentStatement& s, int64_t& sink);

// The statements of two connections in the order they were sent (SentStatement::order), each on
// its own database inside one transaction per database, as an operation on two databases sends
// them; the second database (b) commits first, then the first (a).
void replayInterleaved(sqlite3* a, const QList<SentStatement>& sentA, sqlite3* b, const QList<SentStatement>& sentB,
                       int64_t& sink);

}  // namespace bench
