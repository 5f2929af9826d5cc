// The database layer end to end on the embedded engine, and the SQL Server path against the real
// FreeTDS driver with nothing (or a silent listener) at the other end.
#include "db/ConnectionString.h"
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Konverzie.h"
#include "db/OperationScope.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqlFile.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Members are destroyed in reverse order, so db goes first, while the settings, the scripted
// interaction and the folder holding its files still exist. Tests change settings after SetUp and
// expect the next open to follow, so the strings are read at each open and not once at
// construction.
struct Layer : ::testing::Test {
    QTemporaryDir dir;
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.SQLK = fixture::embeddedPrefix(dir.path());
        settings.SYSUSER = "sys";
        settings.SYSPASS = "tajne;heslo";
        db = std::make_unique<Databases>(settings, ui);
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name + ".sqlite"); }
    // The smallest BKD the tests need: a root 100000001 labelled 'Farby' and a child 100000002
    // whose value is NULL, so a read covers both a text and a null. The version is the number the
    // open methods compare with the range they accept. Other tests count on exactly two rows in
    // PARAM_01 and one in TYP_PARAM.
    void makeBkd(const QString& name, int version) {
        fixture::makeDatabase(dir.path(), name, version,
                              {"CREATE TABLE OBJEKTY (ID_PARAM INTEGER PRIMARY KEY, PARAM INTEGER)",
                               "INSERT INTO OBJEKTY VALUES (1, 100000001), (25, 100000005)",
                               "CREATE TABLE PARAM_01 (ID_PARAM INTEGER PRIMARY KEY, ID_MAJ_PARAM INTEGER,"
                               " ID_TYP_PARAM INTEGER, ID_HODN INTEGER)",
                               "CREATE TABLE HODN_001 (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)",
                               "CREATE TABLE TYP_PARAM (ID_TYP_PARAM INTEGER PRIMARY KEY, NAZOV TEXT)",
                               "INSERT INTO TYP_PARAM VALUES (4, 'Skupina')",
                               "INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2)",
                               "INSERT INTO HODN_001 VALUES (1, 'Farby'), (2, NULL)"});
    }
};

// The rule depends on the engine. On the embedded one the name becomes a file name inside the
// folder, so 'sub/BDS' and '..' are refused there, while a server name may hold a slash.
// Characters that could end or quote a value of the connection string, and an empty name, are
// refused.
TEST(ConnectionString, DatabaseNamesThatWouldChangeTheString) {
    struct Case { const char* name; bool embedded; bool safe; };
    const Case cases[] = {
        {"BKD_DEMO", true, true},   {"Prevody 2", false, true}, {"", false, false},
        {"a;Folder=/etc", true, false}, {"x=1", false, false}, {"{x}", false, false},
        {"it's", false, false},     {"q\"", false, false},      {"tab\tname", false, false},
        {"../BDS", true, false},    {"sub/BDS", true, false},   {"..", true, false},
        {"a\\b", true, false},      {"sub/BDS", false, true},   {"Záloha", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connstr::isSafeDatabaseName(QString::fromUtf8(c.name), c.embedded), c.safe) << c.name;
}

TEST(ConnectionString, LoginValuesAreBracedOrRefused) {
    // Braces keep a semicolon inside the value: p;w becomes {p;w} and is still one password.
    EXPECT_EQ(connstr::odbcBraced("p;w"), "{p;w}");
    EXPECT_EQ(connstr::odbcBraced("a}b"), "{a}b}");
    // An empty result means refusal. In 'a};b' the brace followed by a semicolon would end the
    // value early, and in 'ab}' the last brace would merge with the closing one. A brace in the
    // middle, as in 'a}b', passes unchanged.
    EXPECT_EQ(connstr::odbcBraced("a};b"), "");
    EXPECT_EQ(connstr::odbcBraced("ab}"), "");
    // Keys are found whatever their case, and spaces around a key or its value do not matter in
    // the engine test.
    EXPECT_EQ(connstr::value("Engine=SQLite;Folder=/x y;Database=BDS", "folder"), "/x y");
    EXPECT_TRUE(connstr::isEmbedded(" engine = sqlite ;Folder=/x;Database="));
    EXPECT_FALSE(connstr::isEmbedded("Driver={FreeTDS};Server=h;Port=1433;Database="));
}

TEST(DialectTexts, SqlServerTextsAreTheSystemsOwn) {
    const Dialect ss(Engine::SqlServer);
    EXPECT_EQ(ss.listParamTables(), "SELECT * FROM SYSOBJECTS WHERE NAME LIKE 'PARAM_%'");
    // The select list and the rest of the statement are separate arguments because the row limit
    // sits in different places: TOP 1 goes before the list on SQL Server, LIMIT 1 goes after
    // everything on the embedded engine.
    EXPECT_EQ("(" + ss.selectTop1("ID_PARAM", "FROM SYS_FARB WHERE C_FARBY = C_FARBY1") + ")",
              "(SELECT TOP 1 ID_PARAM FROM SYS_FARB WHERE C_FARBY = C_FARBY1)");
    EXPECT_EQ(ss.concat({"'Karta '", "NAZOV"}), "'Karta ' + NAZOV");
    EXPECT_EQ(Dialect::versionProcedure(), "rx_popis_BD;1");
    EXPECT_EQ(Dialect::versionParameter(), "@STRUKTURA");
    EXPECT_EQ(Dialect::truncateProcedure(), "RX_TRUNC");
    const Dialect em(Engine::Embedded);
    EXPECT_EQ(em.selectTop1("ID_PARAM", "FROM T"), "SELECT ID_PARAM FROM T LIMIT 1");
    EXPECT_EQ(em.concat({"'Karta '", "NAZOV"}), "'Karta ' || NAZOV");
}

// The texts compared as strings in the test above are run here, which shows that the engine
// accepts them. The table list must give a NAME column and only PARAM_01: TYP_PARAM also contains
// the word but does not start with it.
TEST_F(Layer, EmbeddedDialectStatementsRunOnTheEngine) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    const Dialect& d = db->ADOConnection1.dialect();
    ASSERT_TRUE(db->Query(11, d.listParamTables()));
    ASSERT_EQ(db->ADOQuery11.recordCount(), 1);
    EXPECT_EQ(db->ADOQuery11.field("NAME").toString(), "PARAM_01");
    ASSERT_TRUE(db->Query(11, d.selectTop1(d.concat({"'Karta '", "'12'"}) + " AS T", "FROM OBJEKTY")));
    EXPECT_EQ(db->ADOQuery11.field("T").toString(), "Karta 12");
}

