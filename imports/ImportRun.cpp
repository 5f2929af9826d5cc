#include "imports/ImportRun.h"

#include <atomic>

#include "db/Databases.h"
#include "db/DbError.h"
#include "base/Interaction.h"
#include "db/Konverzie.h"
#include "db/SidecarLock.h"
#include "db/UpdateJournal.h"
#include "store/StoreSql.h"
#include "store/Store.h"
#include "store/TableRules.h"
#include "store/schema/Schema.h"

#include <QRegularExpression>
#include <algorithm>

#include <QSet>
#include <atomic>
#include <QStringList>
#include <map>

using storesql::num;

namespace {
const QString kHodn002 = QStringLiteral("HODN_002");
const QString kHodn004 = QStringLiteral("HODN_004");
const QString kHodn011 = QStringLiteral("HODN_011");
const QString kHodn012 = QStringLiteral("HODN_012");
const QString kHodn020 = QStringLiteral("HODN_020");
const QString kHodn021 = QStringLiteral("HODN_021");
const QString kHodn030 = QStringLiteral("HODN_030");
const QString kHodn031 = QStringLiteral("HODN_031");
const QString kHodn032 = QStringLiteral("HODN_032");
ImportRun::CommitHook g_commitHook;
}  // namespace

void ImportRun::setCommitHook(CommitHook hook) { g_commitHook = std::move(hook); }

ImportRun::ImportRun(Databases& db, Store& store, const QString& progressText, Outcome* outcome)
    : db_(db), store_(store), progressText_(progressText), outcome_(outcome ? outcome : &ownOutcome_) {
    *outcome_ = Outcome();
    db_.clearLastError();
    // The source and the conversion checks read PREVODY's tables whole: their rows are kept
    // compact, and beyond a chunk on disk, so that a run's memory does not grow with its source.
    db_.ADOQuery61.setSpilled(true);
    // So do the pages of both databases: read without the memory map, held in a bounded cache.
    db_.ADOConnection1.holdMemoryBound(true);
    db_.ADOConnection6.holdMemoryBound(true);
    db_.ui().progressShow(QStringLiteral("Importy"), progressText);
    shown_.start();
}

ImportRun::~ImportRun() {
    // Unfinished scopes roll back here: the BKD first, as the commit order is the reverse.
    bkd_.reset();
    prevody_.reset();
    journal_.reset();
    db_.ADOQuery61.setSpilled(false);
    db_.ADOConnection1.holdMemoryBound(false);
    db_.ADOConnection6.holdMemoryBound(false);
    // A run that failed for the server's reason (a lost link, a deadlock, an identifier another
    // writer took) says so instead of only "Nič nebolo importované.".
    if (began_ && !finished_) {
        for (const DbConnection* c : {&db_.ADOConnection1, &db_.ADOConnection6})
            if (!c->scopeFailure().isEmpty()) {
                refuse(c->scopeFailure() + QStringLiteral(" Nič nebolo importované."));
                break;
            }
    }
    db_.ui().progressHide();
}

bool ImportRun::refuseWithoutBkd() {
    refuse(QStringLiteral("Nie je otvorená žiadna databáza BKD: v základnom zobrazení vyberte uzol pod jazykom "
                          "databázy, prejdite na panel funkcií (Ctrl+Shift+F3) a spustite import znova (v príkazovom "
                          "riadku voľba --bkd). Nič nebolo importované."));
    return false;
}

bool ImportRun::begin() {
    if (bkd_) return true;
    if (db_.AktBKD.name.isEmpty()) return refuseWithoutBkd();
    try {
        if (db_.ImpOtvorena && db_.ADOConnection6.connected()) {
            prevody_ = std::make_unique<OperationScope>(db_.ADOConnection6);
            // Inside an outer operation PREVODY commits with it, not here: nothing to put back.
            if (prevody_->outermost()) journal_ = std::make_unique<UpdateJournal>(db_.ADOConnection6);
        }
        bkd_ = std::make_unique<OperationScope>(db_.ADOConnection1);
        began_ = true;
        return true;
    } catch (const DbError& e) {
        prevody_.reset();
        // On SQL Server: the write lock another administrator holds, a lost link; the sentence
        // says it, and no reason follows it a second time.
        if (db_.ADOConnection1.engine() == Engine::SqlServer) {
            refuse(e.text() + QStringLiteral(" Nič nebolo importované."));
            return false;
        }
        return failed(e);
    }
}

namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void ImportRun::requestStop() noexcept { g_stop.store(true); }
bool ImportRun::stopRequested() noexcept { return g_stop.load(); }

bool ImportRun::stopped() {
    if (!stopRequested()) return false;
    refuse(QStringLiteral("Import bol prerušený (Ctrl+C). Nič nebolo importované."));
    return true;
}

bool ImportRun::finish() {
    if (!bkd_ || stopped()) return false;
    DbConnection& bkd = db_.ADOConnection1;
    const QString name = db_.AktBKD.name;
    // PREVODY must never hold write-backs naming nodes the BKD did not keep: right before its
    // commit the BKD's transaction must still be able to commit (its file the one opened, the
    // transaction open in the engine).
    if (g_commitHook) g_commitHook(CommitPoint::BeforePrevody);
    if (prevody_ && bkd_->outermost() && !bkd.canCommit()) {
        refuse(bkdLost(name) + QStringLiteral(" Nič nebolo importované."));
        return false;  // both roll back with the run
    }
    const bool prevody = !prevody_ || prevody_->commit();
    if (!prevody) return false;  // the BKD rolls back with the run
    const bool prevodyDurable = prevody_ && prevody_->outermost();
    if (g_commitHook) g_commitHook(CommitPoint::AfterPrevody);
    const bool canCommit = bkd_->outermost() ? bkd.canCommit() : true;
    const QString lost = canCommit ? QString() : bkdLost(name);
    finished_ = canCommit && bkd_->commit();
    if (finished_ && written_ == 0 && outcome_->skipped > 0) outcome_->allSkipped = true;
    if (finished_ || !prevodyDurable) return finished_;
    // The BKD failed after PREVODY committed: its write-backs go back to their old values.
    const QString failed = lost.isEmpty() ? QStringLiteral("Zmeny v databáze ") + name +
                                                QStringLiteral(" sa nepodarilo potvrdiť.")
                                          : lost;
    if (journal_ && journal_->active()) {
        if (journal_->restore())
            refuse(failed + QStringLiteral(" Zápisy do PREVODY boli vrátené. Nič nebolo importované."));
        else
            refuse(failed + QStringLiteral(" Zápisy do PREVODY sa nepodarilo vrátiť: ich stĺpce teraz menujú uzly, "
                                           "ktoré v databáze ") +
                   name + QStringLiteral(" nie sú; spustite import znova."));
    } else {
        refuse(failed + QStringLiteral(" Zápisy do PREVODY zostali: ich stĺpce teraz menujú uzly, ktoré v databáze ") +
               name + QStringLiteral(" nie sú; spustite import znova."));
    }
    return false;
}

QString ImportRun::bkdLost(const QString& name) const {
    const DbConnection& bkd = db_.ADOConnection1;
    if (bkd.engine() == Engine::Embedded && !bkd.databaseFile().isEmpty() &&
        !(FileIdentity::of(bkd.databaseFile()) == bkd.openedIdentity()))
        return QStringLiteral("Súbor databázy bol odstránený alebo nahradený: ") + name + QStringLiteral(".");
    return QStringLiteral("Transakcia databázy ") + name + QStringLiteral(" sa predčasne skončila.");
}

void ImportRun::refuse(const QString& sentence) {
    if (outcome_->message.isEmpty()) outcome_->message = sentence;
}

bool ImportRun::failed(const DbError& e) {
    if (dynamic_cast<const RowRefusal*>(&e)) {
        refuse(e.text());
        return false;
    }
    const QString missing = missingTable(e.text());
    if (!missing.isEmpty()) {
        db_.noteError(e);
        refuse(missing);
        return false;
    }
    db_.noteError(e);
    outcome_->because(e.text());
    return false;
}

void ImportRun::skip(int rows) { outcome_->skipped += rows; }

void ImportRun::progress(int done, int total) {
    // A call that comes too early is dropped, not queued, and the timer restarts only when a text
    // is shown.
    if (shown_.elapsed() < 200) return;
    shown_.restart();
    db_.ui().progressText(progressText_ + QStringLiteral(" (") + QString::number(done) + QStringLiteral(" z ") +
                          QString::number(total) + QStringLiteral(")"));
}

void ImportRun::tick() {
    // The clock is read every 32nd node only: a node takes microseconds, the window changes at
    // most every 200 ms.
    if (sourceOpen_ && written_ % 32 == 0) progress(db_.ADOQuery61.recNo(), db_.ADOQuery61.recordCount());
}

