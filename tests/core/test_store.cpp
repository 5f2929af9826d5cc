// The parameter store on real SQLite files: making a database and language current, the object
// anchors, the readers and describers, the writers, deleting and copying branches.
#include "db/Databases.h"
#include "db/Dialect.h"
#include "store/Store.h"
#include "store/TableRules.h"
#include "store/TreeCaptions.h"
#include "tests/support/EmptyFolderSession.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqlFile.h"
#include "tools/demo/DataSet.h"
#include "tools/demo/DemoData.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using L = QStringList;

// A reader's answer in the system's array form: element 0 "OK" or the error text, the values
// after it. A success never carries an error text.
L arr(const TPole_string& r) {
    // The implication is checked on each reader answer that passes through here, so a reader that
    // sets both ok and an error text fails its test even when the compared array would look right.
    EXPECT_TRUE(!r.ok() || r.error().isEmpty());
    // The values are appended after a failure too, because some readers return an error together
    // with raw values. A failure without a text gives L{""}, which stays distinct from the L{"OK"}
    // of an empty success.
    return L{r.ok() ? QStringLiteral("OK") : r.error()} + r.values();
}

// A new BKD as the project creates it (type tables, OBJEKTY rows), with the test's own parameter
// types on top: (ID_TYP_PARAM, NAZOV_PARAMETRA, ID_TYP_HODN, SYST). Value types 3, 4 (HODN_002),
// 6 (HODN_004), 10, 31 and 40 are the catalogue's; 7, 8 and 9 are the test's.
const char* kTypes[] = {
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (4, 'Skupina', 3, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (16, 'Položka', 10, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (17, 'Položka bez poradia', 10, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (49, 'Raster', 4, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (50, 'Cenový raster', 31, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (53, 'Karta', 40, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (60, 'Množstvo', 4, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (61, 'Cena', 6, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (84, 'Odkaz', 2, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (150, 'Nastavenie', 0, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (156, 'Počet', 0, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (90, 'Systémová skupina', 3, 1)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (91, 'Bez typu hodnoty', 5, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (92, 'Bez zdroja', 9, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (93, 'Zlý zdroj', 8, 0)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (94, 'Systémový bez typu hodnoty', 5, 1)",
    "INSERT OR REPLACE INTO TYP_PARAM VALUES (95, 'Cudzí zdroj', 7, 0)",
    "INSERT OR REPLACE INTO TYP_HODN VALUES (9, '', 'Bez zdroja', '')",
    "INSERT OR REPLACE INTO TYP_HODN VALUES (8, 'HODN_001; DROP TABLE OBJEKTY', 'Zlý', '')",
    "INSERT OR REPLACE INTO TYP_HODN VALUES (7, 'CUDZIA', 'Cudzí', '')",
    "CREATE TABLE CUDZIA (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)",
    "INSERT INTO CUDZIA VALUES (1, 'cudzia')",
};

// The demo tree of PARAM_01 used by the readers and describers.
const char* kTree[] = {
    "INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1)",
    "INSERT INTO PARAM_01 VALUES (100000002, 100000001, 16, 1)",
    "INSERT INTO PARAM_01 VALUES (100000003, 100000001, 53, 1)",
    "INSERT INTO PARAM_01 VALUES (100000004, 100000001, 49, 1)",
    "INSERT INTO PARAM_01 VALUES (100000005, 100000001, 84, 100000002)",
    "INSERT INTO PARAM_01 VALUES (100000006, 100000001, 156, 7)",
    "INSERT INTO PARAM_01 VALUES (100000007, 100000001, 4, 0)",
    "INSERT INTO PARAM_01 VALUES (100000008, 100000001, 4, 99)",
    "INSERT INTO PARAM_01 VALUES (100000009, 100000001, 777, 1)",
    "INSERT INTO PARAM_01 VALUES (100000010, 100000001, 60, 1)",
    "INSERT INTO PARAM_01 VALUES (100000011, 100000001, 91, 1)",
    "INSERT INTO PARAM_01 VALUES (100000012, 100000001, 92, 1)",
    "INSERT INTO PARAM_01 VALUES (100000013, 100000001, 93, 1)",
    "INSERT INTO PARAM_01 VALUES (100000014, 100000001, 150, 0)",
    "INSERT INTO PARAM_01 VALUES (100000015, 100000001, 95, 1)",
    "INSERT INTO PARAM_01 VALUES (100000020, 100000001, 4, 2)",
    "INSERT INTO PARAM_01 VALUES (100000021, 100000020, 4, 3)",
    "INSERT INTO PARAM_01 VALUES (100000030, 100000001, 4, 4)",
    "INSERT INTO PARAM_01 VALUES (100000031, 100000030, 16, 2)",
    "INSERT INTO PARAM_01 VALUES (100000032, 100000030, 16, 3)",
    "INSERT INTO HODN_001 VALUES (1, 'Koreň'), (2, 'Zasklievacia tabuľka'), (3, ' T1 '), (4, 'Zoznam')",
    "INSERT INTO HODN_010 VALUES (1, 'Biela ', 3), (2, 'Červená', 1), (3, 'Modrá', 2)",
    "INSERT INTO HODN_040 VALUES (1, 1205, 'A-7', 'Profil', 12.5, 'ks', 3, 4)",
    "INSERT INTO HODN_031 VALUES (1, 100, 200.5, 300, 400)",
    "INSERT INTO HODN_002 VALUES (1, 12.5)",
    "UPDATE OBJEKTY SET PARAM = 100000020 WHERE ID_PARAM = 25",
};

// Fixture for tests that need a database file. Rows go in and come out through SqlFile on the file
// itself, while the calls under test work through db and store, so an expectation does not rely on
// the code it checks. The usual order is makeBkd, then run for further rows, then open.
struct StoreTest : EmptyFolderSession {
    QString file(const QString& name = "BKD1") const { return QDir(dir.path()).filePath(name + ".sqlite"); }
    // With tree false the parameter tables get no kTree rows, which lets a test insert its own
    // nodes under the same identifiers, such as 100000001. The types go in first in both cases,
    // since nodes are interpreted through them.
    void makeBkd(const QString& name = "BKD1", bool tree = true) {
        schema::writeSqliteFile(demo::buildEmptyBkd(name), file(name));
        QStringList s;
        for (const char* t : kTypes) s << t;
        if (tree)
            for (const char* t : kTree) s << t;
        run(s, name);
    }
    // Writes to the file behind the store's back. Rows that are read at each call are seen at
    // once, but the object anchors are loaded at opening, so a change to OBJEKTY needs another
    // open() before the store knows it.
    void run(const QStringList& statements, const QString& name = "BKD1") {
        SqlFile(file(name)).run(statements);
    }
    // Yields one column as text. Tests that compare several fields therefore join them in SQL, as
    // in ID_PARAM || ':' || ID_MAJ_PARAM.
    QStringList col(const QString& sql, const QString& name = "BKD1") const { return SqlFile(file(name)).column(sql); }
    // ASSERT_TRUE inside a helper leaves the helper alone and not the calling test, so after a
    // failed opening the test runs on and reports further failures; the first one is the one to
    // look at.
    void open(const QString& name = "BKD1") { ASSERT_TRUE(db->Open_BKD(name, 1, true)); }
    ParameterStore& p() { return store->params; }
    ValueWriters& w() { return store->writers; }
    BranchOperations& b() { return store->branches; }
};

}  // namespace

// Needs no database: the rules work on numbers and names alone. The table number is the identifier
// divided by 100000000 and narrowed to eight bits, so 2147483647 gives 21, -5 gives 0 and
// -100000001 gives -1, which reads as 255. The numbers 0 and 255 have no table name.
TEST(StoreTableRules, IdentifiersAndNames) {
    struct Case { int32_t id; const char* table; uint8_t number; };
    const Case cases[] = {
        {100000001, "PARAM_01", 1}, {199999999, "PARAM_01", 1}, {100000000, "PARAM_01", 1},
        {200000002, "PARAM_02", 2}, {2147483647, "PARAM_21", 21}, {99999999, "", 0},
        {0, "", 0},                 {-5, "", 0},                 {-100000001, "", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tabulka_Parametra(c.id), c.table) << c.id;
        EXPECT_EQ(tables::tableNumber(c.id), c.number) << c.id;
    }
    // The message reports the table number after narrowing, here 255, and not the identifier that
    // was passed in.
    EXPECT_EQ(tables::outOfRangeMessage(-100000001), "Chyba: 255 - číslo tabuľky parametrov je mimo rozsah 1 až 99");

    // The two rules are independent. "HODN_001; DROP" yields value table 1 although it is no plain
    // name, and TYP_PARAM is plain without having a number. Code that puts a name into a statement
    // must therefore ask isPlainTableName and cannot rely on a number having been found.
    struct Name { const char* name; bool plain; int valueTable; };
    const Name names[] = {
        {"HODN_031", true, 31},       {"HODN_010_EN", true, 10}, {"HODN_001", true, 1},
        {"TYP_PARAM", true, -1},      {"hodn_031", true, -1},    {"HODN_ABC", true, -1},
        {"HODN_001; DROP", false, 1}, {"a b", false, -1},        {"[HODN_001]", false, -1},
        {"", false, -1},              {"1HODN", false, -1},      {"dbo.HODN_001", false, -1},
        {"HODN_001\n", false, 1},     {"_9", true, -1},
    };
    for (const Name& n : names) {
        EXPECT_EQ(tables::isPlainTableName(n.name), n.plain) << n.name;
        // The value -1 stands for "no number". The prefix is matched with case, so hodn_031 has
        // none, while a language suffix is ignored and HODN_010_EN gives 10.
        EXPECT_EQ(tables::valueTableNumber(n.name).value_or(-1), n.valueTable) << n.name;
    }
    // The longest accepted name has 128 characters, which is also the limit of a SQL Server
    // identifier; 129 is refused.
    EXPECT_TRUE(tables::isPlainTableName(QString(128, 'T')));
    EXPECT_FALSE(tables::isPlainTableName(QString(129, 'T')));
    // Letters outside ASCII are refused, although a general test for letters would let them
    // through.
    EXPECT_FALSE(tables::isPlainTableName(QStringLiteral("HODN_čí")));
    EXPECT_TRUE(tables::isParamTableName("PARAM_07"));
    // The underscore has to be a real one. The listing of parameter tables uses LIKE 'PARAM_%',
    // where the underscore matches any single character, so a table called PARAMX07 can turn up in
    // that list and has to be dropped here.
    EXPECT_FALSE(tables::isParamTableName("PARAMX07"));
    // The number has exactly two digits in the accepted names, and unlike the HODN_ prefix the
    // word PARAM is matched without regard to case.
    EXPECT_FALSE(tables::isParamTableName("PARAM_7"));
    EXPECT_TRUE(tables::isParamTableName("param_12"));
    // A line break at the end is refused; a pattern that ends in a plain $ can accept it in common
    // regex engines.
    EXPECT_FALSE(tables::isParamTableName("PARAM_07\n"));
}

// Opening fills slots 1 to 101 from OBJEKTY. Rows with other numbers are ignored, and asking for a
// slot outside the range answers 0.
TEST_F(StoreTest, OpeningLoadsTheAnchorsOfOneToOneHundredOne) {
    makeBkd();
    // Rows 0 and 150 lie just outside and well outside the range and carry values other than 0, so
    // the zeros expected below show that they were not loaded.
    run({"INSERT INTO OBJEKTY VALUES (0, 5), (150, 6)", "UPDATE OBJEKTY SET PARAM = NULL WHERE ID_PARAM = 2",
         "UPDATE OBJEKTY SET PARAM = 777 WHERE ID_PARAM = 101"});
    // A leftover from an earlier database. Opening has to overwrite it even though the row holds
    // NULL; skipping NULL rows would leave 42 in the slot.
    p().ObjektyBKD.param[2] = 42;
    open();
    EXPECT_TRUE(db->ObjektyNacitane);
    EXPECT_EQ(p().ObjektyBKD[25], 100000020);
    // The last slot of the range, which catches a loop that stops one short.
    EXPECT_EQ(p().ObjektyBKD[101], 777);
    EXPECT_EQ(p().ObjektyBKD[2], 0);  // NULL reads as 0
    EXPECT_EQ(p().ObjektyBKD[0], 0);
    EXPECT_EQ(p().ObjektyBKD[150], 0);

    // An OBJEKTY table without rows makes the opening fail with a message.
    makeBkd("EMPTY", false);
    run({"DELETE FROM OBJEKTY"}, "EMPTY");
    EXPECT_FALSE(db->Open_BKD("EMPTY", 2, true));
    EXPECT_EQ(ui.messages, L{"Nedajú sa načítať objekty BKD"});
    // The flag was true after the first opening, so a failed one has to clear it; otherwise the
    // anchors of BKD1 would pass for those of EMPTY.
    EXPECT_FALSE(db->ObjektyNacitane);
}

// Kontrola_BKD looks the database up in BKDS and the language in MUTACIE, opens the database if it
// is not current and then sets the value table names. It needs the system database connected
// first.
TEST_F(StoreTest, KontrolaBkdSelectsDatabaseAndLanguage) {
    makeBkd();
    run({"CREATE TABLE HODN_001_EN (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)",
         "CREATE TABLE HODN_040_EN (ID_HODN INTEGER PRIMARY KEY, KARTA INTEGER, MATER_C TEXT, NAZOV TEXT,"
         " JEDN_CENA NUMERIC, M_J TEXT, DODAVATEL INTEGER, ART_SKUP INTEGER)"});
    // The rows cover the shapes a name can have: surrounded by blanks, empty, blank, NULL and not
    // a plain table name. Trimming is needed for ' BKD1 ' as well, since the current database must
    // come out as BKD1.
    fixture::makeDatabase(dir.path(), "BDS", 3,
                          {"CREATE TABLE BKDS (ID_BKD INTEGER, DATABAZA TEXT, NAZOV TEXT, POPIS TEXT,"
                           " JAZYK_NAZOV TEXT, STRUKTURA INTEGER)",
                           "CREATE TABLE MUTACIE (ID_BKD INTEGER, ID_MUTACIA INTEGER, JAZYK_NAZOV TEXT, HODN_001 TEXT,"
                           " HODN_010 TEXT, HODN_040 TEXT, TYP_HODN TEXT, TYP_PARAM TEXT)",
                           "INSERT INTO BKDS VALUES (7, ' BKD1 ', 'Demo', '', 'slovenčina', 4)",
                           "INSERT INTO MUTACIE VALUES (7, 1, 'English', ' HODN_001_EN ', '', 'HODN_040_EN', NULL, '')",
                           "INSERT INTO MUTACIE VALUES (7, 2, 'Deutsch', 'HODN_001_DE', 'HODN_010_DE', '  ', '', '')",
                           "INSERT INTO MUTACIE VALUES (7, 3, 'Zlý', 'HODN_001 x', '', '', '', '')"});
    EXPECT_FALSE(p().Kontrola_BKD(7, 0));  // the system database is not connected
    ASSERT_TRUE(db->OpenBDS("BDS", 0));

    ASSERT_TRUE(p().Kontrola_BKD(7, 1));
    EXPECT_EQ(db->AktBKD.name, "BKD1");
    EXPECT_EQ(db->AktBKD.id, 7);
    EXPECT_TRUE(db->ObjektyNacitane);
    EXPECT_EQ(p().AktMutacia, 1);
    // A default AktTabulkyT holds the base names, so the expected value states just what the
    // language replaces. The empty HODN_010 and TYP_PARAM and the NULL TYP_HODN leave the base
    // names in place.
    AktTabulkyT en;
    en.HODN_001 = "HODN_001_EN";
    en.HODN_040 = "HODN_040_EN";
    EXPECT_EQ(p().AktTabulky, en);

    // The current database: a new language changes the names only; a blank card table is the base one.
    db->ADOConnection1.resetStatementCount();
    // The names have to be built from the base set and not from those of the previous language:
    // Deutsch has a blank HODN_040, and HODN_040_EN must not survive the change. The HODN_001_DE
    // table does not exist in BKD1, so the switch does not check for it.
    ASSERT_TRUE(p().Kontrola_BKD(7, 2));
    AktTabulkyT de;
    de.HODN_001 = "HODN_001_DE";
    de.HODN_010 = "HODN_010_DE";
    EXPECT_EQ(p().AktTabulky, de);
    // Language 0 is the base language. It has no row in MUTACIE and still succeeds.
    ASSERT_TRUE(p().Kontrola_BKD(7, 0));
    EXPECT_EQ(p().AktTabulky, AktTabulkyT{});
    EXPECT_EQ(p().AktMutacia, 0);
    // Both changes kept the database, so nothing was sent on its connection; the names come from
    // the system database.
    EXPECT_EQ(db->ADOConnection1.statementCount(), 0);

    // A name that is no plain table name, a language or a database that is not listed.
    EXPECT_FALSE(p().Kontrola_BKD(7, 3));
    EXPECT_FALSE(p().Kontrola_BKD(7, 9));
    // After both refusals the names and the language are still those of language 0. A partly
    // applied language 3 would show here.
    EXPECT_EQ(p().AktTabulky, AktTabulkyT{});
    EXPECT_EQ(p().AktMutacia, 0);
    EXPECT_FALSE(p().Kontrola_BKD(8, 0));
    EXPECT_EQ(db->ADOQuery51.sql(), "SELECT * FROM BKDS ORDER BY ID_BKD");
    // The query still carries 7 although 8 was asked for last: an unlisted database is refused
    // before its languages are read.
    EXPECT_EQ(db->ADOQuery52.sql(), "SELECT * FROM MUTACIE WHERE ID_BKD = 7");
}

// Popis_Parametra goes from the node to its type in TYP_PARAM, to the value type in TYP_HODN and
// from there to the value row. Each failing step has its own message, and the cases below break
// the chain at one step after another.
TEST_F(StoreTest, PopisParametraResults) {
    makeBkd();
    open();
    struct Case { int32_t id; L result; };
    // Value type 0 gives a success without values and value type 2 gives ID_HODN itself, here
    // 100000002. A node with ID_HODN 0 fails with an empty text. Values come back untrimmed, as in
    // "Biela ". A source outside the HODN_ tables, CUDZIA, can still be read.
    const QList<Case> cases = {
        {100000001, {"OK", "Koreň"}},
        {100000002, {"OK", "Biela ", "3"}},
        {100000003, {"OK", "1205", "A-7", "Profil", "12.5", "ks", "3", "4"}},
        {100000010, {"OK", "12.5"}},
        {100000005, {"OK", "100000002"}},
        {100000014, {"OK"}},
        {100000007, {""}},
        {100000015, {"OK", "cudzia"}},
        {100000999, {"Neexistuje záznam pre PARAM: 100000999"}},
        {100000009, {"Neexistuje záznam pre TYP_PARAM: 777"}},
        {100000011, {"Neexistuje TYP_HODN: 5"}},
        {100000012, {"Nenadefinovaný ZDROJ pre TYP_HODN: 9"}},
        {100000008, {"Neexistuje záznam pre HODN: 99 v tabuľke: HODN_001"}},
        {100000013, {"Chyba SQL pri hľadaní záznamu pre HODN: 1 v tabuľke: HODN_001; DROP TABLE OBJEKTY"}},
        {500000001, {"Chyba SQL pri hľadaní záznamu pre PARAM: 500000001"}},
        {5, {"Chyba: 0 - číslo tabuľky parametrov je mimo rozsah 1 až 99"}},
    };
    for (const Case& c : cases) EXPECT_EQ(arr(p().Popis_Parametra(c.id)), c.result) << c.id;
    // The source named "HODN_001; DROP TABLE OBJEKTY" was reported as an SQL error above. The
    // unchanged row count shows that its second half did not run.
    EXPECT_EQ(col("SELECT count(*) FROM OBJEKTY"), L{"102"});

    // A type table without the value-type column: an error the steps do not name.
    run({"CREATE TABLE TYP_PARAM_X (ID_TYP_PARAM INTEGER, NAZOV_PARAMETRA TEXT)",
         "INSERT INTO TYP_PARAM_X VALUES (4, 'x'), (16, 'y')"});
    // The table names are taken from AktTabulky at the time of the call, so changing the member
    // redirects the next read without another opening.
    p().AktTabulky.TYP_PARAM = "TYP_PARAM_X";
    EXPECT_EQ(arr(p().Popis_Parametra(100000001)), L{"Chyba v \"Popis_Parametra\" pre param: 100000001"});
    // The list keeps what it had read before the type failed: the ID_HODN values 2 and 3 of the
    // two children follow the error text.
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000030, "16", true)),
              (L{"Chyba v \"Zoznam_Parametrov\" pre maj_param: 100000030 a typ: 16", "2", "3"}));
    // A missing table fails in the type query itself and gets the message of that step, whereas
    // the table with a missing column above passed the query and ended in the general message.
    p().AktTabulky.TYP_PARAM = "NEEXISTUJE";
    EXPECT_EQ(arr(p().Popis_Parametra(100000001)), L{"Chyba SQL pri hľadaní záznamu pre TYP_PARAM: 4"});
}

// Zoznam_Parametrov lists the children of one type under an owner, as identifiers or, with the
// last argument true, as values. Adresa_Parametra answers for a single child and
// Adresa_Maj_Parametra goes upwards to the owner.
TEST_F(StoreTest, ChildListsAndAddresses) {
    makeBkd();
    // Adds the nodes 100001001 to 100001300 under 100000040, which has no row of its own; the list
    // depends on ID_MAJ_PARAM and not on the owner's existence.
    run({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 300)"
         " INSERT INTO PARAM_01 SELECT 100001000 + i, 100000040, 150, 0 FROM n"});
    open();
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000030, "16", false)), (L{"OK", "100000031", "100000032"}));
    // Of a label with an order number the list returns the text alone: Červená, without the 1 that
    // Popis_Parametra would add.
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000030, "16", true)), (L{"OK", "Červená", "Modrá"}));
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000001, "84", true)), (L{"OK", "100000002"}));
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000020, "4", true)), (L{"OK", " T1 "}));
    // No children of the type is a success with an empty list. Adresa_Parametra treats the same
    // situation as a failure further down.
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000030, "4", true)), L{"OK"});
    // The children have ID_HODN 0, 99, 2 and 4. The first one without a value row names the error,
    // and the raw numbers of all four follow it, including those that do have a row.
    // Popis_Parametra answers the node with 0 by an empty error instead.
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000001, "4", true)),
              (L{"Neexistuje záznam pre HODN: 0 v tabuľke: HODN_001", "0", "99", "2", "4"}));
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000001, "777", true)), (L{"Neexistuje záznam pre TYP_PARAM: 777", "1"}));
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000001, "91", true)), (L{"Neexistuje TYP_HODN: 5", "1"}));
    EXPECT_EQ(arr(p().Zoznam_Parametrov(100000001, "x", false)),
              L{"Chyba SQL pri hľadaní záznamov pre ID_MAJ_PARAM = 100000001 s ID_TYP_PARAM = x"});
    EXPECT_EQ(arr(p().Zoznam_Parametrov(900000001, "4", false)),
              L{"Chyba SQL pri hľadaní záznamov pre ID_MAJ_PARAM = 900000001 s ID_TYP_PARAM = 4"});
    // 300 children plus the leading "OK" make 301 elements.
    const L many = arr(p().Zoznam_Parametrov(100000040, "150", false));
    ASSERT_EQ(many.size(), 301);  // more than 255 children of one type are served
    EXPECT_EQ(many.last(), "100001300");

    struct Case { int32_t owner; const char* typ; L result; };
    // An address is given when there is exactly one child of the type. Two children and none both
    // end in an empty error, so a caller cannot tell them apart from this answer.
    const QList<Case> cases = {
        {100000001, "16", {"OK", "100000002"}},
        {100000030, "16", {""}},  // two children of the type
        {100000030, "4", {""}},
        {0, "4", {"Chyba: 0 - číslo tabuľky parametrov je mimo rozsah 1 až 99"}},
        {900000001, "4", {"Chyba SQL pri hľadaní záznamov pre ID_MAJ_PARAM = 900000001 s ID_TYP_PARAM = 4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(arr(p().Adresa_Parametra(c.owner, c.typ)), c.result) << c.owner << c.typ;
    EXPECT_EQ(arr(p().Adresa_Maj_Parametra(100000021)), (L{"OK", "100000020"}));
    // A root has the owner 0, which is a valid answer; a missing node gives an empty error
    // instead.
    EXPECT_EQ(arr(p().Adresa_Maj_Parametra(100000001)), (L{"OK", "0"}));
    EXPECT_EQ(arr(p().Adresa_Maj_Parametra(100000999)), L{""});
    EXPECT_EQ(arr(p().Adresa_Maj_Parametra(900000001)), L{"Chyba SQL pri hľadaní záznamu pre ID_PARAM = 900000001"});
    // The failures above were handed back in the results and no message was shown to the user.
    EXPECT_EQ(ui.messages, L{});
}

// Popis_Parametra_txt turns a node into text parts and hands errors on. Nazov_Parametra gives one
// caption and answers failures with an empty string.
TEST_F(StoreTest, NamesOfNodes) {
    makeBkd();
    run({"INSERT INTO PARAM_01 VALUES (100000050, 100000001, 49, 2)", "INSERT INTO HODN_031 VALUES (2, 0.5, 1, 2.25, 3)",
         "INSERT INTO PARAM_01 VALUES (100000051, 100000001, 84, 0)",
         "INSERT INTO PARAM_01 VALUES (100000052, 100000001, 17, 1)"});
    open();
    EXPECT_EQ(arr(p().Popis_Parametra_txt(100000003)), (L{"OK", "1205", "Profil", "A-7"}));
    // The catalogue points type 49 at value type 4, which is HODN_002 with 12.5 in row 1. The text
    // nevertheless comes from row 1 of HODN_031, so the type number decides here and not the
    // catalogue.
    EXPECT_EQ(arr(p().Popis_Parametra_txt(100000004)), (L{"OK", "Raster: šírka od 100 do 200.5 výška od 300 do 400"}));
    EXPECT_EQ(arr(p().Popis_Parametra_txt(100000050)), (L{"OK", "Raster: šírka od 0.5 do 1 výška od 2.25 do 3"}));
    EXPECT_EQ(arr(p().Popis_Parametra_txt(100000999)), L{"Neexistuje záznam pre PARAM: 100000999"});
    EXPECT_EQ(arr(p().Popis_Parametra_txt(100000008)), L{"Neexistuje záznam pre HODN: 99 v tabuľke: HODN_001"});
    // -1 divided by 100000000 is 0, hence table number 0 in the message and not 255.
    EXPECT_EQ(arr(p().Popis_Parametra_txt(-1)), L{"Chyba: 0 - číslo tabuľky parametrov je mimo rozsah 1 až 99"});
    run({"DELETE FROM HODN_040"});
    EXPECT_EQ(arr(p().Popis_Parametra_txt(100000003)), L{"Neexistuje záznam pre HODN: 1 v tabuľke: HODN_040"});
    // Puts the card back with a blank after its name. The caption "Karta 1205:  Profil A-7"
    // expected below has a single blank before A-7, so the name must be trimmed.
    run({"INSERT INTO HODN_040 VALUES (1, 1205, 'A-7', 'Profil ', 12.5, 'ks', 3, 4)"});

    // Mode 1 names a node by its own label, mode 2 by the label of the node it refers to, and mode
    // 3 gives the caption under an owner. The owner matters in mode 3; the cases of the other
    // modes pass 0.
    struct Case { int mode; int32_t id; int32_t owner; const char* name; };
    // In mode 3, type 16 puts the order in front ("3.- Biela") and type 17 does not. Type 156
    // shows its name with the raw ID_HODN ("Počet: 7"). Node 100000021 is named by its identifier
    // because its owner is anchor 25, set to 100000020 by kTree. A missing source falls back to
    // the type's name, a missing type to an empty caption.
    const Case cases[] = {
        {3, 100000002, 100000001, "3.- Biela"},
        {3, 100000052, 100000001, "Biela"},  // an ordered label of a type shown without its order
        {3, 100000003, 100000001, "Karta 1205:  Profil A-7"},
        {3, 100000004, 100000001, "Raster: šírka od 100 do 200.5 výška od 300 do 400"},
        {3, 100000006, 100000001, "Počet: 7"},
        {3, 100000014, 100000001, "Nastavenie"},
        {3, 100000012, 100000001, "Bez zdroja"},
        {3, 100000005, 100000001, "Odkaz"},
        {3, 100000021, 100000020, "Zaskl. tabuľka č.: 100000021"},
        {3, 100000009, 100000001, ""},
        {3, 100000001, 0, "Koreň"},
        {1, 100000001, 0, "Koreň"},
        {1, 100000021, 0, "T1"},
        {1, 100000014, 0, ""},  // no value
        {1, 100000007, 0, ""},
        {2, 100000005, 0, "Biela"},
        {2, 100000051, 0, ""},  // a reference to nothing
        {2, 100000001, 0, ""},  // a label is no reference
        {2, 100000999, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(p().Nazov_Parametra(c.mode, c.id, c.owner), c.name) << c.mode << ' ' << c.id;

    // Without a glazing-table group a root named in mode 3 keeps its label.
    run({"UPDATE OBJEKTY SET PARAM = 0 WHERE ID_PARAM = 25"});
    // The anchors are read at opening, so the update above takes effect here.
    open();
    // Anchor 25 and the owner of a root are now both 0. Comparing them without excluding 0 would
    // caption each root as a glazing table.
    EXPECT_EQ(p().Nazov_Parametra(3, 100000001, 0), "Koreň");
}

// The captions of a screenful read together are those of Nazov_Parametra node by node, the
// failures included, in a handful of statements however many nodes there are.
TEST_F(StoreTest, TreeCaptionsOfManyNodesAsNazovParametra) {
    makeBkd();
    run({"INSERT INTO PARAM_01 VALUES (100000050, 100000001, 49, 2)", "INSERT INTO HODN_031 VALUES (2, 0.5, 1, 2.25, 3)",
         "INSERT INTO PARAM_01 VALUES (100000051, 100000001, 84, 0)",
         "INSERT INTO PARAM_01 VALUES (100000052, 100000001, 17, 1)",
         "INSERT INTO PARAM_01 VALUES (100000053, 100000001, 53, 42)",  // a card that is not there
         "INSERT INTO PARAM_01 VALUES (100000054, 100000001, 16, 77)"});  // a label that is not there
    open();
    // The three owners lead to different captions: the root has children of mixed types and broken
    // ones, 100000020 is the glazing-table group of anchor 25, and 100000030 holds labels with an
    // order number.
    for (int32_t owner : {100000001, 100000020, 100000030}) {
        std::vector<int32_t> ids;
        for (const QString& id : col(QStringLiteral("SELECT ID_PARAM FROM PARAM_01 WHERE ID_MAJ_PARAM = %1").arg(owner)))
            ids.push_back(id.toInt());
        ids.insert(ids.end(), {100000999, 200000001, -1});  // no row, no table, out of range
        const qint64 before = db->ADOConnection1.statementCount();
        const std::vector<QString> captions = treeCaptions(*db, p(), owner, ids);
        // Under the first owner there are 21 children and the three added identifiers, 24 in all,
        // so a reading per node would go well past the limit. The count is taken before the
        // comparison, since Nazov_Parametra sends statements of its own.
        EXPECT_LE(db->ADOConnection1.statementCount() - before, 8);
        // A caption is returned for each identifier in the order asked, an empty one for those
        // that fail. Leaving them out would shift the later captions to the wrong nodes.
        ASSERT_EQ(captions.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(captions[i], p().Nazov_Parametra(3, ids[i], owner)) << ids[i];
    }
    EXPECT_EQ(treeCaptions(*db, p(), 100000001, {100000002, 100000003})[1], QString("Karta 1205:  Profil A-7"));

    // Without the value types' table the rows and types are read on their own: what needs no
    // value type is still named as Nazov_Parametra names it.
    run({"ALTER TABLE TYP_HODN RENAME TO TYP_HODN_INAK"});
    open();
    std::vector<int32_t> ids;
    for (const QString& id : col(QStringLiteral("SELECT ID_PARAM FROM PARAM_01 WHERE ID_MAJ_PARAM = 100000001")))
        ids.push_back(id.toInt());
    const std::vector<QString> captions = treeCaptions(*db, p(), 100000001, ids);
    // Equality alone would also hold if both sides gave nothing but empty captions, so the test
    // counts the ones with text.
    int named = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(captions[i], p().Nazov_Parametra(3, ids[i], 100000001)) << ids[i];
        named += captions[i].isEmpty() ? 0 : 1;
    }
    EXPECT_GT(named, 0);
}

// Each writer stores a value row and a node row and returns both identifiers. Every case runs
// three writes: with allocated identifiers, with given ones, and with the same given ones again.
TEST_F(StoreTest, WritersOfEveryValueTable) {
    makeBkd("BKD1", false);
    // The rows leave gaps to show that allocation takes the highest identifier plus one and does
    // not fill holes: the first node becomes 200100000, the first HODN_002 row 8 and the first
    // HODN_031 row 4.
    run({"INSERT INTO PARAM_02 VALUES (200000001, 0, 4, 1), (200099999, 200000001, 4, 1)",
         "INSERT INTO HODN_002 VALUES (7, 1)", "INSERT INTO HODN_031 VALUES (3, 1, 2, 3, 4)"});
    open();
    // Table, type and owner. The members left at their defaults are the object, the node
    // identifier and the value identifier, where 0 means no anchor to update and an identifier to
    // be allocated.
    NodeSpec n{"PARAM_02", "60", 200000001};
    // (writer, value table, the value row written)
    struct Case { std::function<bool(const NodeSpec&, NodeIds*)> write; const char* table; const char* row; };
    // Decimals are cut and not rounded: 12.34567 becomes 12.3456, -1.23456 becomes -1.2345, and
    // HODN_004 keeps two places, 12.34. The order passed for HODN_010 is the last one in use, so 5
    // is stored as 6. Texts with apostrophes must arrive unchanged.
    const QList<Case> cases = {
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_001(s, "Rez 'A'", o); }, "HODN_001", "Rez 'A'"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_002(s, 12.34567, o); }, "HODN_002", "12.3456"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_004(s, 12.34567, o); }, "HODN_004", "12.34"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_010(s, "Biela", 5, o); }, "HODN_010", "Biela|6"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_011(s, -3, 2147483647, o); }, "HODN_011", "-3|2147483647"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_012(s, 0.5, -1.23456, o); }, "HODN_012", "0.5|-1.2345"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_013(s, 9, 3.14159, o); }, "HODN_013", "9|3.1415"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_020(s, 1, 2.5, 3.99999, o); }, "HODN_020", "1|2.5|3.9999"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_021(s, 1, 2, 3, o); }, "HODN_021", "1|2|3"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_030(s, 1, 2, 3, 4, o); }, "HODN_030", "1|2|3|4"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_031(s, 100, 200.55555, 0, 1e6, o); }, "HODN_031",
         "100|200.5555|0|1000000"},
        {[&](auto& s, auto* o) { return w().Napln_Parameter_HODN_032(s, 7, 8, 0.1, 0.25, o); }, "HODN_032", "7|8|0.1|0.25"},
        {[&](auto& s, auto* o) {
             // The card number is 2^53 + 1, the first whole number a double cannot hold. It would
             // come back as 9007199254740992 if it passed through floating point on the way.
             return w().Napln_Parameter_HODN_040(s, 9007199254740993LL, "M-1", "Krídlo 'X'", 12.34567, "m", 65535, 2, o);
         },
         "HODN_040", "9007199254740993|M-1|Krídlo 'X'|12.3456|m|65535|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString t = c.table;
        const QString cols = QString(c.row).count('|') == 0 ? "HODN" : "*";
        // Allocated identifiers: the highest plus one in the parameter table and in the value table.
        const int32_t nextHodn = col("SELECT coalesce(max(ID_HODN), 0) + 1 FROM " + t)[0].toInt();
        // Read before the write, because afterwards the maximum already includes the new row.
        const int32_t nextParam = col("SELECT max(ID_PARAM) + 1 FROM PARAM_02")[0].toInt();
        NodeIds ids;
        ASSERT_TRUE(c.write(n, &ids));
        EXPECT_EQ(ids.idParam, nextParam);
        EXPECT_EQ(ids.idHodn, nextHodn);
        const QString row = cols == "HODN" ? col("SELECT HODN FROM " + t + " WHERE ID_HODN = " + QString::number(ids.idHodn))[0]
                                           : QString();
        if (cols == "HODN") EXPECT_EQ(row, c.row);
        else {
            QStringList fields;
            // Column 0 is ID_HODN, so cid > 0 leaves the value columns, in table order. They are
            // read one at a time because col returns a single column.
            const QStringList names = col("SELECT name FROM pragma_table_info('" + t + "') WHERE cid > 0 ORDER BY cid");
            for (const QString& f : names)
                fields << col("SELECT " + f + " FROM " + t + " WHERE ID_HODN = " + QString::number(ids.idHodn))[0];
            EXPECT_EQ(fields.join('|'), c.row);
        }
        EXPECT_EQ(col("SELECT ID_MAJ_PARAM || ',' || ID_TYP_PARAM || ',' || ID_HODN FROM PARAM_02 WHERE ID_PARAM = " +
                      QString::number(ids.idParam)),
                  L{QString("200000001,60,%1").arg(ids.idHodn)});

        // Given identifiers are used unchanged; the object anchor follows the node.
        NodeSpec given = n;
        // The pointer difference is the index of the case, which gives every case a node of its
        // own in the shared PARAM_02. The numbers stay below 200099999, so the given identifiers
        // do not move the maximum that the next case allocates from.
        given.idParam = 200050000 + int32_t(&c - &cases[0]);
        given.idHodn = 5000 + int32_t(&c - &cases[0]);
        given.object = 25;
        NodeIds out;
        ASSERT_TRUE(c.write(given, &out));
        EXPECT_EQ(out.idParam, given.idParam);
        EXPECT_EQ(out.idHodn, given.idHodn);
        EXPECT_EQ(col("SELECT PARAM FROM OBJEKTY WHERE ID_PARAM = 25"), L{QString::number(given.idParam)});
        EXPECT_EQ(col("SELECT count(*) FROM " + t + " WHERE ID_HODN = " + QString::number(given.idHodn)), L{"1"});
        // A given identifier that is taken: the insert fails and the writer says so.
        EXPECT_FALSE(c.write(given, &out));
    }

    // A node without a value row stores the given ID_HODN; a type that is no number writes nothing.
    NodeIds ids;
    // The specification carries 99 as value identifier, but this writer stores its argument
    // 200000002 and returns that, since a reference has no value row to number.
    ASSERT_TRUE(w().Napln_Parameter_Hodn({"PARAM_02", "84", 200000001, 0, 0, 99}, 200000002, &ids));
    EXPECT_EQ(ids.idHodn, 200000002);
    EXPECT_EQ(col("SELECT ID_HODN FROM PARAM_02 WHERE ID_PARAM = " + QString::number(ids.idParam)), L{"200000002"});
    const QString before = col("SELECT count(*) FROM PARAM_02")[0];
    EXPECT_FALSE(w().Napln_Parameter_HODN_002({"PARAM_02", "60) --", 200000001}, 1, &ids));
    // A number that is not finite cannot be written as an SQL literal; the writer refuses it
    // before a node row appears, which the count below confirms.
    EXPECT_FALSE(w().Napln_Parameter_HODN_002({"PARAM_02", "60", 200000001}, std::nan(""), &ids));
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_02")[0], before);
}