// Every pass replaces the file under the same name while ADOConnection5 may still be open from the
// pass before, so OpenBDS has to connect again to see the new version. The cases sit on both sides
// of the range: 1 and 3 pass, 0 and 4 do not.
TEST_F(Layer, OpenBdsAcceptsVersionsOneToThree) {
    struct Case { int version; bool ok; QString message; };
    const QList<Case> cases = {
        {1, true, ""}, {3, true, ""},
        {4, false, "Tento build programu nepodporuje verziu štruktúry 4 databázy: BDS"},
        {0, false, "Tento build programu nepodporuje verziu štruktúry 0 databázy: BDS"},
    };
    for (const Case& c : cases) {
        QFile::remove(file("BDS"));
        fixture::makeDatabase(dir.path(), "BDS", c.version, {"CREATE TABLE BKDS (ID_BKD INTEGER)"});
        ui.messages.clear();
        EXPECT_EQ(db->OpenBDS("BDS", 2), c.ok) << c.version;
        // value(0) gives an empty string when nothing was shown, which is what the accepted
        // versions expect.
        EXPECT_EQ(ui.messages.value(0), c.message) << c.version;
        // A refused version must not leave the connection open behind the false result.
        EXPECT_EQ(db->ADOConnection5.connected(), c.ok);
    }
}