bool ImportRun::refuseUnknown(const QString& sourceTable, const std::vector<idcheck::Seen>& seen) {
    try {
        // The nodes of the objects the kinds name as owners, as OBJEKTY holds them now: of every
        // kind, so that a refusal can say which kind a wrong value names.
        QHash<int, int32_t> anchors;
        QSet<int> objects;
        if (std::any_of(seen.begin(), seen.end(), [](const idcheck::Seen& s) { return s.rule && s.rule->kind; }))
            for (const refkinds::Kind* k : refkinds::kinds())
                if (k->ownerObject != 0) objects.insert(k->ownerObject);
        if (!objects.isEmpty()) {
            QStringList numbers;
            for (int o : std::as_const(objects)) numbers << QString::number(o);
            if (db_.Query(13, QStringLiteral("select ID_PARAM, PARAM from OBJEKTY WHERE ID_PARAM in (") +
                                  numbers.join(',') + QStringLiteral(")"))) {
                DbQuery& q = db_.ADOQuery13;
                for (q.first(); !q.eof(); q.next()) anchors.insert(Hodn_Int(q.field(0)), Hodn_Int(q.field(1)));
                q.close();
            }
        }
        const auto unknown = idcheck::firstUnknown(
            seen,
            [this](const QString& sql) {
                std::vector<idcheck::Node> rows;
                // A parameter table the BKD does not have holds none of the nodes asked for.
                if (!db_.Query(13, sql)) return rows;
                DbQuery& q = db_.ADOQuery13;
                for (q.first(); !q.eof(); q.next())
                    rows.push_back({Hodn_Int(q.field(0)), Hodn_Int(q.field(1)), Hodn_Int(q.field(2))});
                q.close();
                return rows;
            },
            anchors);
        if (!unknown) return true;
        refuse(idcheck::refusal(sourceTable, *unknown, db_.AktBKD.name, anchors));
        return false;
    } catch (const DbError& e) {
        return failed(e);
    }
}

bool ImportRun::checkReferences(const QString& sourceTable, const QString& keyColumn, const QStringList& columns,
                                const RowFilter& writes) {
    std::vector<idcheck::Rule> rules;
    for (const QString& c : columns) rules.push_back({c, QString(), 0, true, refkinds::of(sourceTable, c)});
    return checkSource(sourceTable, keyColumn, rules, writes);
}

bool ImportRun::checkSource(const QString& sourceTable, const QString& keyColumn,
                            const std::vector<idcheck::Rule>& given, const RowFilter& writes) {
    std::vector<idcheck::Rule> rules = given;
    for (idcheck::Rule& r : rules)
        if (!r.kind) r.kind = refkinds::of(sourceTable, r.column);
    std::vector<idcheck::Seen> seen;
    try {
        DbQuery& q = source();
        // A value gets the same verdict wherever it stands: its first row is the one to name.
        std::vector<QSet<int64_t>> known(rules.size());
        for (q.first(); !q.eof(); q.next()) {
            if (writes && !writes()) continue;
            QString key;
            for (size_t k = 0; k < rules.size(); ++k) {
                const idcheck::Rule& r = rules[k];
                const int64_t v = integer64(r.column);
                if (known[k].contains(v)) continue;
                known[k].insert(v);
                if (key.isNull()) key = keyColumn.isEmpty() ? QString::number(q.recNo() + 1) : text(keyColumn);
                const int32_t id = v < INT32_MIN || v > INT32_MAX ? 0 : int32_t(v);
                seen.push_back({key, r.column, QString::number(v), id, &r});
            }
        }
        q.first();
    } catch (const DbError& e) {
        return failed(e);
    }
    return refuseUnknown(sourceTable, seen);
}

