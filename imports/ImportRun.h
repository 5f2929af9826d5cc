#pragma once
// One run of an import: the progress window for as long as the run lives, the counters read at
// its start and advanced by every node it writes, and the steps every import shares (opening
// PREVODY, the opening query, the ways of setting up the counters, the conversion questions, the
// source query, the writes and the write-backs). Nothing survives the run but what it wrote.
//
// Identifiers come from the counters alone: a node takes the identifier counter plus 1, a value
// row its value-table counter plus 1, so an item and its subtree occupy one run of consecutive
// identifiers and nothing is looked up per row that the counters already give.
#include "base/Outcome.h"
#include "db/OperationScope.h"
#include "imports/IdentifierCheck.h"
#include "imports/OpeningQuery.h"
#include "imports/ReferenceKinds.h"
#include "store/StoreTypes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/DbError.h"

class Databases;
class DbQuery;
class UpdateJournal;
struct Store;

// A source row that cannot be imported as it stands (a number out of range, text in a numeric
// column, bytes that are not UTF-8, a text longer than its column): its text is the refusal,
// naming the table, the row and the column. ImportRun::failed() turns it into the run's message.
class RowRefusal : public DbError {
public:
    using DbError::DbError;
};

// A run ends whole: everything it writes goes into one operation scope on the BKD connection
// and, for the write-backs, one on PREVODY. finish() first proves that the BKD's transaction can
// still commit, then commits PREVODY, then the BKD; should the BKD's commit fail after all, the
// old values of the write-backs (kept by rowid on the embedded engine) are put back into
// PREVODY. A run that returns without finish() (a refused row, a failed write, an exception)
// leaves both as they were.
class ImportRun {
public:
    // Tests only: called by finish() right before and right after PREVODY's commit, to fail the
    // BKD's commit or replace its file at those two points.
    enum class CommitPoint { BeforePrevody, AfterPrevody };
    using CommitHook = std::function<void(CommitPoint)>;
    static void setCommitHook(CommitHook hook);

    static constexpr int32_t kMinValueType = 40;
    static constexpr int32_t kMinParamType = 148;
    static constexpr int32_t kTableStep = 100000000;

    // Shows the progress window with the caption "Importy" and the text. The outcome, when
    // given, is cleared now and filled as the run goes.
    ImportRun(Databases& db, Store& store, const QString& progressText, Outcome* outcome = nullptr);
    // Hides the progress window, whatever the run came to.
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // Asks every run of the process to stop at its next node or commit, rolling back (an
    // interrupt from the terminal). Safe in a signal handler.
    static void requestStop() noexcept;
    static bool stopRequested() noexcept;

    // Opens PREVODY (once per session; on failure the message has been shown) and begins the
    // run's operation on both databases.
    bool openImp();
    // Begins the operation on the BKD and, when PREVODY is open, on PREVODY; false (nothing
    // written) when a transaction cannot begin. openImp() calls it.
    bool begin();
    // Commits PREVODY, then the BKD: true when both held. Every import ends with it.
    bool finish();

    // Checks, before the first write, that identifiers of the open source result name nodes as
    // the rules ask. The key column names the row in the message (empty: the row's number in
    // the source's order). A value that fails refuses the run with its sentence.
    // writes, when given, tells for the current source row whether the import writes it: a row
    // the import skips is not checked.
    using RowFilter = std::function<bool()>;
    bool checkSource(const QString& sourceTable, const QString& keyColumn, const std::vector<idcheck::Rule>& rules,
                     const RowFilter& writes = {});
    // The columns of the reference-kind table as the source holds them (0: no reference).
    bool checkReferences(const QString& sourceTable, const QString& keyColumn, const QStringList& columns,
                         const RowFilter& writes = {});
    // The same for a converted column: sql runs on PREVODY and gives, in the source's order, the
    // column's raw value V, the identifier M it converts to and optionally the row's key K (or,
    // for a table without a key, columns K_<name> that name the row as "name=value, …"). A
    // non-zero V must convert to an existing node; run it before the source query.
    bool checkConversion(const QString& sourceTable, const QString& column, const QString& sql,
                         const idcheck::Rule& rule = {});
    // Refuses the run with a sentence of its own.
    void refuse(const QString& sentence);
    // Rows the import's rules left out, for the success message.
    void skip(int rows = 1);
    // Rows that went into what an earlier row of the run wrote, for the success message.
    void merge(int rows) { outcome_->merged += rows; }
    // Keeps the database's text as the reason the run failed; false, for `return run.failed(e)`.
    bool failed(const DbError& e);

