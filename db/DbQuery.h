#pragma once
// A query object: one SQL text and, after opening, one result set fetched whole to the client
// before the first row is read, so the record count is exact and the connection is free for the
// next statement at once.
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class DbConnection;
class SpilledRows;
struct sqlite3_stmt;

class DbQuery {
public:
    explicit DbQuery(DbConnection* connection = nullptr);
    ~DbQuery();
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    void setConnection(DbConnection* connection);
    DbConnection* connection() const { return connection_; }

    // Drops the result set (the text and the bound values stay).
    void close();
    void setSql(const QString& sql) { sql_ = sql; }
    const QString& sql() const { return sql_; }
    // Values bound to the '?' placeholders of the text, in order.
    void setParams(const QVariantList& params) { params_ = params; }
    const QVariantList& params() const { return params_; }

    // Runs the text and fetches its whole result; throws DbError.
    void open();
    // Runs the text as a statement without rows; throws DbError.
    void execSql();
    bool active() const { return active_; }
    // Keeps the next results' rows past their first kHeldBytes (in value objects, as usual) as
    // compact bytes, beyond a chunk in a temporary file (SpilledRows): for a long result that must
    // be read whole before its rows are used. The rows read back as they were read. Takes effect
    // at the next run: the rows read now stay readable.
    static constexpr size_t kHeldBytes = 1024 * 1024;
    void setSpilled(bool spilled) { spill_ = spilled; }
    bool spilled() const { return spill_; }
    // Runs the text (no bound values) and hands the first two columns of each row to the sink
    // as integers, NULL as 0, keeping nothing: for a long result that is read once. The sink
    // returns false to stop early. Throws DbError. (DbQueryIntPairs.cpp)
    void forEachIntPair(const std::function<bool(qint64, qint64)>& sink);

    // The result set.
    int recordCount() const { return rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }
    bool eof() const { return !active_ || row_ >= rowCount_; }
    void first() { row_ = 0; }
    void next() {
        if (row_ < rowCount_) ++row_;
    }
    int recNo() const { return row_; }
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int index) const { return names_.value(index); }
    // Whether the column at index has exactly this name (no copy of the name is made).
    bool fieldNamed(int index, const QString& name) const {
        return index >= 0 && index < names_.size() && names_[index] == name;
    }
    // Value of a column of the current row; NULL is a null QVariant. Throws DbError for an
    // unknown column or when there is no current row.
    QVariant field(int index) const;
    // Whether the current row's text in the column was not valid UTF-8 (embedded engine; the
    // value then holds U+FFFD in place of the bad bytes).
    bool invalidText(int index) const;
    QVariant field(const QString& name) const;
    int fieldIndex(const QString& name) const;  // -1 when missing; case-insensitive
    // Moves to the first row whose column equals the value; false (position kept) when none.
    bool locate(const QString& column, const QVariant& value);

    // Called by the connection.
    void releaseStatement();
    void connectionGone();

private:
    QSqlQuery& prepared(const QString& text);
    void run(bool withRows);
    void runEmbedded(bool withRows);
    // Counts the row just held (its n values at the end of values_).
    void held(int n);
    // The current row's value in the spilled rows, decoded once per row.
    const QVariant& spilledValue(int index, bool* invalid) const;
    void parkStatement();  // hands the embedded statement to the connection's cache

    DbConnection* connection_ = nullptr;
    QString sql_;
    QVariantList params_;
    std::unique_ptr<QSqlQuery> query_;  // kept prepared for the next run of the same text
    sqlite3_stmt* stmt_ = nullptr;      // the same, on the embedded engine
    QString preparedSql_;
    size_t preparedHash_ = 0;           // preparedSql_'s hash in the connection's cache
    bool active_ = false;
    QStringList names_;
    std::vector<QVariant> values_;  // rowCount_ rows of names_.size() values
    std::vector<size_t> invalidText_;  // places in values_ of texts that were not valid UTF-8, ascending
    int rowCount_ = 0;
    int row_ = 0;
    bool spill_ = false;
    // The rows after the first heldRows_, when the result is spilled.
    std::unique_ptr<SpilledRows> spilled_;
    int heldRows_ = 0;
    size_t heldBytes_ = 0;  // about what the held rows take
    bool spilledRow(int row) const { return spilled_ && row >= heldRows_; }
    struct Decoded {
        QVariant value;
        int row = -1;  // the row it was decoded from
        bool invalid = false;  // from text that was not UTF-8
    };
    mutable std::vector<Decoded> decoded_;  // the current row's spilled values read so far
};