bool ImportRun::checkConversion(const QString& sourceTable, const QString& column, const QString& sql,
                                const idcheck::Rule& rule) {
    idcheck::Rule r = rule;
    r.column = column;
    r.zeroIsNone = true;
    if (!r.kind) r.kind = refkinds::of(sourceTable, column);
    std::vector<idcheck::Seen> seen;
    try {
        if (!db_.Query(61, sql)) return false;
        DbQuery& q = db_.ADOQuery61;
        const bool keyed = q.fieldIndex(QStringLiteral("K")) >= 0;
        // A table without a key: its row is named by the columns given as K_<column>.
        std::vector<std::pair<int, QString>> keyColumns;
        for (int i = 0; i < q.fieldCount(); ++i)
            if (q.fieldName(i).startsWith(QLatin1String("K_"))) keyColumns.emplace_back(i, q.fieldName(i).mid(2));
        QSet<int64_t> known;  // a value converts alike in every row: its first row is the one to name
        for (q.first(); !q.eof(); q.next()) {
            const int64_t raw = Hodn_Int64(q.field(QStringLiteral("V")));
            if (raw == 0 || known.contains(raw)) continue;
            known.insert(raw);
            const int64_t m = Hodn_Int64(q.field(QStringLiteral("M")));
            if (m == 0 && r.unconvertedIsNone) continue;
            QString key = keyed ? storesql::fieldText(q.field(QStringLiteral("K"))).trimmed()
                                : QString::number(q.recNo() + 1);
            if (!keyed && !keyColumns.empty()) {
                QStringList parts;
                for (const auto& [index, name] : keyColumns)
                    parts << name + QLatin1Char('=') + storesql::fieldText(q.field(index)).trimmed();
                key = parts.join(QStringLiteral(", "));
            }
            seen.push_back({key, column, QString::number(raw), m < INT32_MIN || m > INT32_MAX ? 0 : int32_t(m), &r});
        }
        q.close();
    } catch (const DbError& e) {
        return failed(e);
    }
    return refuseUnknown(sourceTable, seen);
}

const AktTabulkyT& ImportRun::tables() const { return store_.params.AktTabulky; }

// The order matters: begin() takes a scope on PREVODY only if it is already open, and a later
// begin() would not add one.
bool ImportRun::openImp() { return db_.Open_IMP() && begin(); }

bool ImportRun::maxima(const QString& sql, int count, std::vector<int32_t>& out) {
    if (!db_.Query(13, sql)) return false;
    DbQuery& q = db_.ADOQuery13;
    if (q.recordCount() != count) return false;
    try {
        std::map<int, int32_t> byId;
        for (q.first(); !q.eof(); q.next())
            byId[Hodn_Int(q.field(QStringLiteral("ID")))] = Hodn_Int(q.field(QStringLiteral("MAX")));
        if (int(byId.size()) != count || byId.begin()->first != 1 || byId.rbegin()->first != count) return false;
        out.clear();
        for (const auto& [id, max] : byId) out.push_back(max);
        return true;
    } catch (const DbError& e) {
        return failed(e);
    }
}

bool ImportRun::open(const OpeningQuery& query) {
    // What the administrator does next, when the BKD is not one an import can write into.
    const QString bkd = db_.AktBKD.name;
    if (bkd.isEmpty()) return refuseWithoutBkd();
    const QString noObjects = QStringLiteral("Databáza ") + bkd +
                              QStringLiteral(" nemá základné dátové objekty: vytvorte ich („Vytvor zákl. dátové "
                                             "objekty“, v príkazovom riadku skeleton ") +
                              bkd + QStringLiteral(") a spustite import znova. Nič nebolo importované.");
    const auto& pieces = query.pieces();
    std::vector<int32_t> rows;
    if (!maxima(query.sql(), int(pieces.size()), rows)) {
        if (outcome_->reason.isEmpty() && !db_.lastError().isEmpty()) outcome_->because(db_.lastError());
        return false;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const OpeningQuery::Piece& p = pieces[i];
        const int32_t max = rows[i];
        switch (p.kind) {
            case OpeningQuery::Kind::ValueType:
                if (max < kMinValueType) {
                    refuse(noObjects);
                    return false;
                }
                break;
            case OpeningQuery::Kind::ParamType:
                if (max < kMinParamType) {
                    refuse(noObjects);
                    return false;
                }
                break;
            case OpeningQuery::Kind::ValueTable:
                hodn_[p.table] = max;
                break;
            case OpeningQuery::Kind::Identifier:
                useTable(p.table, max);
                break;
            case OpeningQuery::Kind::Anchor:
                if (p.checkAnchor && max < kTableStep) {
                    refuse(QStringLiteral("Objekt ") + QString::number(p.object) + QStringLiteral(" databázy ") + bkd +
                           QStringLiteral(" neukazuje na žiadny uzol (tabuľka OBJEKTY, stĺpec PARAM): vytvorte základné "
                                          "dátové objekty („Vytvor zákl. dátové objekty“) alebo objekt ukotvite a "
                                          "spustite import znova. Nič nebolo importované."));
                    return false;
                }
                anchor_ = max;
                break;
        }
    }
    return true;
}