    // The progress window's text with the rows done out of the total, at most every 200 ms; the
    // writers call it for the source row being written.
    void progress(int done, int total);

    // Runs the opening query on slot 13: it must give one row per piece, the highest value type
    // at least 40, the highest parameter type at least 148 and a checked anchor that names a
    // node. The value-table rows become their counters, an identifier row the identifier counter.
    bool open(const OpeningQuery& query);

    // Continue under the anchor, with order: the highest identifier of the anchor's table and
    // the highest order among the anchor's children that meet typeCondition (e.g.
    // "(a.ID_TYP_PARAM = 16)").
    bool continueWithOrder(const QString& typeCondition);
    // Continue under the anchor, without order: the highest identifier of the anchor's table.
    bool continueWithoutOrder();

    // How an owner group starts its order counter.
    enum class OrderReset { Zero, Lookup };
    // Called for every source row with the row's owner: on the first row and whenever the owner
    // changes, switches to the owner's table (reading its highest identifier when the table
    // changes) and resets the order counter. itemType is the ordered items' type for Lookup.
    bool ownerGroup(int32_t owner, OrderReset reset = OrderReset::Zero, const QString& itemType = QString());

    // A conversion question with the import's title; true for Yes.
    bool ask(const QString& question, const QString& title);

    // Runs the source query on slot 61; the rows are then read through source(). The table after
    // the query's first "from" is the source table that refusals name; its primary key in
    // PREVODY's schema names the row.
    bool openSource(const QString& sql, const QVariantList& params = {});
    // "Tabuľka X, riadok K" for the current source row: K is the key's value (several key columns:
    // "K1 = v1, K2 = v2"); for a table without a key every column of the row ("C1=v1, C2=v2");
    // for a result that leaves out its table's key, the row's number in the source's order.
    QString rowName() const;
    // The refusal for a database error that names a table the source lacks; empty for another.
    static QString missingTable(const QString& error);
    DbQuery& source();
    // Fields of the current source row: numbers with NULL as 0, texts trimmed with NULL empty.
    // An unknown column throws DbError, which ends the run; a value that is no number, is out of
    // range or is not valid UTF-8 throws RowRefusal naming the row and the column. A
    // decimal is read in single precision and handed on as the shortest decimal of that value.
    int32_t integer(const QString& column) const;
    int64_t integer64(const QString& column) const;
    double real(const QString& column) const;
    // A decimal read in double precision and rounded to the scale of the column it goes into.
    double decimal(const QString& column, int decimals) const;
    QString text(const QString& column) const;

    // "UPDATE table SET column=value WHERE where" into PREVODY on ADOQuery62, right after the
    // node it names was written. The old values are kept for finish().
    bool writeBack(const QString& table, const QString& column, int32_t value, const QString& where,
                   const QVariantList& params = {});

    // Writers: a node in the table in use under owner, with the next identifier and, where it
    // has one, the next value row of its table. object > 0 anchors the object to the node.
    // id receives the new node's identifier.
    bool node(int32_t owner, int32_t type, int32_t hodn, int object = 0, int32_t* id = nullptr);
    bool label(int32_t owner, int32_t type, const QString& hodn, int object = 0, int32_t* id = nullptr);
    bool number(int32_t owner, int32_t type, double hodn, int object = 0, int32_t* id = nullptr);  // HODN_002
    bool price(int32_t owner, int32_t type, double hodn, int object = 0, int32_t* id = nullptr);   // HODN_004
    // An ordered label with the order counter as seed (0: after the owner's existing children
    // of the type); the order written becomes the order counter.
    bool ordered(int32_t owner, int32_t type, const QString& hodn1, int object = 0, int32_t* id = nullptr,
                 int32_t* idHodn = nullptr);
    bool hodn011(int32_t owner, int32_t type, int32_t h1, int32_t h2, int object = 0, int32_t* id = nullptr);
    bool hodn012(int32_t owner, int32_t type, double h1, double h2, int object = 0, int32_t* id = nullptr);
    bool hodn020(int32_t owner, int32_t type, double h1, double h2, double h3, int object = 0,
                 int32_t* id = nullptr);
    bool hodn021(int32_t owner, int32_t type, int32_t h1, int32_t h2, int32_t h3, int object = 0,
                 int32_t* id = nullptr);
    bool hodn030(int32_t owner, int32_t type, int32_t h1, int32_t h2, int32_t h3, int32_t h4, int object = 0,
                 int32_t* id = nullptr);
    bool raster(int32_t owner, int32_t type, double sirkaOd, double sirkaDo, double vyskaOd, double vyskaDo,
                int object = 0, int32_t* id = nullptr);  // HODN_031
    bool hodn032(int32_t owner, int32_t type, int32_t h1, int32_t h2, double h3, double h4, int object = 0,
                 int32_t* id = nullptr);
    bool card(int32_t owner, int64_t karta, const QString& materC, const QString& nazov, double jednCena,
              const QString& mJ, uint16_t dodavatel, uint16_t artSkup, int object = 0, int32_t* id = nullptr,
              int32_t type = 53);