TEST_F(Layer, OpenBdsRefusesWhatIsNoDatabase) {
    QFile junk(file("JUNK"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // SQLite opens a file without reading it, so junk is noticed only when the first statement
    // runs. The open has to fail at that point too.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // A valid BDS lies in the folder, so names such as '../BDS' or 'BDS;Folder=/' fail because of
    // their form and not because there is nothing to open.
    fixture::makeDatabase(dir.path(), "BDS", 3);
    const QStringList names = {"MISSING", "JUNK", "BDS;Folder=/", "../BDS", "B{DS}", "BDS'"};
    for (const QString& name : names) {
        ui.messages.clear();
        EXPECT_FALSE(db->OpenBDS(name, 2)) << name.toStdString();
        EXPECT_EQ(ui.messages, QStringList{"Nepodarilo sa otvoriť BDS databázu: " + name});
    }
    // SQLite creates a missing file by default, so a mistyped name could otherwise leave an empty
    // database behind.
    EXPECT_FALSE(QFileInfo::exists(file("MISSING"))) << "a failed open creates no file";
    for (const QString& m : ui.log) EXPECT_FALSE(m.contains("tajne")) << "the password is never shown";
}

// The mode decides whether OpenBDS connects at all. Modes 10 and 20 only keep the name in BdsNazov
// and answer true even for a database that does not exist; mode 19 accepts an empty name, which
// mode 10 refuses with a message.
TEST_F(Layer, OpenBdsByMode) {
    EXPECT_TRUE(db->OpenBDS("", 19));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(db->OpenBDS("NIKDE", 10)) << "mode 10 connects later";
    EXPECT_TRUE(db->OpenBDS("NIKDE", 20));
    EXPECT_FALSE(db->ADOConnection5.connected());
    EXPECT_EQ(db->BdsNazov, "NIKDE");
    EXPECT_FALSE(db->OpenBDS("", 10));
    EXPECT_EQ(ui.messages, QStringList{"Neplatný názov databázy BDS."});
}

// A repeated open of the same BKD sends no statement, but the object loader and the status text
// run each time. Statement counts make this visible: the first open sends one, the version check,
// and the second leaves the count at 1 while loads reaches 2.
TEST_F(Layer, OpenBkdTwiceReconnectsOnceButReloadsObjects) {
    makeBkd("BKD1", 4);
    int loads = 0;
    QStringList status;
    db->Nacitaj_Objekty_BKD = [&] { ++loads; return true; };
    db->ZobrazKonekt = [&](const QString& s) { status << s; };
    ASSERT_TRUE(db->Open_BKD("BKD1", 7, true));
    const qint64 afterFirst = db->ADOConnection1.statementCount();
    EXPECT_EQ(afterFirst, 1) << "one version check";
    ASSERT_TRUE(db->Open_BKD("BKD1", 7, true));
    EXPECT_EQ(db->ADOConnection1.statementCount(), afterFirst) << "no second connection";
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(status, (QStringList{"Konekt: BKD1", "Konekt: BKD1"}));
    EXPECT_EQ(db->AktBKD.id, 7);

    // The connection is still good here, so the false result comes from the loader alone.
    // ObjektyNacitane has to fall back to false, or the objects of the earlier load would pass for
    // current ones.
    db->Nacitaj_Objekty_BKD = [] { return false; };
    EXPECT_FALSE(db->Open_BKD("BKD1", 7, true));
    EXPECT_EQ(ui.messages, QStringList{"Nedajú sa načítať objekty BKD"});
    EXPECT_FALSE(db->ObjektyNacitane);
}

TEST_F(Layer, OpenBkdVersionsAndFailures) {
    makeBkd("BKD4", 4);
    makeBkd("BKD5", 5);
    EXPECT_TRUE(db->Open_BKD("BKD4", 1, false));
    // BKD4 was current until now. Refusing BKD5 clears AktBKD to an empty name and id 0 instead of
    // going back to BKD4, so code that reads AktBKD finds no database at all.
    EXPECT_FALSE(db->Open_BKD("BKD5", 2, false));
    EXPECT_EQ(ui.messages, QStringList{"Tento build programu nepodporuje verziu štruktúry 5 databázy: "
                                       "BKD5 a preto nebude táto databáza prístupná."});
    EXPECT_TRUE(db->AktBKD.name.isEmpty());
    EXPECT_EQ(db->AktBKD.id, 0);
    ui.messages.clear();
    EXPECT_FALSE(db->Open_BKD("NIKDE", 3, false));
    EXPECT_FALSE(db->Open_BKD("", 3, false));
    EXPECT_TRUE(ui.messages.isEmpty()) << "a failed connection of the BKD shows nothing";
}

// The second BKD lives on ADOConnection_1, apart from the current one, and is checked by itself:
// an accepted first BKD says nothing about it. Unlike Open_BKD, this method shows a message for an
// empty name and for a failed connection.
TEST_F(Layer, OpenSecondBkdChecksItsOwnVersion) {
    makeBkd("BKD4", 4);
    makeBkd("BKD5", 5);
    ASSERT_TRUE(db->Open_BKD("BKD4", 1, false));
    EXPECT_FALSE(db->Open_2BKD("BKD5"));
    EXPECT_EQ(ui.messages, QStringList{"Tento build programu nepodporuje verziu štruktúry 5 databázy: "
                                       "BKD5 a preto nebude vyvolaná ackia vykonaná."});
    EXPECT_TRUE(db->Open_2BKD("BKD4"));
    EXPECT_EQ(db->DruhaBKD, "BKD4");
    // An unchanged count after the next open shows that the connection is reused and the version
    // not asked again.
    const qint64 sent = db->ADOConnection_1.statementCount();
    EXPECT_TRUE(db->Open_2BKD("BKD4"));
    EXPECT_EQ(db->ADOConnection_1.statementCount(), sent);
    ui.messages.clear();
    EXPECT_FALSE(db->Open_2BKD(""));
    EXPECT_FALSE(db->Open_2BKD("NIKDE"));
    EXPECT_EQ(ui.messages, (QStringList{"Neplatný názov databázy BKD.",
                                        "Nepodarilo sa otvoriť BKD databázu: NIKDE"}));
}

TEST_F(Layer, OpenImpOnceAndItsFailure) {
    // SQLI is the complete string with its database name, whereas SQLK is a prefix to which each
    // open appends a name.
    settings.SQLI = fixture::embeddedPrefix(dir.path()) + "PREVODY";
    EXPECT_FALSE(db->Open_IMP());
    EXPECT_EQ(ui.messages, QStringList{"Nepodarilo sa otvoriť importovaciu databázu. Program sa nespustí."});
    fixture::makeDatabase(dir.path(), "PREVODY", 1, {"CREATE TABLE SKLAD (KARTA INTEGER)"});
    ASSERT_TRUE(db->Open_IMP());
    // Nothing can be expected to answer at this address, so the success that follows proves that
    // the changed string is not used while a connection is open. It takes effect only after
    // CloseBDS_BKD_IMP, which is why a working string is put back before the last open.
    settings.SQLI = "Driver={FreeTDS};Server=127.0.0.1;Port=1;Database=X";
    EXPECT_TRUE(db->Open_IMP()) << "an open PREVODY is kept";
    EXPECT_TRUE(db->ADOConnection6.connected());
    db->CloseBDS_BKD_IMP();
    EXPECT_FALSE(db->ADOConnection6.connected());
    settings.SQLI = fixture::embeddedPrefix(dir.path()) + "PREVODY";
    ASSERT_TRUE(db->Open_IMP());
    EXPECT_TRUE(db->ADOConnection6.connected()) << "after a close the next import connects again";
}

TEST_F(Layer, QuerySlotsAndTheResultSet) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    // An empty text is no error: the slot is left without a result and reports its end at once, so
    // a loop over it runs zero times.
    EXPECT_TRUE(db->Query(13, ""));
    EXPECT_FALSE(db->ADOQuery13.active());
    EXPECT_TRUE(db->ADOQuery13.eof());
    // Numbers without a query object give false and no exception, so a caller must check the
    // result.
    for (int s : {0, 10, 14, 50, 53, 62, 255}) EXPECT_FALSE(db->Query(QuerySlot(s), "SELECT 1")) << s;
    EXPECT_FALSE(db->Query(11, "SELECT * FROM NIET_TABULKY"));

    ASSERT_TRUE(db->Query(11, "SELECT p.ID_PARAM, h.HODN FROM PARAM_01 p JOIN HODN_001 h "
                              "ON h.ID_HODN = p.ID_HODN ORDER BY p.ID_PARAM"));
    DbQuery& q = db->ADOQuery11;
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.fieldName(1), "HODN");
    EXPECT_EQ(q.field("id_param").toLongLong(), 100000001);
    EXPECT_EQ(q.field("HODN").toString(), "Farby");
    q.next();
    EXPECT_TRUE(q.field(1).isNull());
    q.next();
    EXPECT_TRUE(q.eof());
    // Past the last row there is no value to return, and reading one throws instead of giving a
    // null that could pass for data.
    EXPECT_THROW(q.field(0), DbError);
    // The cursor stands past the end here, so locate must search from the first row. Row numbers
    // count from 0: the second row is 1.
    EXPECT_TRUE(q.locate("ID_PARAM", 100000002));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_TRUE(q.locate("HODN", "Farby"));
    // A search without a match returns false and leaves the cursor where it was, on row 0 from the
    // match before.
    EXPECT_FALSE(q.locate("HODN", "Sklad"));
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_THROW(q.field("NIC"), DbError);
}