// Covers the next identifier of a table and the highest order among the labels of one type under
// one owner.
TEST_F(StoreTest, AllocatorsAndOrderNumbers) {
    makeBkd("BKD1", false);
    run({"INSERT INTO PARAM_02 VALUES (200000001, 0, 4, 1), (200000002, 200000001, 4, 1)"});
    open();
    int32_t id = 0;
    ASSERT_TRUE(w().Zist_ID_PAR_New("PARAM_02", id));
    EXPECT_EQ(id, 200000003);
    ASSERT_TRUE(w().Zist_ID_PAR_New("PARAM_03", id));
    EXPECT_EQ(id, 1);  // an empty table: the root is always written with a given identifier
    ASSERT_TRUE(w().Zist_ID_HODN_New("HODN_021", id));
    EXPECT_EQ(id, 1);
    // A missing table is a failure and is kept apart from an empty one, which answers 1.
    EXPECT_FALSE(w().Zist_ID_PAR_New("PARAM_77", id));
    // The highest identifier is the largest 32-bit number. Adding one would overflow, so the
    // allocator has to fail instead of handing out a negative number.
    run({"INSERT INTO HODN_030 VALUES (2147483647, 0, 0, 0, 0)"});
    EXPECT_FALSE(w().Zist_ID_HODN_New("HODN_030", id));

    // Passing order 0 makes the writer look the order up. Numbering is separate for each pair of
    // owner and type: the second label of type 16 gets 2, while another type or another owner
    // starts at 1 again.
    NodeIds a, b, c, d;
    ASSERT_TRUE(w().Napln_Parameter_HODN_010({"PARAM_02", "16", 200000001}, "Prvá", 0, &a));
    ASSERT_TRUE(w().Napln_Parameter_HODN_010({"PARAM_02", "16", 200000001}, "Druhá", 0, &b));
    ASSERT_TRUE(w().Napln_Parameter_HODN_010({"PARAM_02", "17", 200000001}, "Iný typ", 0, &c));
    ASSERT_TRUE(w().Napln_Parameter_HODN_010({"PARAM_02", "16", 200000002}, "Iný majiteľ", 0, &d));
    EXPECT_EQ(a.order, 1);
    EXPECT_EQ(b.order, 2);
    EXPECT_EQ(c.order, 1);
    EXPECT_EQ(d.order, 1);
    EXPECT_EQ(col("SELECT HODN1 || ':' || HODN2 FROM HODN_010 ORDER BY ID_HODN"),
              (L{"Prvá:1", "Druhá:2", "Iný typ:1", "Iný majiteľ:1"}));
    int32_t order = -1;
    ASSERT_TRUE(w().Zist_Porad_Hodn010("PARAM_02", "16", 200000001, order));
    // The answer is the highest order in use and not the next free one; the writer adds the one
    // itself.
    EXPECT_EQ(order, 2);
    EXPECT_FALSE(w().Zist_Porad_Hodn010("PARAM_77", "16", 200000001, order));
}