void ImportRun::useTable(const QString& table, int32_t lastId) {
    table_ = table;
    id_ = lastId;
    // The table's number, so that each node's identifier is checked against its range by number.
    bool ok = false;
    const int number = table.startsWith(QLatin1String("PARAM_")) ? table.mid(6).toInt(&ok) : 0;
    // PARAM_01 gives 1, and identifier 100000001 leads back to PARAM_01, so the number is
    // accepted. Any name that does not survive this round trip gets -1, and next() then compares
    // names instead. The product is taken in 64 bits because 22 times the step no longer fits an
    // int32_t.
    tableNumber_ = ok && Tabulka_Parametra(int32_t(int64_t(number) * kTableStep + 1)) == table ? number : -1;
}

// Needs the anchor from open(). Row 1 is the table's highest identifier, row 2 the highest HODN2
// among the anchor's matching children. The condition goes into the SQL as it stands and must
// address the parameter table by its alias a. Without matching children the order is NULL, read as
// 0.
bool ImportRun::continueWithOrder(const QString& typeCondition) {
    const QString table = Tabulka_Parametra(anchor_);
    if (table.isEmpty()) return false;
    const QString sql = QStringLiteral("select MAX(ID_PARAM) AS MAX, 1 AS ID from ") + table +
                        QStringLiteral(" union select MAX(b.HODN2) as MAX, 2 AS ID from ") + tables().HODN_010 +
                        QStringLiteral(" b, ") + table + QStringLiteral(" a WHERE (a.ID_MAJ_PARAM = ") +
                        num(anchor_) + QStringLiteral(") and ") + typeCondition +
                        QStringLiteral(" and (a.ID_HODN = b.ID_HODN)  ORDER BY ID");
    std::vector<int32_t> rows;
    if (!maxima(sql, 2, rows) || rows[0] < kTableStep) return false;
    useTable(table, rows[0]);
    order = rows[1];
    return true;
}

bool ImportRun::highestId(const QString& table) {
    if (table.isEmpty()) return false;
    if (!db_.Query(13, QStringLiteral("select MAX(ID_PARAM) AS MAX from ") + table)) return false;
    DbQuery& q = db_.ADOQuery13;
    if (q.isEmpty()) return false;
    try {
        const int32_t max = Hodn_Int(q.field(QStringLiteral("MAX")));
        if (max < kTableStep) return false;
        useTable(table, max);
        return true;
    } catch (const DbError& e) {
        return failed(e);
    }
}

bool ImportRun::continueWithoutOrder() {
    if (!highestId(Tabulka_Parametra(anchor_))) return false;
    order = 0;
    return true;
}

bool ImportRun::ownerGroup(int32_t owner, OrderReset reset, const QString& itemType) {
    // The initial owner_ of 0 is no group, so a first row with owner 0 does not pass as a
    // continued one.
    if (owner == owner_ && owner_ != 0) return true;
    const QString table = Tabulka_Parametra(owner);
    if (table.isEmpty()) return false;
    // Owners 100000005 and 100000009 share a table, so the identifier counter simply runs on;
    // 200000003 switches and reads that table's maximum. The value-table counters are untouched by
    // the switch.
    if ((table_.isEmpty() || table != table_) && !highestId(table)) return false;
    owner_ = owner;
    order = 0;
    if (reset == OrderReset::Lookup && !store_.writers.Zist_Porad_Hodn010(table, itemType, owner, order)) return false;
    return true;
}

bool ImportRun::ask(const QString& question, const QString& title) { return db_.ui().question(question, title); }