TEST_F(Layer, ExecBindsTextsAndThrowsOnError) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    // The apostrophe would end a quoted literal. Bound to the placeholder, the whole text is
    // stored as data, and the read below must return it character for character.
    const QString typed = "O'Brien'; DROP TABLE HODN_001; --";
    db->Exec(db->ADOQuery13, "INSERT INTO HODN_001 (ID_HODN, HODN) VALUES (3, ?)", {typed});
    ASSERT_TRUE(db->Query(13, "SELECT HODN FROM HODN_001 WHERE ID_HODN = 3"));
    EXPECT_EQ(db->ADOQuery13.field("HODN").toString(), typed);
    EXPECT_THROW(db->Exec(db->ADOQuery13, "INSERT INTO NIKDE VALUES (1)"), DbError);
    // Query reports failure as false, but Exec throws, and it does so for a closed connection as
    // well, so a write cannot be lost unnoticed.
    db->CloseBDS_BKD_IMP();
    EXPECT_THROW(db->Exec(db->ADOQuery13, "DELETE FROM HODN_001"), DbError);
}

// Every integer type a value may hold is bound as a number, and the conversions read what comes
// back as the same number: the binding and the conversions share one list of them.
TEST_F(Layer, IntegerValuesOfEveryTypeAreBoundAsNumbers) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    struct Case { QVariant value; qint64 number; };
    // The values are chosen to break on a too narrow or wrongly signed conversion: 200 does not
    // fit a signed char, 60000 a signed short, 3000000000 a signed 32-bit integer. The negative
    // ones would turn large if read as unsigned.
    const Case cases[] = {
        {QVariant::fromValue(long(-7)), -7},
        {QVariant::fromValue(static_cast<unsigned long>(4000000000UL)), 4000000000LL},
        {QVariant::fromValue(static_cast<signed char>(-5)), -5},
        {QVariant::fromValue(static_cast<unsigned char>(200)), 200},
        {QVariant::fromValue(short(-300)), -300},
        {QVariant::fromValue(static_cast<unsigned short>(60000)), 60000},
        {QVariant(int(-2)), -2},
        {QVariant(uint(3000000000U)), 3000000000LL},
        {QVariant(qlonglong(-9000000000LL)), -9000000000LL},
        {QVariant(qulonglong(9000000000ULL)), 9000000000LL},
    };
    DbQuery& q = db->ADOQuery13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.metaType().name());
        // Bound as text, a number would compare as text in the statement and sort among texts.
        q.setSql("SELECT typeof(?) AS T, ? AS V, ? + 1 AS N");
        // One value for each of the three placeholders: the first shows the type the engine
        // received, the second the value as it returns, the third that it takes part in
        // arithmetic, so 4000000000 gives 4000000001.
        q.setParams({c.value, c.value, c.value});
        q.open();
        EXPECT_EQ(q.field("T").toString(), "integer");
        EXPECT_EQ(Hodn_Int64(q.field("V")), c.number);
        EXPECT_EQ(Hodn_Int64(q.field("N")), c.number + 1);
        EXPECT_EQ(Hodn_Int64(c.value), c.number);
    }
}

