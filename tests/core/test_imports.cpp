// The import run and the basic data objects on copies of the demo databases: the skeleton a new
// BKD receives against the one the demo carries, the refusals, a write failing halfway, and the
// steps of the import protocol (opening query, counters, owner groups, writes, write-backs).
#include "db/Databases.h"
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/SqliteFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Exercises the skeleton of a new BKD, the text and checks of OpeningQuery, and the steps of
// ImportRun on copies of the demo databases. The fixture opens a BKD and records what is sent to
// it, so a test can compare the statements as well as the resulting rows, which it reads with its
// own SQL. Where a test alters a database, the order is close, copy, change, open: the change is
// then outside the record and the code under test meets it from its first query. Expected values
// come from the demo BKD, its catalogue, or maxima queried beforehand.
const QString kNova = demo::kNewBkdName;
const QString kDemo = demo::kDemoBkdName;

struct ImportTest : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order, and the references
    // below bind to parts of it.
    DemoInstallation installation{
        DemoInstallation::Options().only({kNova, kDemo, demo::kPrevodyName}).withoutLogin().withPrevody()};
    ModuleSettings& settings = installation.settings;
    ScriptedInteraction& ui = installation.ui;
    // A reference to the pointer, not a copy of it, so the fixture follows if the installation
    // puts another object there. The same goes for store.
    Databases*& db = installation.db;
    Store*& store = installation.store;
    std::unique_ptr<Importy> importy;

    void SetUp() override { importy = std::make_unique<Importy>(*db, *store); }
    void TearDown() override { db->CloseBDS_BKD_IMP(); }

    QString file(const QString& name) const { return installation.file(name); }
    // The record is cleared after Open_BKD, so sent() starts with the first statement of the code
    // under test and not with those of opening. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void open(const QString& name) {
        ASSERT_TRUE(db->Open_BKD(name, name == kNova ? 2 : 1, true));
        db->ADOConnection1.clearRecorded();
        db->ADOConnection1.setRecording(true);
    }
    // A fresh copy of a demo database.
    void copy(const QString& name) { installation.copy(name); }
    // Statements sent to the BKD since it was opened.
    QStringList sent() const {
        QStringList out;
        for (const SentStatement& s : db->ADOConnection1.recorded()) out << s.sql;
        return out;
    }
    // Whatever does not begin with select, in any letter case, counts as a write, so an unexpected
    // DELETE or DDL statement would show up here too.
    QStringList writes() const {
        QStringList out;
        for (const QString& s : sent())
            if (!s.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) out << s;
        return out;
    }
    // Goes through installation.sql and not through ADOConnection1, so these statements do not
    // appear in sent() or writes().
    void change(const QString& name, const QStringList& statements) {
        const QString error = installation.sql(name).tryRun(statements);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // NULL becomes 0 here, and a fractional value becomes a whole number.
    int count(const QString& name, const QString& sql) { return installation.sql(name).scalar(sql).toInt(); }
};