namespace {

// The table a source query reads: the name after its first "from".
QString sourceTableOf(const QString& sql) {
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z0-9_]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QStringList prevodyKey(const QString& table) {
    static const std::vector<schema::TableDef> tables = schema::prevodyTables();
    for (const schema::TableDef& t : tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return t.primaryKey;
    return {};
}

// The length of a text column of a BKD value table (a language's copy has its table's columns);
// 0 when the column is not known.
int textLength(const QString& valueTable, const QString& column) {
    static const std::vector<schema::TableDef> tables = schema::bkdTables();
    const QString base = valueTable.left(8);  // HODN_010_EN -> HODN_010
    for (const schema::TableDef& t : tables) {
        if (t.name != base) continue;
        const int i = t.columnIndex(column);
        return i < 0 ? 0 : t.columns[size_t(i)].length;
    }
    return 0;
}

QString shownValue(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : storesql::fieldText(v).trimmed();
}

}  // namespace

QString ImportRun::missingTable(const QString& error) {
    // The engines name a missing table in their own words: SQLite "no such table: X", SQL Server
    // "Invalid object name 'X'".
    static const QRegularExpression missing(
        QStringLiteral("(?:no such table:\\s*(?:\\w+\\.)?|Invalid object name '(?:\\w+\\.)*)(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = missing.match(error);
    if (!m.hasMatch()) return {};
    return QStringLiteral("Tabuľka ") + m.captured(1).toUpper() +
           QStringLiteral(" v databáze PREVODY neexistuje. Nič nebolo importované.");
}

QString ImportRun::rowName() const {
    const DbQuery& q = db_.ADOQuery61;
    QString row;
    bool keyed = !sourceKey_.isEmpty();
    for (const QString& k : sourceKey_) keyed = keyed && q.fieldIndex(k) >= 0;
    if (q.eof() || (!keyed && !sourceKey_.isEmpty())) {
        // No current row, or a result without its table's key: the row's number in the source's
        // order.
        row = QString::number(q.recNo() + 1);
    } else if (sourceKey_.size() == 1) {
        row = shownValue(q.field(q.fieldIndex(sourceKey_.first())));
    } else if (keyed) {
        QStringList parts;
        for (const QString& k : sourceKey_)
            parts << k + QStringLiteral(" = ") + shownValue(q.field(q.fieldIndex(k)));
        row = parts.join(QStringLiteral(", "));
    } else {
        QStringList parts;
        for (int i = 0; i < q.fieldCount(); ++i)
            parts << q.fieldName(i) + QLatin1Char('=') + shownValue(q.field(i));
        row = parts.join(QStringLiteral(", "));
    }
    const QString riadok = QStringLiteral("riadok ") + row;
    return sourceTable_.isEmpty() ? riadok.left(1).toUpper() + riadok.mid(1)
                                  : QStringLiteral("Tabuľka ") + sourceTable_ + QStringLiteral(", ") + riadok;
}

void ImportRun::refuseRow(const QString& what) const {
    throw RowRefusal(rowName() + QStringLiteral(": ") + what + QStringLiteral(" Nič nebolo importované."));
}

int ImportRun::columnLength(const QString& valueTable, const QString& column) {
    // Asked for every text a run writes, of the same few columns: each is looked up in the
    // schema once per run.
    for (const ColumnLength& c : lengths_)
        if (c.column == column && c.table == valueTable) return c.length;
    const int length = textLength(valueTable, column);
    lengths_.push_back({valueTable, column, length});
    return length;
}

bool ImportRun::fits(const QString& valueTable, const QString& column, const QString& text) {
    if (text.size() <= 0) return true;
    const int length = columnLength(valueTable, column);
    if (length <= 0 || text.size() <= length) return true;
    refuse(rowName() + QStringLiteral(": text pre stĺpec ") + column + QStringLiteral(" tabuľky ") + valueTable +
           QStringLiteral(" má ") + QString::number(text.size()) + QStringLiteral(" znakov, stĺpec ich pojme ") +
           QString::number(length) + QStringLiteral(". Nič nebolo importované."));
    return false;
}

bool ImportRun::openSource(const QString& sql, const QVariantList& params) {
    sourceOpen_ = false;
    sourceTable_ = sourceTableOf(sql);
    sourceKey_ = prevodyKey(sourceTable_);
    // Run as Query runs it, with the failure kept for the run's message.
    try {
        DbQuery& q = db_.ADOQuery61;
        q.close();
        q.setSql(sql);
        q.setParams(params);
        q.open();
        return sourceOpen_ = true;
    } catch (const DbError& e) {
        return failed(e);
    }
}

DbQuery& ImportRun::source() { return db_.ADOQuery61; }

QVariant ImportRun::value(const QString& column) const {
    // The imports read the same columns row after row under the same names: the place found for a
    // name is kept and used again while the current result has that name there. A run reads a
    // dozen names at most: a short list of their texts' addresses beats hashing them.
    const DbQuery& q = db_.ADOQuery61;
    const void* name = column.constData();
    for (const auto& [known, place] : columns_)
        if (known == name) {
            if (q.fieldNamed(place, column)) return checked(q, place);
            break;
        }
    const int index = q.fieldIndex(column);
    if (index < 0) return q.field(column);  // throws for the unknown column
    for (auto& [known, place] : columns_)
        if (known == name) {
            place = index;
            return checked(q, index);
        }
    if (columns_.size() < 32) columns_.emplace_back(name, index);  // names made anew are not kept
    return checked(q, index);
}

QVariant ImportRun::checked(const DbQuery& q, int index) const {
    if (q.invalidText(index))
        refuseRow(QStringLiteral("stĺpec ") + q.fieldName(index) +
                  QStringLiteral(" obsahuje bajty, ktoré nie sú platným textom UTF-8."));
    return q.field(index);
}

template <typename F>
auto ImportRun::converted(const QString& column, F convert) const {
    const QVariant v = value(column);
    try {
        return convert(v);
    } catch (const ConversionError& e) {
        refuseRow(QStringLiteral("stĺpec ") + column + QStringLiteral(" = ") + shownValue(v) + QStringLiteral(": ") +
                  e.text());
    }
}

int32_t ImportRun::integer(const QString& column) const {
    return converted(column, [](const QVariant& v) { return Hodn_Int(v); });
}
int64_t ImportRun::integer64(const QString& column) const {
    return converted(column, [](const QVariant& v) { return Hodn_Int64(v); });
}
double ImportRun::real(const QString& column) const {
    // The single-precision value as the decimal it reads as (6.2, not 6.1999998): the writers
    // cut doubles to their decimals and would store 6.19 otherwise.
    return converted(column, [](const QVariant& v) { return shortestDecimal(Hodn_Real(v)); });
}
double ImportRun::decimal(const QString& column, int decimals) const {
    return converted(column, [decimals](const QVariant& v) { return Hodn_Decimal(v, decimals); });
}
QString ImportRun::text(const QString& column) const { return storesql::fieldText(value(column)).trimmed(); }

bool ImportRun::writeBack(const QString& table, const QString& column, int32_t value, const QString& where,
                          const QVariantList& params) {
    try {
        if (journal_) journal_->watch(table, column);
        // Built in one buffer: an import writes back for every row it reads.
        QString sql;
        sql.reserve(32 + table.size() + column.size() + where.size());
        sql.append(QLatin1String("UPDATE ")).append(table).append(QLatin1String(" SET ")).append(column);
        sql.append(QLatin1Char('='));
        storesql::appendNum(sql, value);
        sql.append(QLatin1String(" WHERE ")).append(where);
        db_.Exec(db_.ADOQuery62, sql, params);
        return true;
    } catch (const DbError& e) {
        return failed(e);
    }
}

const QString& ImportRun::typeText(int32_t type) {
    // A run writes nodes of a few types, row after row: each type's text is made once and
    // shared by the nodes, not made anew for every one.
    for (const auto& [known, text] : typeTexts_)
        if (known == type) return text;
    if (typeTexts_.size() >= 16) typeTexts_.erase(typeTexts_.begin());
    typeTexts_.emplace_back(type, QString::number(type));
    return typeTexts_.back().second;
}

bool ImportRun::next(int32_t type, int32_t owner, int object, const QString& valueTable, NodeSpec& node) {
    if (stopped()) return false;
    // A counter that ran past its table's range would write a node another table owns.
    if (table_.isEmpty() || id_ == INT32_MAX) return false;
    if (tableNumber_ > 0 ? (id_ + 1) / kTableStep != tableNumber_ : Tabulka_Parametra(id_ + 1) != table_)
        return false;
    // The value table's counter is found once per node; wrote() advances it through the same
    // place (nothing adds to the counters in between).
    pending_ = nullptr;
    if (!valueTable.isEmpty()) {
        auto it = hodn_.find(valueTable);
        if (it == hodn_.end()) it = hodn_.insert(valueTable, 0);
        if (*it == INT32_MAX) return false;
        pending_ = &*it;
    }
    node.table = table_;
    node.type = typeText(type);
    node.owner = owner;
    node.object = object;
    node.idParam = id_ + 1;
    node.idHodn = pending_ ? *pending_ + 1 : 0;
    return true;
}

void ImportRun::wrote(const NodeSpec& node, int32_t* id) {
    id_ = node.idParam;
    ++written_;
    if (pending_) *pending_ = node.idHodn;
    pending_ = nullptr;
    if (id) *id = node.idParam;
    tick();
}

// One writer call with the next identifiers; the counters advance only when it succeeded.
#define DM_WRITE(valueTable, call)                              \
    NodeSpec n;                                                 \
    if (!next(type, owner, object, valueTable, n)) return false; \
    if (!(call)) return false;                                  \
    wrote(n, id);                                               \
    return true

// DM_WRITE picks up type, owner, object and id by name from the enclosing method, so each writer
// using it must keep these parameter names. The empty table name means that no value counter
// moves.
bool ImportRun::node(int32_t owner, int32_t type, int32_t hodn, int object, int32_t* id) {
    DM_WRITE(QString(), store_.writers.Napln_Parameter_Hodn(n, hodn));
}

bool ImportRun::label(int32_t owner, int32_t type, const QString& hodn, int object, int32_t* id) {
    if (!fits(tables().HODN_001, QStringLiteral("HODN"), hodn)) return false;
    DM_WRITE(tables().HODN_001, store_.writers.Napln_Parameter_HODN_001(n, hodn));
}

bool ImportRun::number(int32_t owner, int32_t type, double hodn, int object, int32_t* id) {
    DM_WRITE(kHodn002, store_.writers.Napln_Parameter_HODN_002(n, hodn));
}

bool ImportRun::price(int32_t owner, int32_t type, double hodn, int object, int32_t* id) {
    DM_WRITE(kHodn004, store_.writers.Napln_Parameter_HODN_004(n, hodn));
}

bool ImportRun::ordered(int32_t owner, int32_t type, const QString& hodn1, int object, int32_t* id,
                        int32_t* idHodn) {
    NodeIds ids;
    const QString valueTable = tables().HODN_010;
    if (!fits(valueTable, QStringLiteral("HODN1"), hodn1)) return false;
    NodeSpec n;
    if (!next(type, owner, object, valueTable, n)) return false;
    if (!store_.writers.Napln_Parameter_HODN_010(n, hodn1, order, &ids)) return false;
    wrote(n, id);
    order = ids.order;
    if (idHodn) *idHodn = n.idHodn;
    return true;
}

bool ImportRun::hodn011(int32_t owner, int32_t type, int32_t h1, int32_t h2, int object, int32_t* id) {
    DM_WRITE(kHodn011, store_.writers.Napln_Parameter_HODN_011(n, h1, h2));
}

bool ImportRun::hodn012(int32_t owner, int32_t type, double h1, double h2, int object, int32_t* id) {
    DM_WRITE(kHodn012, store_.writers.Napln_Parameter_HODN_012(n, h1, h2));
}

bool ImportRun::hodn020(int32_t owner, int32_t type, double h1, double h2, double h3, int object, int32_t* id) {
    DM_WRITE(kHodn020, store_.writers.Napln_Parameter_HODN_020(n, h1, h2, h3));
}

bool ImportRun::hodn021(int32_t owner, int32_t type, int32_t h1, int32_t h2, int32_t h3, int object,
                        int32_t* id) {
    DM_WRITE(kHodn021, store_.writers.Napln_Parameter_HODN_021(n, h1, h2, h3));
}

bool ImportRun::hodn030(int32_t owner, int32_t type, int32_t h1, int32_t h2, int32_t h3, int32_t h4, int object,
                        int32_t* id) {
    DM_WRITE(kHodn030, store_.writers.Napln_Parameter_HODN_030(n, h1, h2, h3, h4));
}

// The limits go as width from, width to, height from, height to. All four are doubles, so the
// compiler would not notice a swapped pair.
bool ImportRun::raster(int32_t owner, int32_t type, double sirkaOd, double sirkaDo, double vyskaOd,
                       double vyskaDo, int object, int32_t* id) {
    DM_WRITE(kHodn031, store_.writers.Napln_Parameter_HODN_031(n, sirkaOd, sirkaDo, vyskaOd, vyskaDo));
}

bool ImportRun::hodn032(int32_t owner, int32_t type, int32_t h1, int32_t h2, double h3, double h4, int object,
                        int32_t* id) {
    DM_WRITE(kHodn032, store_.writers.Napln_Parameter_HODN_032(n, h1, h2, h3, h4));
}

bool ImportRun::card(int32_t owner, int64_t karta, const QString& materC, const QString& nazov, double jednCena,
                     const QString& mJ, uint16_t dodavatel, uint16_t artSkup, int object, int32_t* id,
                     int32_t type) {
    if (!fits(tables().HODN_040, QStringLiteral("MATER_C"), materC) ||
        !fits(tables().HODN_040, QStringLiteral("NAZOV"), nazov) || !fits(tables().HODN_040, QStringLiteral("M_J"), mJ))
        return false;
    DM_WRITE(tables().HODN_040,
             store_.writers.Napln_Parameter_HODN_040(n, karta, materC, nazov, jednCena, mJ, dodavatel, artSkup));
}

#undef DM_WRITE