TEST_F(Layer, OneStatementPerTextOnTheEmbeddedEngine) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    struct Case { const char* text; bool runs; };
    const Case cases[] = {
        {"UPDATE HODN_001 SET HODN = 'a' WHERE ID_HODN = 1", true},
        {"UPDATE HODN_001 SET HODN = 'b' WHERE ID_HODN = 1;", true},
        {"UPDATE HODN_001 SET HODN = 'c' WHERE ID_HODN = 1 ; ; -- koniec\n /* x */ ", true},
        // A second statement is refused before anything runs, never dropped in silence.
        {"UPDATE HODN_001 SET HODN = 'd' WHERE ID_HODN = 1; UPDATE HODN_001 SET HODN = 'e'", false},
        {"UPDATE HODN_001 SET HODN = 'f' WHERE ID_HODN = 1; CREATE TABLE X (A); INSERT INTO X VALUES (1)", false},
        {"UPDATE HODN_001 SET HODN = 'g' WHERE ID_HODN = 1; SELECT * FROM NIKDE", false},
    };
    // The value row 1 should hold now. It moves on only with a text that runs, so after the three
    // refused texts it is still 'c', which proves that not even their first statement took effect.
    QString expected = "Farby";
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        if (c.runs) {
            EXPECT_NO_THROW(db->Exec(db->ADOQuery13, text)) << c.text;
            // The part between the first two apostrophes is the value the text writes: 'a' for the
            // first case.
            expected = text.section('\'', 1, 1);
        } else {
            EXPECT_THROW(db->Exec(db->ADOQuery13, text), DbError) << c.text;
        }
        EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT HODN FROM HODN_001 WHERE ID_HODN = 1"),
                  QStringList{expected}) << c.text;
    }
    EXPECT_FALSE(db->Query(11, "SELECT 1; SELECT 2"));
    EXPECT_TRUE(db->Query(11, "SELECT 1 AS N;"));
    EXPECT_EQ(db->ADOQuery11.field("N").toInt(), 1);
}

namespace {
// The statements prepared on a connection's handle: (runs so far) of each with the given text,
// and how many there are in all.
struct Prepared {
    int all = 0;
    std::vector<int> runsOf;
};
// Walks the engine's own list of statements on the handle, where a null pointer asks for the
// first. runsOf gets one entry for each statement with the text, so its length tells how often the
// text was prepared and its numbers how often it ran.
Prepared prepared(sqlite3* h, const char* text) {
    Prepared out;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st)) {
        ++out.all;
        // The last argument 0 reads the run counter without resetting it, so looking does not
        // change later results.
        if (qstrcmp(sqlite3_sql(st), text) == 0) out.runsOf.push_back(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0));
    }
    return out;
}
}  // namespace