// Every node of a parameter table in an identifier range with its value row, as text.
QStringList nodesWithValues(const QString& path, int table, int from, int to) {
    const SqlFile f(path);
    // Padded to two digits, so table 1 gives PARAM_01.
    const QString param = QStringLiteral("PARAM_%1").arg(table, 2, 10, QLatin1Char('0'));
    QStringList out;
    // The type of a node leads to its value type, whose ZDROJ names the table that holds the
    // value. Both joins are inner ones: a node with an unknown type drops out of the list and is
    // then missed by the size check.
    const auto rows = f.rows(QStringLiteral("SELECT a.ID_PARAM, a.ID_MAJ_PARAM, a.ID_TYP_PARAM, a.ID_HODN, h.ZDROJ FROM ") +
                             param +
                             QStringLiteral(" a JOIN TYP_PARAM t ON t.ID_TYP_PARAM = a.ID_TYP_PARAM JOIN TYP_HODN h ON "
                                            "h.ID_TYP_HODN = t.ID_TYP_HODN WHERE a.ID_PARAM BETWEEN %1 AND %2 "
                                            "ORDER BY a.ID_PARAM")
                                 .arg(from)
                                 .arg(to));
    for (const auto& r : rows) {
        QStringList line;
        for (int i = 0; i < 4; ++i) line << r[size_t(i)].toString();
        const QString zdroj = r[4].toString().trimmed();
        // Other sources have no value row to fetch; such a node is listed by its four identifiers
        // alone.
        if (zdroj.startsWith(QStringLiteral("HODN_"))) {
            // Each value is prefixed with its table, so equal values from different tables do not
            // compare equal. Node 100000038 of the skeleton, for example, starts as
            // 100000038|100000037|16|2|HODN_010:2 and goes on with the other columns of that row.
            for (const auto& v : f.rows(QStringLiteral("SELECT * FROM ") + zdroj + QStringLiteral(" WHERE ID_HODN = ") +
                                        r[3].toString()))
                for (const QVariant& x : v) line << zdroj + ':' + x.toString();
        }
        out << line.join('|');
    }
    return out;
}

// A NULL anchor prints as nothing, so object 91 without a node is 91= while a stored zero would be
// 91=0.
QStringList anchors(const QString& path, int from, int to) {
    const SqlFile f(path);
    QStringList out;
    for (const auto& r : f.rows(QStringLiteral("SELECT ID_PARAM, PARAM FROM OBJEKTY WHERE ID_PARAM BETWEEN %1 AND %2 "
                                               "ORDER BY ID_PARAM")
                                    .arg(from)
                                    .arg(to)))
        out << r[0].toString() + '=' + r[1].toString();
    return out;
}

// Compared character by character, including the mixed as and AS. A union promises no row order,
// so each piece carries a constant ID and the final ORDER BY lets the reader tell the maxima apart
// by position.
const QString kOpening1 = QStringLiteral(
    "select MAX(ID_HODN) as MAX, 1 AS ID from HODN_001 union select MAX(ID_PARAM) AS MAX, 2 AS ID from PARAM_01 union "
    "select MAX(ID_PARAM) as MAX, 3 AS ID from OBJEKTY union select MAX(ID_TYP_HODN) as MAX, 4 AS ID from TYP_HODN "
    "union select MAX(ID_TYP_PARAM) as MAX, 5 AS ID from TYP_PARAM union select MAX(ID_HODN) as MAX, 6 AS ID from "
    "HODN_040 union select MAX(ID_HODN) as MAX, 7 AS ID from HODN_002 union select MAX(ID_HODN) as MAX, 8 AS ID from "
    "HODN_010 ORDER BY ID");
const QString kOpening2 = QStringLiteral(
    "select MAX(ID_PARAM) AS MAX, 1 AS ID from PARAM_02 union select MAX(ID_HODN) as MAX, 2 AS ID from HODN_031 union "
    "select MAX(ID_PARAM) as MAX, 3 AS ID from PARAM_04 union select MAX(ID_HODN) as MAX, 4 AS ID from HODN_021 union "
    "select MAX(ID_PARAM) as MAX, 5 AS ID from PARAM_03 ORDER BY ID");

}  // namespace