// The identifier has to be allocated from the same table the row is written to. HODN_001_EN ends
// at 4 and gives 5, whereas the base table would give 2.
TEST_F(StoreTest, WritersUseTheTablesOfTheLanguage) {
    makeBkd("BKD1", false);
    run({"CREATE TABLE HODN_001_EN (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)", "INSERT INTO HODN_001_EN VALUES (4, 'x')",
         "INSERT INTO HODN_001 VALUES (1, 'a')", "INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1)"});
    open();
    p().AktTabulky.HODN_001 = "HODN_001_EN";
    NodeIds ids;
    ASSERT_TRUE(w().Napln_Parameter_HODN_001({"PARAM_01", "4", 100000001}, "Frame", &ids));
    EXPECT_EQ(ids.idHodn, 5);
    EXPECT_EQ(col("SELECT HODN FROM HODN_001_EN WHERE ID_HODN = 5"), L{"Frame"});
    EXPECT_EQ(col("SELECT count(*) FROM HODN_001"), L{"1"});
}

// Zmaz_Vetvu removes what lies below a node and, with the second argument true, the node itself
// together with its value row. Nodes of a type with SYST 1 are kept.
TEST_F(StoreTest, DeletingBranches) {
    makeBkd("BKD1", false);
    run({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1)",
         // a leaf with a number
         "INSERT INTO PARAM_01 VALUES (100000002, 100000001, 60, 1)", "INSERT INTO HODN_002 VALUES (1, 2.5)",
         // a system node with a non-system child that has a child
         "INSERT INTO PARAM_01 VALUES (100000003, 100000001, 90, 2)", "INSERT INTO HODN_001 VALUES (2, 'sys')",
         "INSERT INTO PARAM_01 VALUES (100000004, 100000003, 4, 3)", "INSERT INTO HODN_001 VALUES (3, 'a')",
         "INSERT INTO PARAM_01 VALUES (100000005, 100000004, 84, 100000002)",
         // a non-system node with a system child; a system type without a value-type row
         "INSERT INTO PARAM_01 VALUES (100000006, 100000001, 4, 4)", "INSERT INTO HODN_001 VALUES (4, 'b')",
         "INSERT INTO PARAM_01 VALUES (100000007, 100000006, 90, 5)", "INSERT INTO HODN_001 VALUES (5, 'sys2')",
         "INSERT INTO PARAM_01 VALUES (100000008, 100000006, 94, 0)",
         // a type whose value type has no row, a type that is missing
         "INSERT INTO PARAM_01 VALUES (100000009, 100000001, 91, 0)",
         "INSERT INTO PARAM_01 VALUES (100000010, 100000001, 777, 0)",
         "INSERT INTO PARAM_01 VALUES (100000011, 100000001, 93, 1)"});
    open();
    // A lambda, so the table is read again at each call and reflects the deletions made up to
    // then.
    auto ids = [&] { return col("SELECT ID_PARAM FROM PARAM_01 ORDER BY ID_PARAM"); };

    EXPECT_TRUE(b().Zmaz_Vetvu(100000002, false));  // no children: nothing happens
    EXPECT_EQ(ids().size(), 11);
    ASSERT_TRUE(b().Zmaz_Vetvu(100000002, true));
    EXPECT_EQ(col("SELECT count(*) FROM HODN_002"), L{"0"});
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01 WHERE ID_PARAM = 100000002"), L{"0"});

    // The system node stays; its descendants and their rows go.
    ASSERT_TRUE(b().Zmaz_Vetvu(100000003, true));
    // Row 3 belonged to the deleted child 100000004. Row 2 stays with its system node, and rows 4
    // and 5 lie in another branch.
    EXPECT_EQ(col("SELECT ID_HODN FROM HODN_001 ORDER BY ID_HODN"), (L{"2", "4", "5"}));
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01 WHERE ID_PARAM IN (100000003, 100000004, 100000005)"), L{"1"});

    // A non-system node goes although its system children stay in their table.
    ASSERT_TRUE(b().Zmaz_Vetvu(100000006, true));
    // The two children keep pointing to an owner that no longer exists. 100000008 is kept although
    // its value type has no row, so the system flag must be found without the value type.
    EXPECT_EQ(col("SELECT ID_PARAM FROM PARAM_01 WHERE ID_MAJ_PARAM = 100000006"), (L{"100000007", "100000008"}));
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01 WHERE ID_PARAM = 100000006"), L{"0"});

    // Without a value-type row the node goes; with its type missing it stays.
    ASSERT_TRUE(b().Zmaz_Vetvu(100000009, true));
    // The call reports success although the node stays, so a true result does not prove that the
    // row is gone.
    ASSERT_TRUE(b().Zmaz_Vetvu(100000010, true));
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01 WHERE ID_PARAM IN (100000009, 100000010)"), L{"1"});

    // A value table named by a row that is no plain table name is never spliced: the step fails.
    EXPECT_FALSE(b().Zmaz_Vetvu(100000011, true));
    EXPECT_EQ(col("SELECT count(*) FROM OBJEKTY"), L{"102"});
    // The deletion stopped at the value row and the node was left in place, so the node row must
    // come after the value row.
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01 WHERE ID_PARAM = 100000011"), L{"1"});
    EXPECT_FALSE(b().Zmaz_Vetvu(5, true));
}