// A text that comes again between others runs on the statement prepared for it the first time,
// on whichever query object of the connection; what the connection keeps is bounded, follows
// the tables as they are now, and lets a table be dropped.
TEST_F(Layer, TextsThatComeAgainRunOnTheirKeptStatement) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    sqlite3* h = db->ADOConnection1.sqliteHandle();
    const char* again = "SELECT * FROM HODN_001 WHERE (ID_HODN = 1)";
    // The text runs in slot 11, then 13, then 11 again, with other texts between, so each time the
    // query object has moved on. The update writes the column to itself and leaves 'Farby' in
    // place.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(db->Query(i == 1 ? 13 : 11, again));
        EXPECT_EQ(db->slot(i == 1 ? 13 : 11)->field("HODN").toString(), "Farby");
        db->Exec(db->ADOQuery13, QStringLiteral("UPDATE HODN_001 SET HODN = HODN WHERE ID_HODN = %1").arg(i));
        ASSERT_TRUE(db->Query(11, QStringLiteral("SELECT %1 AS N").arg(i)));
    }
    // One entry of 3: a single prepared statement served all three runs in both slots. Preparing
    // it again would give several entries with lower numbers.
    EXPECT_EQ(prepared(h, again).runsOf, std::vector<int>{3});

    // 200 different texts may leave at most 40 statements on the handle, so the older ones must be
    // finalized as new ones come.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(db->Query(11, QStringLiteral("SELECT %1 AS N").arg(i)));
    EXPECT_LE(prepared(h, again).all, 40);

    // Kept while the table gains a column: the next run lists it.
    ASSERT_TRUE(db->Query(11, again));
    // Another text moves the slot off the kept statement, so that it is idle when the table
    // changes.
    ASSERT_TRUE(db->Query(11, "SELECT 0 AS N"));
    db->Exec(db->ADOQuery13, "ALTER TABLE HODN_001 ADD COLUMN POZN TEXT DEFAULT 'nová'");
    ASSERT_TRUE(db->Query(13, again));
    // The two original columns and POZN: the star has to be expanded again and not taken from the
    // time of preparing.
    EXPECT_EQ(db->ADOQuery13.fieldCount(), 3);
    EXPECT_EQ(db->ADOQuery13.field("POZN").toString(), "nová");

    // Kept while the table is dropped: the text then fails with the engine's reason.
    ASSERT_TRUE(db->Query(13, "SELECT 0 AS N"));
    // SQLite refuses to drop a table while a statement is still reading. Slot 13 was moved to
    // another text first, and the kept statement must have been reset, or this would throw.
    EXPECT_NO_THROW(db->Exec(db->ADOQuery11, "DROP TABLE HODN_001"));
    EXPECT_FALSE(db->Query(13, again));
    EXPECT_TRUE(db->lastError().contains("HODN_001")) << db->lastError().toStdString();
}

TEST_F(Layer, ClosingReallyClosesTheDatabaseFile) {
    // SQLite removes the journal of a WAL database when its last connection closes: a
    // connection that failed to close leaves it behind.
    makeBkd("BKD1", 4);
    const QString wal = file("BKD1") + "-wal";
    // Both orders of ending are tried. In the second pass the query still holds its SELECT when
    // the connection closes, and SQLite will not close a handle with statements left on it, so
    // close has to release them itself.
    for (const bool queryOutlivesConnection : {false, true}) {
        DbConnection c;
        c.setConnectionString(settings.SQLK + "BKD1");
        c.open("", "");
        auto q = std::make_unique<DbQuery>(&c);
        q->setSql("UPDATE HODN_001 SET HODN = 'x' WHERE ID_HODN = 2");
        q->execSql();
        q->setSql("SELECT HODN FROM HODN_001");
        q->open();
        // Without this check the missing file below would prove nothing, since the journal might
        // never have existed.
        ASSERT_TRUE(QFileInfo::exists(wal));
        if (!queryOutlivesConnection) q.reset();
        c.close();
        EXPECT_FALSE(QFileInfo::exists(wal)) << queryOutlivesConnection;
    }
}

TEST_F(Layer, TruncationKeepsTypesAndObjectRows) {
    makeBkd("BKD1", 4);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false));
    const QStringList before = SqlFile(file("BKD1")).column("SELECT count(*) FROM PARAM_01");
    {
        // Inside an operation it joins the operation's transaction and goes back with it.
        OperationScope scope(db->ADOConnection1);
        db->Exec(db->ADOQuery13, Dialect::truncateProcedure());
    }
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT count(*) FROM PARAM_01"), before);
    // Guards the comparison above: equal counts would mean little if the table had been empty from
    // the start.
    EXPECT_NE(before, QStringList{"0"});
    db->Exec(db->ADOQuery13, Dialect::truncateProcedure());
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT count(*) FROM PARAM_01"), QStringList{"0"});
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT count(*) FROM HODN_001"), QStringList{"0"});
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT count(*) FROM TYP_PARAM"), QStringList{"1"});
    // The object rows stay, both of them, but their PARAM becomes null because the parameters they
    // pointed to are gone.
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT PARAM FROM OBJEKTY ORDER BY ID_PARAM"),
              (QStringList{"<NULL>", "<NULL>"}));
}