TEST_F(ImportTest, SkeletonOfANewBkdIsTheDemoSkeleton) {
    open(kNova);
    ASSERT_TRUE(importy->Kostra_BKD());

    // Identifiers carry their table in the hundreds of millions: table 2 with 9 nodes runs from
    // 200000001 to 200000009.
    const struct {
        int table, count;
    } tables[] = {{1, 90}, {2, 9}, {3, 16}, {4, 20}};
    for (const auto& t : tables) {
        const int first = t.table * 100000000 + 1, last = t.table * 100000000 + t.count;
        // The whole range of int is read, so a node outside the skeleton's numbers would raise the
        // size. The demo side is cut to the skeleton's range instead, as further nodes there are
        // no part of the comparison.
        const QStringList mine = nodesWithValues(file(kNova), t.table, 0, 2147483647);
        EXPECT_EQ(mine.size(), t.count) << "PARAM_0" << t.table << " holds exactly its skeleton";
        EXPECT_EQ(mine, nodesWithValues(file(kDemo), t.table, first, last)) << "PARAM_0" << t.table;
        // value(0) is an empty string when there are no nodes, which fails the comparison and does
        // not crash.
        EXPECT_EQ(mine.value(0).section('|', 0, 0).toInt(), first);
    }
    EXPECT_EQ(anchors(file(kNova), 1, 90), anchors(file(kDemo), 1, 90));
    EXPECT_EQ(anchors(file(kNova), 91, 102).join(','),
              "91=,92=,93=,94=,95=,96=,97=,98=,99=,100=,101=,102=")
        << "objects beyond 90 stay without a node";
    // BKD_DEMO is made by this same operation: its checked-in catalogue is the oracle, node by node
    // (place, type and value) and object by object.
    const CatalogueDump nova(file(kNova));
    const CatalogueDump& expected = demoCatalogue();
    for (const auto& t : tables)
        for (int32_t id = t.table * 100000000 + 1; id <= t.table * 100000000 + t.count; ++id)
            EXPECT_EQ((nova.pathOf(id) + " = " + nova.line(id)).toStdString(),
                      (expected.pathOf(id) + " = " + expected.line(id)).toStdString())
                << id;
    for (int n = 1; n <= 90; ++n) EXPECT_EQ(nova.anchor(n), expected.anchor(n)) << "object " << n;

    // Both opening queries first, every identifier given, every object anchored exactly once.
    const QStringList s = sent();
    // Has to stop the test here, as s[0] and s[1] are indexed next.
    ASSERT_GE(s.size(), 2);
    EXPECT_EQ(s[0], kOpening1);
    EXPECT_EQ(s[1], kOpening2);
    std::map<int, int> updates;
    for (const QString& w : s) {
        // The opening queries do not match this: there MAX is followed by a comma, as in MAX, 1 AS
        // ID from. A lookup of a single maximum has no such column.
        EXPECT_FALSE(w.contains(QStringLiteral("AS MAX from"))) << "no identifier looked up: " << w.toStdString();
        if (w.startsWith(QStringLiteral("UPDATE OBJEKTY SET PARAM=")))
            ++updates[w.section(QStringLiteral("WHERE ID_PARAM="), 1).toInt()];
    }
    // 90 distinct objects together with a count of 1 for each of them rule out both a skipped
    // anchor and one set twice.
    ASSERT_EQ(updates.size(), 90u);
    for (const auto& [object, times] : updates) EXPECT_EQ(times, 1) << object;
    EXPECT_TRUE(s.contains("INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000038,100000037,16,2)"))
        << "node 38 shares the ordered label row of node 36";
    EXPECT_EQ(count(kNova, "SELECT count(*) FROM HODN_010 WHERE ID_HODN = 2"), 1);
    EXPECT_EQ(count(kNova, "SELECT count(*) FROM HODN_011"), 0) << "type 33 goes to HODN_021";

    EXPECT_EQ(ui.log, QStringList({"progress: Importy | Prebieha vytvorenie základných dátových objektov", "progress hide"}));
    EXPECT_TRUE(ui.messages.isEmpty());

    // A second run is refused before anything is written.
    db->ADOConnection1.clearRecorded();
    EXPECT_FALSE(importy->Kostra_BKD());
    // The maxima of the first opening query already show a filled BKD, so the second query is not
    // reached.
    EXPECT_EQ(sent(), QStringList{kOpening1});
    EXPECT_FALSE(ui.progressVisible);
}