    // The running state.
    void useTable(const QString& table, int32_t lastId);  // table in use and identifier counter
    void setCounter(const QString& valueTable, int32_t last) { hodn_[valueTable] = last; }
    int32_t counter(const QString& valueTable) const { return hodn_.value(valueTable); }
    const QString& table() const { return table_; }
    int32_t lastId() const { return id_; }
    int32_t order = 0;          // order number of the last ordered item of the current group
    int32_t anchor() const { return anchor_; }
    int32_t owner() const { return owner_; }

    const AktTabulkyT& tables() const;
    Databases& db() { return db_; }
    Store& store() { return store_; }

    // Runs sql on slot 13 and reads its "MAX" column by "ID", which must number the rows 1 to
    // count; NULL reads as 0. False when the query fails or gives other rows.
    bool maxima(const QString& sql, int count, std::vector<int32_t>& out);

private:
    bool highestId(const QString& table);
    // Why the BKD's transaction cannot commit, as a sentence.
    QString bkdLost(const QString& name) const;
    bool refuseUnknown(const QString& sourceTable, const std::vector<idcheck::Seen>& seen);
    void tick();
    // Refuses the run when a text is longer than its column (counted in UTF-16 code units).
    bool fits(const QString& valueTable, const QString& column, const QString& text);
    int columnLength(const QString& valueTable, const QString& column);
    [[noreturn]] void refuseRow(const QString& what) const;
    // A field of the current source row.
    QVariant value(const QString& column) const;
    QVariant checked(const DbQuery& q, int index) const;  // refuses text that was not UTF-8
    template <typename F>
    auto converted(const QString& column, F convert) const;  // refuses a value that does not convert
    // The next node of the table in use; false when the counter has left the table's range.
    // False also, with the run refused, once a stop was requested.
    bool next(int32_t type, int32_t owner, int object, const QString& valueTable, NodeSpec& node);
    bool stopped();
    const QString& typeText(int32_t type);  // the type's decimal text, made once per run
    // Refuses the run: no BKD has been opened (mode 21 before any node of a BKD was chosen).
    bool refuseWithoutBkd();
    void wrote(const NodeSpec& node, int32_t* id);

    Databases& db_;
    Store& store_;
    QHash<QString, int32_t> hodn_;
    int32_t* pending_ = nullptr;  // the counter of the node next() gave, for wrote()
    std::vector<std::pair<int32_t, QString>> typeTexts_;
    QString table_;
    int tableNumber_ = -1;  // the number in table_'s name; -1 for a name of another form
    int32_t id_ = 0;
    int32_t anchor_ = 0;
    int32_t owner_ = 0;
    QString progressText_;
    Outcome* outcome_;
    Outcome ownOutcome_;
    std::unique_ptr<OperationScope> prevody_, bkd_;
    std::unique_ptr<UpdateJournal> journal_;  // PREVODY's write-backs, embedded and outermost only
    bool began_ = false, finished_ = false;
    int64_t written_ = 0;  // nodes written
    QElapsedTimer shown_;
    bool sourceOpen_ = false;
    QString sourceTable_;    // the source query's table, for refusals
    QStringList sourceKey_;  // its primary key in PREVODY
    mutable std::vector<std::pair<const void*, int>> columns_;  // a column name's text -> its place in the source
    struct ColumnLength {
        QString table, column;
        int length;
    };
    std::vector<ColumnLength> lengths_;  // the lengths fits() has looked up
};