// Before a value row is deleted, the nodes of the parameter tables are searched for another user.
// A matching ID_HODN is not enough: the type of the other node must lead to the same value table.
TEST_F(StoreTest, DeletingKeepsAValueRowAnotherNodeStillUses) {
    makeBkd("BKD1", false);
    run({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2)",
         "INSERT INTO PARAM_02 VALUES (200000001, 0, 4, 2)",  // shares label 2 from another table
         "INSERT INTO PARAM_01 VALUES (100000003, 100000001, 84, 2)",  // a reference: not a user of label 2
         "INSERT INTO PARAM_01 VALUES (100000004, 100000001, 60, 2)",  // number 2: another table
         "INSERT INTO HODN_001 VALUES (1, 'Koreň'), (2, 'Spoločná')", "INSERT INTO HODN_002 VALUES (2, 1.5)",
         // two siblings that share a row: the row goes with the last of them
         "INSERT INTO PARAM_01 VALUES (100000005, 100000001, 4, 3), (100000006, 100000005, 4, 4),"
         " (100000007, 100000005, 4, 4)",
         "INSERT INTO HODN_001 VALUES (3, 'Rodič'), (4, 'Dvojica')"});
    open();
    // The label survives because 200000001 in PARAM_02 uses it, so a search limited to the node's
    // own table would delete too much.
    ASSERT_TRUE(b().Zmaz_Vetvu(100000002, true));
    EXPECT_EQ(col("SELECT HODN FROM HODN_001 WHERE ID_HODN = 2"), L{"Spoločná"});
    ASSERT_TRUE(b().Zmaz_Vetvu(200000001, true));
    // Nodes 100000003 and 100000004 still hold ID_HODN 2, one as a reference and one as a row of
    // HODN_002. Neither counts as a user of the label, so it goes with its last real one.
    EXPECT_EQ(col("SELECT count(*) FROM HODN_001 WHERE ID_HODN = 2"), L{"0"});
    ASSERT_TRUE(b().Zmaz_Vetvu(100000005, true));
    // When the first twin is deleted the second still uses row 4, and the row goes with the
    // second. Row 3 goes with the parent, which leaves the root's label.
    EXPECT_EQ(col("SELECT ID_HODN FROM HODN_001"), L{"1"});
    ASSERT_TRUE(b().Zmaz_Vetvu(100000004, true));
    EXPECT_EQ(col("SELECT count(*) FROM HODN_002"), L{"0"});
    EXPECT_EQ(col("SELECT ID_PARAM FROM PARAM_01"), (L{"100000001", "100000003"}));
}