TEST_F(ImportTest, SkeletonRefusesADatabaseThatIsNotNewAndWritesNothing) {
    struct Case {
        const char* what;
        QStringList change;
    };
    // The three deletions leave a maximum one below what is needed: OBJEKTY cut from 82 on ends at
    // 81. The ten insertions put a first row into each table that must still be empty, which are
    // the value and node tables of the two opening queries. A table added to those queries needs a
    // case here.
    const Case cases[] = {
        {"OBJEKTY ends at 81", {"DELETE FROM OBJEKTY WHERE ID_PARAM >= 82"}},
        {"value types end at 39", {"DELETE FROM TYP_HODN WHERE ID_TYP_HODN >= 40"}},
        {"parameter types end at 147", {"DELETE FROM TYP_PARAM WHERE ID_TYP_PARAM >= 148"}},
        {"a label", {"INSERT INTO HODN_001 VALUES (1, 'x')"}},
        {"an ordered label", {"INSERT INTO HODN_010 VALUES (1, 'x', 1)"}},
        {"a stock card", {"INSERT INTO HODN_040 VALUES (1, 1, '', 'x', 0, '', 0, 0)"}},
        {"a number", {"INSERT INTO HODN_002 VALUES (1, 1)"}},
        {"a node in PARAM_01", {"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 0)"}},
        {"a node in PARAM_02", {"INSERT INTO PARAM_02 VALUES (200000001, 0, 4, 0)"}},
        {"a node in PARAM_03", {"INSERT INTO PARAM_03 VALUES (300000001, 0, 4, 0)"}},
        {"a node in PARAM_04", {"INSERT INTO PARAM_04 VALUES (400000001, 0, 4, 0)"}},
        {"a raster", {"INSERT INTO HODN_031 VALUES (1, 0, 1, 0, 1)"}},
        {"sash codes", {"INSERT INTO HODN_021 VALUES (1, 0, 0, 0)"}},
        {"a table missing", {"DROP TABLE HODN_002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case still has the file open, so it is closed before a fresh copy replaces
        // it.
        db->CloseBDS_BKD_IMP();
        copy(kNova);
        change(kNova, c.change);
        open(kNova);
        ui = ScriptedInteraction();
        EXPECT_FALSE(importy->Kostra_BKD());
        // Only writes are ruled out; the opening queries themselves are expected in the record.
        EXPECT_TRUE(writes().isEmpty()) << writes().join('\n').toStdString();
        EXPECT_FALSE(ui.progressVisible);
    }
}

TEST_F(ImportTest, SkeletonWithoutAnOpenBkdFails) {
    EXPECT_FALSE(importy->Kostra_BKD());
    // The second entry: progress is hidden again even when the run fails at once.
    EXPECT_EQ(ui.log.value(1), "progress hide");
}

TEST_F(ImportTest, SkeletonStopsAtTheFirstFailedWriteAndTakesBackWhatItWrote) {
    // RAISE(ABORT) fails the insert inside SQLite, so the run meets an error halfway, after its
    // opening checks have passed.
    change(kNova, {"CREATE TRIGGER no_raster BEFORE INSERT ON HODN_031 BEGIN SELECT RAISE(ABORT, 'no'); END"});
    open(kNova);
    EXPECT_FALSE(importy->Kostra_BKD());
    EXPECT_EQ(count(kNova, "SELECT count(*) FROM PARAM_01"), 0);
    EXPECT_EQ(count(kNova, "SELECT count(*) FROM PARAM_03"), 0);
    EXPECT_EQ(count(kNova, "SELECT count(*) FROM OBJEKTY WHERE PARAM IS NOT NULL AND PARAM <> 0"), 0)
        << "no anchor stays";
    // The record is not cleared between the two runs, so the last write seen below may follow only
    // if neither run sends anything after the refused INSERT.
    EXPECT_FALSE(importy->Kostra_BKD()) << "the trigger still refuses";
    EXPECT_TRUE(writes().last().startsWith("INSERT INTO HODN_031 (ID_HODN,HODN1,HODN2,HODN3,HODN4) VALUES(1,0,6000,0,6000)"))
        << "nothing is sent after the failed write: " << writes().last().toStdString();
}

TEST(OpeningQueryText, PiecesInOrder) {
    AktTabulkyT t;
    t.HODN_010 = "HODN_010_EN";
    t.TYP_HODN = "TYP_HODN_EN";
    t.TYP_PARAM = "TYP_PARAM_EN";
    OpeningQuery q(t);
    // The constructor has already added the two type tables as pieces 1 and 2, so these calls
    // become 3, 4 and 5. The order of the calls is the numbering by which the results are read.
    q.valueTable(t.HODN_010).valueTable("HODN_011").anchor(76);
    EXPECT_EQ(q.sql(),
              "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN_EN union select MAX(ID_TYP_PARAM) as MAX, 2 AS ID "
              "from TYP_PARAM_EN union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010_EN union select MAX(ID_HODN) "
              "as MAX, 4 AS ID from HODN_011 union select (PARAM) as MAX, 5 AS ID from OBJEKTY WHERE (ID_PARAM=76) "
              "ORDER BY ID");
    EXPECT_EQ(q.pieces().size(), 5u);

    OpeningQuery own{AktTabulkyT{}};
    // The second argument is appended to the table name as it is, which explains the two spaces
    // before union in the expected text. Passing false for the check does not alter the SQL.
    own.valueTable("HODN_011", " ").identifier("PARAM_01", " ").anchor(102, false);
    EXPECT_TRUE(own.sql().endsWith("4 AS ID from PARAM_01  union select (PARAM) as MAX, 5 AS ID from OBJEKTY WHERE "
                                   "(ID_PARAM=102) ORDER BY ID"))
        << own.sql().toStdString();
}

TEST_F(ImportTest, OpeningQueryChecksTypesAndAnchor) {
    struct Case {
        const char* what;
        QString bkd;
        QStringList change;
        int object;
        bool checked, ok;
    };
    // A missing row in OBJEKTY and a row without a node are separate cases: 150 does not exist at
    // all, while 76 exists in a new BKD but points nowhere. The latter is accepted when the check
    // is off, and the anchor is then 0.
    const Case cases[] = {
        {"anchored object", kDemo, {}, 76, true, true},
        {"object row missing", kDemo, {}, 150, true, false},
        {"object never created", kNova, {}, 76, true, false},
        {"object never created, unchecked", kNova, {}, 76, false, true},
        {"value types below 40", kDemo, {"DELETE FROM TYP_HODN WHERE ID_TYP_HODN >= 40"}, 76, true, false},
        {"parameter types below 148", kDemo, {"DELETE FROM TYP_PARAM WHERE ID_TYP_PARAM >= 148"}, 76, true, false},
        {"value table missing", kDemo, {"DROP TABLE HODN_011"}, 76, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->CloseBDS_BKD_IMP();
        copy(c.bkd);
        change(c.bkd, c.change);
        open(c.bkd);
        ImportRun run(*db, *store, "Import");
        OpeningQuery q(store->params.AktTabulky);
        q.valueTable(store->params.AktTabulky.HODN_010).valueTable("HODN_011").anchor(c.object, c.checked);
        EXPECT_EQ(run.open(q), c.ok);
        EXPECT_TRUE(writes().isEmpty());
        if (c.ok) {
            EXPECT_EQ(run.anchor(), c.bkd == kDemo ? demo::node::kFarby : 0);
            // A counter holds the highest identifier in use, and 0 for an empty table, hence the
            // coalesce.
            EXPECT_EQ(run.counter("HODN_010"), count(c.bkd, "SELECT coalesce(max(ID_HODN), 0) FROM HODN_010"));
            EXPECT_EQ(run.counter("HODN_011"), count(c.bkd, "SELECT coalesce(max(ID_HODN), 0) FROM HODN_011"));
        }
    }
}

TEST_F(ImportTest, ItemsUnderAnObjectContinueIdentifiersAndOrdersOnEveryRun) {
    open(kDemo);
    const int highest = count(kDemo, "SELECT max(ID_PARAM) FROM PARAM_01");
    // Node 100000035 is the anchor of object 26, as the query expected below shows; this is the
    // highest order among its items of type 16.
    const int orders = count(kDemo,
                             "SELECT max(b.HODN2) FROM HODN_010 b JOIN PARAM_01 a ON a.ID_HODN = b.ID_HODN WHERE "
                             "a.ID_MAJ_PARAM = 100000035 AND a.ID_TYP_PARAM = 16");
    // With existing orders above 1, continuing them cannot be confused with starting again.
    ASSERT_GT(orders, 1);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        db->ADOConnection1.clearRecorded();
        ImportRun run(*db, *store, "Import");
        OpeningQuery q(store->params.AktTabulky);
        q.valueTable(store->params.AktTabulky.HODN_010).valueTable("HODN_002").anchor(26);
        ASSERT_TRUE(run.open(q));
        // The condition is put into the query as written, so it needs its own brackets.
        ASSERT_TRUE(run.continueWithOrder("(a.ID_TYP_PARAM = 16)"));
        EXPECT_EQ(sent().value(1),
                  "select MAX(ID_PARAM) AS MAX, 1 AS ID from PARAM_01 union select MAX(b.HODN2) as MAX, 2 AS ID from "
                  "HODN_010 b, PARAM_01 a WHERE (a.ID_MAJ_PARAM = 100000035) and (a.ID_TYP_PARAM = 16) and (a.ID_HODN "
                  "= b.ID_HODN)  ORDER BY ID");
        const int32_t hodn = run.counter("HODN_002");
        int32_t item = 0, child = 0, second = 0;
        ASSERT_TRUE(run.ordered(run.anchor(), 16, "Systém A", 0, &item));
        ASSERT_TRUE(run.number(item, 35, 12.34567, 0, &child));
        ASSERT_TRUE(run.ordered(run.anchor(), 16, "Systém B", 0, &second));
        // Three nodes are written per pass. In the second pass the item is highest + 4, its child
        // highest + 5 and the other item highest + 6, while the order ends at orders + 4, since
        // the number node takes none.
        const int base = highest + 3 * pass;
        EXPECT_EQ(item, base + 1);
        EXPECT_EQ(child, base + 2) << "an item's subtree follows it";
        EXPECT_EQ(second, base + 3);
        EXPECT_EQ(run.order, orders + 2 * pass + 2);
        EXPECT_EQ(run.counter("HODN_002"), hodn + 1);
        // Two queries at the start, then a value row and a node for each of the three: 2 + 3 * 2 =
        // 8.
        EXPECT_EQ(sent().size(), 2 + 3 * 2) << "two statements per node, nothing looked up";
    }
    EXPECT_EQ(count(kDemo, "SELECT count(*) FROM PARAM_01 a JOIN HODN_010 b ON a.ID_HODN = b.ID_HODN WHERE "
                           "b.HODN1 = 'Systém A'"),
              2)
        << "a second run appends the same items again";
    // The child of the first pass. 12.34567 is compared as a whole number, so this shows that the
    // value arrived and says nothing about its decimals.
    EXPECT_EQ(count(kDemo, "SELECT HODN FROM HODN_002 WHERE ID_HODN = (SELECT ID_HODN FROM PARAM_01 WHERE ID_PARAM = " +
                               QString::number(highest + 2) + ")"),
              12);
}

TEST_F(ImportTest, OwnerGroupsSwitchTablesAndResetTheOrder) {
    open(kDemo);
    ImportRun run(*db, *store, "Import");
    const int max1 = count(kDemo, "SELECT max(ID_PARAM) FROM PARAM_01");
    const int max2 = count(kDemo, "SELECT max(ID_PARAM) FROM PARAM_02");
    struct Step {
        int32_t owner;
        ImportRun::OrderReset reset;
        bool ok;
        const char* table;
        int lastId;
        int statements;  // sent by this step
    };
    using R = ImportRun::OrderReset;
    // The steps build on each other. Repeating an owner costs no statement, a new owner costs one,
    // whether it needs an order or another table. An unknown node costs one and fails, and 0 fails
    // without asking the database.
    const Step steps[] = {
        {demo::node::kFarby, R::Zero, true, "PARAM_01", max1, 1},
        {demo::node::kFarby, R::Zero, true, "PARAM_01", max1, 0},
        {demo::node::kRezieNaPolozky, R::Lookup, true, "PARAM_01", max1, 1},
        {demo::node::kSkla, R::Zero, true, "PARAM_02", max2, 1},
        {demo::node::kFarby, R::Zero, true, "PARAM_01", max1, 1},
        {900000001, R::Zero, false, "PARAM_01", max1, 1},
        {0, R::Zero, false, "PARAM_01", max1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.owner);
        const qsizetype before = sent().size();
        EXPECT_EQ(run.ownerGroup(s.owner, s.reset, "16"), s.ok);
        // Checked after refusals too: a refused owner must leave the previous table and its
        // highest identifier in place, or later nodes would be numbered wrongly.
        EXPECT_EQ(run.table(), s.table);
        EXPECT_EQ(run.lastId(), s.lastId);
        EXPECT_EQ(sent().size() - before, s.statements);
        if (s.ok) {
            EXPECT_EQ(run.order, s.reset == R::Lookup ? 4 : 0) << "the demo's four overhead items";
        }
    }
}

TEST_F(ImportTest, PrevodyIsOpenedOnceAndWrittenBackThroughItsOwnQuery) {
    open(kDemo);
    ImportRun run(*db, *store, "Import");
    ASSERT_TRUE(run.openImp());
    db->ADOConnection6.setRecording(true);
    ASSERT_TRUE(run.openSource("SELECT C_FARBY, NAZOV FROM SYS_FARB ORDER BY C_FARBY"));
    ASSERT_GT(run.source().recordCount(), 0);
    const int32_t farba = run.integer("C_FARBY");
    EXPECT_TRUE(run.writeBack("SYS_FARB", "ID_PARAM", 123, "C_FARBY=" + QString::number(farba)));
    EXPECT_EQ(db->ADOQuery62.sql(), "UPDATE SYS_FARB SET ID_PARAM=123 WHERE C_FARBY=" + QString::number(farba));
    // Read over a separate connection, which does not see an update that is still uncommitted.
    EXPECT_NE(count(demo::kPrevodyName, "SELECT ID_PARAM FROM SYS_FARB WHERE C_FARBY = " + QString::number(farba)), 123)
        << "a write-back is part of the run: nothing is seen before it finishes";
    EXPECT_FALSE(run.writeBack("NIC", "X", 1, "1=1")) << "a failed write-back ends the run with false";
    // A query that finds no row still opens; only a statement that cannot run gives false.
    EXPECT_TRUE(run.openSource("SELECT C_FARBY FROM SYS_FARB WHERE C_FARBY = ?", {-1}));
    EXPECT_EQ(run.source().recordCount(), 0);
    EXPECT_FALSE(run.openSource("SELECT NIC FROM NIKDE"));

    // One answer for two questions, so the second finds none left.
    ui.answers = {true};
    EXPECT_TRUE(run.ask("Mám konvertovať ?", "Import farieb"));
    EXPECT_FALSE(run.ask("Mám konvertovať ?", "Import farieb")) << "no answer is No";
    EXPECT_EQ(ui.log.mid(1), QStringList({"question: Mám konvertovať ?", "question: Mám konvertovať ?"}));
}

TEST_F(ImportTest, PrevodyThatCannotBeOpenedIsReportedByItsOwnMessage) {
    // Set before openImp, so that it looks for a PREVODY that does not exist.
    settings.SQLI = fixture::embeddedPrefix(installation.path()) + "NIKDE";
    ImportRun run(*db, *store, "Import");
    EXPECT_FALSE(run.openImp());
    EXPECT_EQ(ui.messages, QStringList{"Nepodarilo sa otvoriť importovaciu databázu. Program sa nespustí."});
}