TEST_F(Layer, BackupThenRestoreRoundTrip) {
    makeBkd("BKD1", 4);
    const QString bak = QDir(dir.path()).filePath("BKD1_1.bak");
    // Backup and restore are sent over a connection to MASTER, so the database being copied or
    // replaced is not the one this connection has open. No Open_BKD has run in this test, so the
    // query is attached to the connection by hand.
    db->reconnect(db->ADOConnection1, settings.SQLK, "MASTER", "", "");
    db->ADOQuery13.setConnection(&db->ADOConnection1);
    db->Exec(db->ADOQuery13, Dialect::backupDatabase(), {"BKD1", bak, "BKD1 BackUp"});
    EXPECT_EQ(db->ADOConnection1.statementCount(), 1) << "one BACKUP statement";
    ASSERT_TRUE(QFileInfo(bak).isFile());
    const QByteArray first = [&] { QFile f(bak); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The same target again: BKD1_1.bak is taken, so the copy goes to BKD1_2.bak, and the
    // comparison of bytes below shows the first file untouched.
    db->Exec(db->ADOQuery13, Dialect::backupDatabase(), {"BKD1", bak, "x"});
    EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath("BKD1_2.bak")).isFile())
        << "a numbered name taken meanwhile moves on to the next number";
    EXPECT_EQ([&] { QFile f(bak); f.open(QIODevice::ReadOnly); return f.readAll(); }(), first)
        << "an existing backup is never overwritten";
    const QString plain = QDir(dir.path()).filePath("kopia.bak");
    QFile::copy(bak, plain);
    EXPECT_THROW(db->Exec(db->ADOQuery13, Dialect::backupDatabase(), {"BKD1", plain, "x"}), DbError)
        << "a name of any other form is never replaced";

    // The parameters are deleted after the backup, so the two rows counted after the restore can
    // only come from the backup file.
    fixture::makeDatabase(dir.path(), "BKD1", 4, {"DELETE FROM PARAM_01"});
    db->Exec(db->ADOQuery13, Dialect::restoreDatabase(), {"BKD1", bak});
    for (const QString& s : Dialect::reattachUser()) db->Exec(db->ADOQuery13, s, {settings.SYSUSER});
    db->ADOConnection1.close();
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, false)) << "the restored database opens with its version";
    ASSERT_TRUE(db->Query(11, "SELECT count(*) AS N FROM PARAM_01"));
    EXPECT_EQ(db->ADOQuery11.field("N").toInt(), 2);

    QFile junk(QDir(dir.path()).filePath("junk.bak"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no backup at all");
    junk.close();
    // Open_BKD moved this connection to BKD1. It goes back to MASTER before the next restores,
    // which must fail on their input: a file that is no backup, and a name that leaves the folder.
    db->reconnect(db->ADOConnection1, settings.SQLK, "MASTER", "", "");
    EXPECT_THROW(db->Exec(db->ADOQuery13, Dialect::restoreDatabase(), {"BKD1", junk.fileName()}), DbError);
    EXPECT_THROW(db->Exec(db->ADOQuery13, Dialect::restoreDatabase(), {"../BKD1", bak}), DbError);
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT count(*) FROM PARAM_01"), QStringList{"2"})
        << "a failed restore leaves the database as it was";
}

TEST_F(Layer, TypedBackupAndRestoreOnTheEmbeddedServer) {
    makeBkd("BKD1", 4);
    // The apostrophe in the file name has to be doubled inside the SQL literal, and the typed
    // statement must turn it back into one to reach the right file.
    const QString bak = QDir(dir.path()).filePath("it's.bak");
    db->reconnect(db->ADOConnection1, settings.SQLK, "MASTER", "", "");
    // Typed statements vary in form: this one has small letters, a bracketed name and an N
    // literal, the restore below has capitals, a bare name and WITH REPLACE. Both must be
    // recognized.
    db->Exec(db->ADOQuery13, "backup database [BKD1] to disk = N'" + QString(bak).replace("'", "''") + "'");
    ASSERT_TRUE(QFileInfo(bak).isFile());
    fixture::makeDatabase(dir.path(), "BKD1", 4, {"DELETE FROM PARAM_01"});
    db->Exec(db->ADOQuery13,
             "RESTORE DATABASE BKD1 FROM DISK = '" + QString(bak).replace("'", "''") + "' WITH REPLACE");
    EXPECT_EQ(SqlFile(file("BKD1")).column("SELECT count(*) FROM PARAM_01"), QStringList{"2"});
    EXPECT_THROW(db->Exec(db->ADOQuery13, "RESTORE DATABASE BKD1"), DbError);
    EXPECT_THROW(db->Exec(db->ADOQuery13, "RESTORE DATABASE ../x FROM DISK = '" + bak + "'"), DbError);
}

// A TCP port on loopback that accepts connections (the kernel completes the handshake) but whose
// owner never answers.
struct SilentListener {
    int fd = -1;
    int port = 0;
    // The address starts zeroed, so the port is 0 and the kernel picks a free one. getsockname
    // then tells which, and ntohs turns it into host byte order. Tests running side by side
    // therefore do not compete for a fixed port.
    SilentListener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd); }
};