// Kopiruj_Parameter copies one node under a new owner and returns its identifier in nove;
// Kopiruj_Vetvu then copies what lies below the source under that node. A full branch takes both
// calls in this order.
TEST_F(StoreTest, CopyingNodesAndBranches) {
    makeBkd("BKD1", false);
    run({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1)", "INSERT INTO HODN_001 VALUES (1, 'Koreň')",
         "INSERT INTO PARAM_03 VALUES (300000001, 0, 4, 2), (300000002, 300000001, 16, 1),"
         " (300000003, 300000002, 84, 100000001), (300000004, 300000002, 53, 1), (300000005, 300000002, 60, 1),"
         " (300000006, 300000002, 50, 1), (300000007, 300000002, 150, 0), (300000008, 300000002, 91, 5),"
         " (300000009, 300000001, 95, 1)",
         "INSERT INTO HODN_001 VALUES (2, ' Profily ')", "INSERT INTO HODN_010 VALUES (1, ' Rám ', 7)",
         "INSERT INTO HODN_040 VALUES (1, 9007199254740993, ' A-7 ', 'Profil', 0.3, 'ks', 65535, 12)",
         "INSERT INTO HODN_002 VALUES (1, 1234567.1234)", "INSERT INTO HODN_031 VALUES (1, 0.1, 1, 2, 3.3)"});
    open();
    int32_t nove = 0;
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_03", 300000002, 100000001, nove));
    EXPECT_EQ(nove, 100000002);  // lands in the owner's table
    ASSERT_TRUE(b().Kopiruj_Vetvu(300000002, nove));
    // Types 50, 53 and 60 got new value rows numbered 2. The reference of type 84 and type 91,
    // whose value type has no row, carry their ID_HODN over unchanged.
    EXPECT_EQ(col("SELECT a.ID_TYP_PARAM || ':' || a.ID_HODN FROM PARAM_01 a WHERE ID_MAJ_PARAM = 100000002"
                  " ORDER BY ID_TYP_PARAM"),
              (L{"50:2", "53:2", "60:2", "84:100000001", "91:5", "150:0"}));
    // The copied label is trimmed and numbered anew under its new owner: the source had order 7,
    // the first label there gets 1.
    EXPECT_EQ(col("SELECT HODN1 || ':' || HODN2 FROM HODN_010 WHERE ID_HODN = 2"), L{"Rám:1"});
    // The card number exceeds what a double holds exactly, and cutting 0.3 to four decimals must
    // not make it 0.2999, so the copy has to match to the last digit.
    EXPECT_EQ(col("SELECT KARTA || '|' || MATER_C || '|' || JEDN_CENA || '|' || DODAVATEL || '|' || ART_SKUP"
                  " FROM HODN_040 WHERE ID_HODN = 2"),
              L{"9007199254740993|A-7|0.3|65535|12"});
    EXPECT_EQ(col("SELECT HODN FROM HODN_002 WHERE ID_HODN = 2"), L{"1234567.1234"});
    EXPECT_EQ(col("SELECT HODN1 || '|' || HODN4 FROM HODN_031 WHERE ID_HODN = 2"), L{"0.1|3.3"});

    // The same label twice under one owner goes last each time.
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_03", 300000002, 100000001, nove = 0));
    // 7 is the source, 1 the first copy and 2 the second. The source's order does not count, as it
    // belongs to another owner.
    EXPECT_EQ(col("SELECT HODN2 FROM HODN_010 ORDER BY ID_HODN"), (L{"7", "1", "2"}));

    // A value table that is no HODN_ table is not copied.
    nove = 0;
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_03", 300000009, 100000001, nove));
    // The call succeeded and copied nothing. The caller learns that from nove being 0, so nove has
    // to be set to 0 before the call.
    EXPECT_EQ(nove, 0);
    // A HODN_ table whose number is no whole number is a fault.
    run({"INSERT OR REPLACE INTO TYP_HODN VALUES (77, 'HODN_ABC', 'Zlé číslo tabuľky', '')",
         "INSERT OR REPLACE INTO TYP_PARAM VALUES (97, 'Zlé číslo tabuľky', 77, 0)",
         "CREATE TABLE HODN_ABC (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)", "INSERT INTO HODN_ABC VALUES (1, 'x')",
         "INSERT INTO PARAM_03 VALUES (300000010, 300000001, 97, 1)"});
    const QStringList params = col("SELECT count(*) FROM PARAM_01");
    nove = 0;
    EXPECT_FALSE(b().Kopiruj_Parameter("PARAM_03", 300000010, 100000001, nove));
    EXPECT_EQ(nove, 0);
    // The bad table number was noticed before a node row was written.
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01"), params);

    // A node whose value row is missing is not copied, and the branch copy stops.
    run({"DELETE FROM HODN_002"});
    nove = 0;
    // Taken alone, the missing value row is a success with nove 0. Kopiruj_Vetvu treats the same 0
    // as a reason to stop, because the children would have no owner.
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_03", 300000005, 100000001, nove));
    EXPECT_EQ(nove, 0);
    EXPECT_FALSE(b().Kopiruj_Vetvu(300000002, 100000001));
    nove = 0;
    EXPECT_TRUE(b().Kopiruj_Parameter("PARAM_03", 300000999, 100000001, nove));  // nothing to copy
    EXPECT_EQ(nove, 0);
    EXPECT_FALSE(b().Kopiruj_Parameter("PARAM_03", 300000002, 5, nove));  // no table for the owner
    EXPECT_TRUE(b().Kopiruj_Vetvu(300000003, 100000001));  // no children
}

// The source is read through ADOQuery12 and the copy is written through ADOConnection1, so
// pointing that one query at the second connection is what makes a copy cross databases.
TEST_F(StoreTest, CopyingFromTheSecondDatabase) {
    makeBkd("BKD1", false);
    makeBkd("BKD2", false);
    run({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1)", "INSERT INTO HODN_001 VALUES (1, 'Cieľ')"});
    run({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2), (100000003, 100000002, 60, 1)",
         "INSERT INTO HODN_001 VALUES (1, 'Zdroj'), (2, 'Vetva')", "INSERT INTO HODN_002 VALUES (1, 4.5)"},
        "BKD2");
    open();
    ASSERT_TRUE(db->Open_2BKD("BKD2"));
    db->ADOQuery12.setConnection(&db->ADOConnection_1);
    int32_t nove = 0;
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_01", 100000002, 100000001, nove));
    // The new node gets 100000002, the same number as the source node in BKD2. The check against
    // copying a branch into itself must not refuse this, since the two numbers belong to different
    // databases.
    ASSERT_TRUE(b().Kopiruj_Vetvu(100000002, nove));
    // Put back at once, as later copies within the current database read their source through the
    // same query.
    db->ADOQuery12.setConnection(&db->ADOConnection1);
    EXPECT_EQ(col("SELECT HODN FROM HODN_001 ORDER BY ID_HODN"), (L{"Cieľ", "Vetva"}));
    EXPECT_EQ(col("SELECT ID_PARAM || ':' || ID_MAJ_PARAM FROM PARAM_01 ORDER BY ID_PARAM"),
              (L{"100000001:0", "100000002:100000001", "100000003:100000002"}));
    EXPECT_EQ(col("SELECT HODN FROM HODN_002"), L{"4.5"});
    EXPECT_EQ(col("SELECT count(*) FROM PARAM_01", "BKD2"), L{"3"});
}