int closedPort() {
    SilentListener l;  // bound, then closed again: nothing listens there afterwards
    return l.port;
}

// The string ends with an open 'Database=' because the open methods append the name to it, as with
// the embedded prefix.
QString freeTdsPrefix(int port) {
    return QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=%1;TDS_Version=7.4;"
                          "ClientCharset=UTF-8;Database=").arg(port);
}

TEST_F(Layer, SqlServerRefusedConnectionFailsFastWithTheMessage) {
    settings.SQLK = freeTdsPrefix(closedPort());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(db->OpenBDS("BDS", 2));
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(ui.messages, QStringList{"Nepodarilo sa otvoriť BDS databázu: BDS"});
    EXPECT_FALSE(db->ADOConnection5.connected());
    // The user and password are handed over at open and must not appear in the stored string,
    // which could end up in a message or a log.
    EXPECT_EQ(db->ADOConnection5.connectionString(), settings.SQLK + "BDS") << "no login in the string";
}

// The ODBC driver manager is not linked: the embedded engine never loads it, the first SQL Server
// connection does, into the global scope as a linked one would be (so the ODBC driver binds the
// ODBC names it calls itself to it, as in a program that links it).
TEST_F(Layer, TheOdbcDriverManagerComesWithTheFirstSqlServerConnection) {
    const auto loaded = [] {
        // RTLD_NOLOAD returns a handle only if the library is already in the process, so asking
        // does not load it. A handle still counts as a reference, hence the dlclose.
        void* h = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (h) dlclose(h);
        return h != nullptr;
    };
    // Alone in its process (as ctest runs it) nothing has loaded it yet; after other tests an
    // earlier SQL Server connection may have.
    const bool alone = ::testing::UnitTest::GetInstance()->test_to_run_count() == 1;
    if (alone) {
        EXPECT_FALSE(loaded()) << "loaded at the program's start: is it linked?";
    }
    // Taken before any database is opened. If an earlier test has already loaded the library, the
    // check after the embedded query could not tell who did it and is skipped.
    const bool before = loaded();
    fixture::makeDatabase(dir.path(), "BDS", 3, {"CREATE TABLE BKDS (ID_BKD INTEGER)"});
    ASSERT_TRUE(db->OpenBDS("BDS", 2));
    ASSERT_TRUE(db->Query(51, "SELECT * FROM BKDS"));
    if (!before) {
        EXPECT_FALSE(loaded()) << "the embedded engine loaded the ODBC driver manager";
    }

    // A refused connection is enough: the driver manager has to be loaded before the driver can
    // even try the port.
    settings.SQLK = freeTdsPrefix(closedPort());
    EXPECT_FALSE(db->OpenBDS("BDS", 2));
    ASSERT_TRUE(loaded());
    Dl_info where{};
    // RTLD_DEFAULT searches only the global scope, so a library loaded with local visibility would
    // give null here. dladdr then names the file that holds the symbol, since another library
    // could export the same name.
    void* global = dlsym(RTLD_DEFAULT, "SQLGetTypeInfo");
    ASSERT_NE(global, nullptr) << "the driver manager is not in the global scope";
    ASSERT_NE(dladdr(global, &where), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(where.dli_fname).contains("libodbc.so")) << where.dli_fname;
}

TEST_F(Layer, SqlServerSilentListenerEndsAtTheLoginTimeout) {
    SilentListener silent;
    DbConnection c;
    // Two seconds each for login and statements. The listener completes the TCP handshake, so
    // connecting succeeds and only the wait for a login answer can run out; the limit of 15 s
    // below leaves room for a slow machine.
    c.setTimeouts(2, 2);
    c.setConnectionString(freeTdsPrefix(silent.port) + "BDS");
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(c.open("sa", "p;w"), DbError);
    EXPECT_LT(t.elapsed(), 15000);
    // This password contains a closing brace followed by a semicolon, the form for which
    // odbcBraced returns an empty text.
    EXPECT_THROW(c.open("sa", "zle};heslo"), DbError) << "a login that cannot be quoted is refused";
}

}  // namespace