// The statements of one read, one write and one copy of a node, as the layer sent them: the same
// texts go to SQL Server, since none of them needs the dialect.
TEST_F(StoreTest, StatementsOfOneReadWriteAndCopy) {
    makeBkd();
    open();
    DbConnection& c = db->ADOConnection1;
    c.setRecording(true);
    // Returns the recorded texts and clears them, so an expectation covers just what was sent
    // since the previous one. Every step has to be followed by a call, or its statements would
    // show up in the next list.
    auto sent = [&] {
        QStringList s;
        for (const SentStatement& st : c.recorded()) s << st.sql;
        c.clearRecorded();
        return s;
    };
    p().Popis_Parametra(100000010);
    EXPECT_EQ(sent(), (L{"select * from PARAM_01 WHERE (ID_PARAM = 100000010)",
                         "select * from TYP_PARAM WHERE ID_TYP_PARAM = 60",
                         "select * from TYP_HODN WHERE ID_TYP_HODN = 4",
                         "select * from HODN_002 WHERE ID_HODN = 1"}));

    ASSERT_TRUE(w().Napln_Parameter_HODN_001({"PARAM_01", "4", 100000001, 25}, "Nový", nullptr));
    // The maxima 100000032 and 4 of the demo tree give 100000033 and 5. Text is bound as a
    // parameter while numbers are written into the statement, and the value row comes before the
    // node that points to it. The last statement appears because object 25 was given.
    EXPECT_EQ(sent(), (L{"select MAX(ID_PARAM) AS MAX from PARAM_01", "select MAX(ID_HODN) AS MAX from HODN_001",
                         "INSERT INTO HODN_001 (ID_HODN,HODN) VALUES(5,?)",
                         "INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000033,100000001,4,5)",
                         "UPDATE OBJEKTY SET PARAM=100000033 WHERE ID_PARAM=25"}));
    ASSERT_TRUE(w().Napln_Parameter_HODN_040({"PARAM_01", "53", 100000001, 0, 100000040, 9}, 5, "M", "N", 1.5, "ks", 1, 2));
    // With both identifiers given no maximum is read, and without an object OBJEKTY is left alone.
    EXPECT_EQ(sent(), (L{"INSERT INTO HODN_040 (ID_HODN,KARTA,MATER_C,NAZOV,JEDN_CENA,M_J,DODAVATEL,ART_SKUP) VALUES(9,5,?,?,1.5,?,1,2)",
                         "INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000040,100000001,53,9)"}));
    ASSERT_TRUE(w().Napln_Parameter_HODN_010({"PARAM_01", "16", 100000030, 0, 100000041, 10}, "L", 0));
    // The labels already under 100000030 have the orders 1 and 2, so the new one gets 3.
    EXPECT_EQ(sent(), (L{"select MAX(b.HODN2) as MAX_H2 from HODN_010 b, PARAM_01 a WHERE (a.ID_MAJ_PARAM = 100000030)"
                         " and (a.ID_TYP_PARAM = 16) and (a.ID_HODN = b.ID_HODN)",
                         "INSERT INTO HODN_010 (ID_HODN,HODN1,HODN2) VALUES(10,?,3)",
                         "INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000041,100000030,16,10)"}));

    int32_t nove = 0;
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_01", 100000010, 100000030, nove));
    // The second half of the union returns the node even when its type or value type has no row,
    // and ordering by ID puts the full answer first when there is one. The decimal 12.5 is written
    // into the insert and not bound.
    EXPECT_EQ(sent(), (L{"select c.ZDROJ, a.ID_TYP_PARAM, a.ID_HODN, 1 as ID from PARAM_01 a, TYP_PARAM b,TYP_HODN c "
                         " WHERE (a.ID_PARAM = 100000010) and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN ="
                         " c.ID_TYP_HODN) union select 'a' as ZDROJ, ID_TYP_PARAM, ID_HODN, 2 as ID from PARAM_01"
                         " WHERE (ID_PARAM = 100000010) order by ID",
                         "select * from HODN_002 WHERE (ID_HODN = 1)", "select MAX(ID_PARAM) AS MAX from PARAM_01",
                         "select MAX(ID_HODN) AS MAX from HODN_002", "INSERT INTO HODN_002 (ID_HODN,HODN) VALUES(2,12.5)",
                         "INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000042,100000030,60,2)"}));

    // Deleting that node: its children, its type and value type, whether another node still uses
    // its value row (the parameter tables listed once per deletion), the value row, the node.
    ASSERT_TRUE(b().Zmaz_Vetvu(nove, true));
    const QStringList del = sent();
    // ASSERT and not EXPECT, because the lines below index the list up to 5.
    ASSERT_EQ(del.size(), 6);
    EXPECT_EQ(del[0], "select * from PARAM_01 WHERE (ID_MAJ_PARAM = 100000042)");
    EXPECT_EQ(del[1], "select c.ZDROJ, b.SYST, a.ID_HODN from PARAM_01 a, TYP_PARAM b,TYP_HODN c  WHERE (a.ID_PARAM ="
                      " 100000042) and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN)");
    EXPECT_EQ(del[2], c.dialect().listParamTables());
    // The node itself still exists at this point and is excluded by ID_PARAM <> 100000042;
    // otherwise it would count as a user of its own value row, which would then stay.
    EXPECT_TRUE(del[3].startsWith("select count(*) AS POCET from PARAM_01 a, TYP_PARAM b, TYP_HODN c WHERE (a.ID_HODN = 2)"
                                  " and (a.ID_PARAM <> 100000042)"));
    EXPECT_EQ(del[4], "DELETE FROM HODN_002 WHERE (ID_HODN = 2)");
    EXPECT_EQ(del[5], "DELETE FROM PARAM_01 WHERE (ID_PARAM = 100000042)");
    // The dialect can be asked for its text without a connection to that server. Its underscore is
    // a wildcard in LIKE, so the names found still need isParamTableName.
    EXPECT_EQ(Dialect(Engine::SqlServer).listParamTables(), "SELECT * FROM SYSOBJECTS WHERE NAME LIKE 'PARAM_%'");
}

// Within one database a branch copied into itself or below itself would list its own copies as
// the source's children: the copy is refused and nothing is written. Beside itself it runs.
TEST_F(StoreTest, CopyingABranchIntoItsOwnBranchIsRefused) {
    makeBkd("BKD1", false);
    // A single chain R, A, B, C, so the targets below are the source itself, its child and its
    // grandchild.
    run({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2),"
         " (100000003, 100000002, 4, 3), (100000004, 100000003, 4, 4)",
         "INSERT INTO HODN_001 VALUES (1, 'R'), (2, 'A'), (3, 'B'), (4, 'C')"});
    open();
    const QStringList before = fixture::content(file());
    for (int32_t target : {100000002, 100000003, 100000004}) {
        EXPECT_FALSE(b().Kopiruj_Vetvu(100000002, target)) << target;
    }
    // The whole content is compared, so a refusal that comes after a first insert would be
    // noticed.
    EXPECT_EQ(fixture::content(file()), before);
    // The target is the owner of the source and lies outside its branch, so this is allowed. Only
    // what is below B is copied: C arrives under A as 100000005, and B itself does not.
    ASSERT_TRUE(b().Kopiruj_Vetvu(100000003, 100000002));
    EXPECT_EQ(col("SELECT h.HODN FROM PARAM_01 p JOIN HODN_001 h ON h.ID_HODN = p.ID_HODN WHERE p.ID_PARAM > 100000004"
                  " ORDER BY p.ID_PARAM"),
              (L{"C"}));
    EXPECT_EQ(col("SELECT ID_MAJ_PARAM FROM PARAM_01 WHERE ID_PARAM = 100000005"), L{"100000002"});
}
