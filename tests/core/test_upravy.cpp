// The data adjustments and the emptying of a database, on fresh copies of the demo installation
// with small additions where the demo catalogue lacks the shape an adjustment rewrites.
#include "db/Databases.h"
#include "store/Store.h"
#include "store/Upravy.h"
#include "tools/demo/DemoData.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/SqliteFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using L = QStringList;

// Also keeps the titles of the questions.
struct TitledInteraction : ScriptedInteraction {
    QStringList titles;
    bool question(const QString& text, const QString& title) override {
        titles << title;
        return ScriptedInteraction::question(text, title);
    }
};

struct UpravyTest : ::testing::Test {
    TitledInteraction ui;
    DemoInstallation installation{DemoInstallation::Options().answeredBy(ui)};
    Databases*& db = installation.db;
    Store*& store = installation.store;
    std::unique_ptr<Upravy> upravy;

    void SetUp() override {
        ui = TitledInteraction();
        if (!db) installation.renew();  // a case after TearDown() begins again on fresh copies
        upravy = std::make_unique<Upravy>(*store);
        ASSERT_TRUE(db->OpenBDS(demo::kBdsName, 2));
    }
    void TearDown() override {
        upravy.reset();
        installation.close();
    }
    // Makes the demo database (or another of the installation) current, as the tree does.
    void open(int bkd = demo::kDemoBkdId) { ASSERT_TRUE(store->params.Kontrola_BKD(uint16_t(bkd), 0)); }
    // Changes the demo database behind the module's back.
    void bkd(const QStringList& statements, const QString& name = demo::kDemoBkdName) {
        installation.sql(name).run(statements);
    }
    L col(const QString& sql, const QString& name = demo::kDemoBkdName) const {
        return installation.sql(name).column(sql);
    }
    // Label and order of the children of a node, in identifier order.
    L labels(int32_t owner) const {
        return col("select h.HODN1 || '/' || h.HODN2 from PARAM_03 p join HODN_010 h on h.ID_HODN = p.ID_HODN"
                   " where p.ID_MAJ_PARAM = " + QString::number(owner) + " order by p.ID_PARAM");
    }
    QString count(const QString& where, const QString& table = "PARAM_03") const {
        return col("select count(*) from " + table + " where " + where).value(0);
    }
    L sent() {
        L s;
        for (const SentStatement& st : db->ADOConnection1.recorded()) s << st.sql;
        db->ADOConnection1.clearRecorded();
        return s;
    }
    // Row counts of every table a failed adjustment might have touched.
    QString snapshot(const QString& name) const {
        return col("select (select count(*) from PARAM_01) || ',' || (select count(*) from PARAM_02) || ',' ||"
                   " (select count(*) from PARAM_03) || ',' || (select count(*) from HODN_010) || ',' ||"
                   " (select count(*) from HODN_004)", name).value(0);
    }
};

// What every button does: the progress window of its adjustment, closed, then one message.
TEST_F(UpravyTest, ButtonsTellTheOutcome) {
    struct Case { int database; int cislo; const char* message; };
    const Case cases[] = {
        {demo::kDemoBkdId, 2, "Dáta boli upravené."},
        {demo::kNewBkdId, 1, "Nastala chyba pri úprave dát. Databáza zostala bez zmeny."},  // an empty catalogue
        {0, 7, "Nastala chyba pri úprave dát."},  // no database made current: nothing ran
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cislo);
        if (c.database) open(c.database);
        ui = TitledInteraction();
        upravy->UPRAVAClick(c.cislo);
        EXPECT_EQ(ui.log, (L{"progress: Úpravy | Prebieha úprava dát č. " + QString::number(c.cislo), "progress hide",
                             "progress hide", QString("message: ") + c.message}));
        db->CloseBDS_BKD_IMP();
        ASSERT_TRUE(db->OpenBDS(demo::kBdsName, 2));
    }
}

TEST_F(UpravyTest, Adjustment1OnAnEmptyCatalogueChangesNothing) {
    open(demo::kNewBkdId);
    const QString before = snapshot(demo::kNewBkdName);
    EXPECT_FALSE(upravy->Uprava_Dat1());
    EXPECT_EQ(snapshot(demo::kNewBkdName), before);
}

// Each child of a list becomes an ordered label numbered within its list in identifier order;
// its former value moves to a new article child.
TEST_F(UpravyTest, Adjustment1NumbersTheChildrenOfEachList) {
    open();
    db->ADOConnection1.setRecording(true);
    ASSERT_TRUE(upravy->Uprava_Dat1());
    const L s = sent();
    ASSERT_GE(s.size(), 5);
    EXPECT_EQ(s[0], "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX,"
                    " 2 AS ID from TYP_PARAM union select MAX(ID_PARAM) as MAX, 3 AS ID from PARAM_03 union select"
                    " MAX(ID_HODN) as MAX, 4 AS ID from HODN_010 ORDER BY ID");
    EXPECT_EQ(s[1], "select b.ID_PARAM, b.ID_HODN, a.ID_PARAM as SKUPINA from PARAM_03 a, PARAM_03 b WHERE"
                    " (a.ID_TYP_PARAM = 77) and (a.ID_PARAM = b.ID_MAJ_PARAM) ORDER BY SKUPINA, b.ID_PARAM");
    EXPECT_EQ(s.mid(2, 3), (L{"INSERT INTO PARAM_03 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(300000280,"
                              "300000165,64,94)",
                              "INSERT INTO HODN_010 (ID_HODN,HODN1,HODN2) VALUES(140,?,1)",
                              "UPDATE PARAM_03 SET ID_TYP_PARAM=16, ID_HODN = 140 WHERE ID_PARAM=300000165"}));

    EXPECT_EQ(labels(300000044), (L{" /1", " /2", " /3"}));
    EXPECT_EQ(labels(300000060), (L{" /1"}));
    EXPECT_EQ(labels(300000073), (L{" /1", " /2"}));
    // The former value of 300000165 (label row 94) is carried by its new article child.
    EXPECT_EQ(col("select ID_PARAM || ':' || ID_HODN from PARAM_03 where ID_MAJ_PARAM = 300000165 and ID_TYP_PARAM = 64"
                  " order by ID_PARAM"),
              (L{"300000166:12", "300000280:94"}));
}

TEST_F(UpravyTest, Adjustment2EmptiesTheListsAndKeepsThem) {
    open();
    ASSERT_TRUE(upravy->Uprava_Dat2());
    const QString lists = "(300000141, 300000150, 300000157, 300000164)";
    EXPECT_EQ(count("ID_PARAM in " + lists), "4");
    EXPECT_EQ(count("ID_MAJ_PARAM in " + lists), "0");
    EXPECT_EQ(count("ID_HODN in (108, 110, 111, 112)", "HODN_010"), "0");  // the items' labels
    // A list of another kind and the other children of the profiles stay.
    EXPECT_EQ(count("ID_MAJ_PARAM = 300000145"), "1");
    EXPECT_EQ(count("ID_PARAM in (300000154, 300000272)"), "2");
}

// The first item of each list is copied last into its list as "Biela", white, with three
// articles exchanged and the quantity of one carried to another.
TEST_F(UpravyTest, Adjustment3AddsAWhiteVariant) {
    bkd({// Articles under the first item of the list of kind 40, each with its quantity.
         "INSERT INTO PARAM_03 VALUES (300000300, 300000232, 63, 0)",
         "INSERT INTO PARAM_03 VALUES (300000301, 300000300, 64, 1000), (300000302, 300000300, 64, 1001),"
         " (300000303, 300000300, 64, 1002), (300000304, 300000300, 64, 1003)",
         "INSERT INTO PARAM_03 VALUES (300000311, 300000301, 124, 1000), (300000312, 300000302, 124, 1001),"
         " (300000313, 300000303, 124, 1002), (300000314, 300000304, 124, 1003)",
         "INSERT INTO HODN_011 VALUES (1000, 100000001, 0), (1001, 100004899, 0), (1002, 100004900, 0),"
         " (1003, 100004901, 0)",
         "INSERT INTO HODN_002 VALUES (1000, 1), (1001, 7), (1002, 1), (1003, 2.5)",
         // A second item of that list, later in order: not copied.
         "INSERT INTO PARAM_03 VALUES (300000320, 300000121, 16, 1000)",
         "INSERT INTO HODN_010 VALUES (1000, 'Rozširovací profil zlatý dub', 2)",
         // The first item of the list of kind 35 loses its colours.
         "DELETE FROM PARAM_03 WHERE ID_PARAM = 300000199"});
    open();
    ASSERT_TRUE(upravy->Uprava_Dat3());

    EXPECT_EQ(labels(300000121), (L{"Rozširovací profil biely/1", "Rozširovací profil zlatý dub/2", "Biela/3"}));
    const QString copy = col("select max(ID_PARAM) from PARAM_03 where ID_MAJ_PARAM = 300000121").value(0);
    EXPECT_EQ(col("select h.HODN1 || ',' || h.HODN2 || ',' || h.HODN3 || ',' || h.HODN4 from PARAM_03 p join HODN_030 h"
                  " on h.ID_HODN = p.ID_HODN where p.ID_MAJ_PARAM = " + copy + " and p.ID_TYP_PARAM = 79"),
              (L{"100000010,100000010,100000010,100000010"}));
    auto articles = [&](const QString& item) {
        return col("select h.HODN1 || ':' || q.HODN from PARAM_03 a join PARAM_03 b on b.ID_MAJ_PARAM = a.ID_PARAM and"
                   " b.ID_TYP_PARAM = 64 join HODN_011 h on h.ID_HODN = b.ID_HODN join PARAM_03 c on c.ID_MAJ_PARAM ="
                   " b.ID_PARAM join HODN_002 q on q.ID_HODN = c.ID_HODN where a.ID_MAJ_PARAM = " + item +
                   " and a.ID_TYP_PARAM = 63 order by b.ID_PARAM");
    };
    EXPECT_EQ(articles(copy), (L{"100000001:1", "100005247:7", "100005248:2.5", "100005249:2.5"}));
    EXPECT_EQ(articles("300000232"), (L{"100000001:1", "100004899:7", "100004900:1", "100004901:2.5"}));

    // Without colours the copy is still named.
    EXPECT_EQ(labels(300000073), (L{"Krídlo P70 biele/1", "Krídlo P70 zlatý dub/2", "Biela/3"}));
    EXPECT_EQ(labels(300000044), (L{"Rám P70 biely/1", "Rám P70 zlatý dub / biela/2", "Rám P70 biela / zlatý dub/3",
                                    "Biela/4"}));
}

// The copies an adjustment makes join its scope: a copy that fails in the last list takes back
// the white variants already made in the lists before it, and the adjustment says so.
TEST_F(UpravyTest, Adjustment3ThatFailsInItsLastListKeepsNoList) {
    // 300000145 (kind 88) is the last list the adjustment copies into.
    bkd({"CREATE TRIGGER nie BEFORE INSERT ON PARAM_03 WHEN NEW.ID_MAJ_PARAM = 300000145 BEGIN"
         " SELECT RAISE(ABORT, 'nie'); END"});
    open();
    const QString file = installation.file(demo::kDemoBkdName);
    const QStringList before = fixture::content(file);
    const L first = labels(300000121);
    upravy->UPRAVAClick(3);
    EXPECT_EQ(ui.messages, L{"Nastala chyba pri úprave dát. Databáza zostala bez zmeny.\nnie"});
    EXPECT_EQ(fixture::content(file), before);
    EXPECT_EQ(labels(300000121), first);
    // Without the fault every list gets its variant.
    bkd({"DROP TRIGGER nie"});
    ui = TitledInteraction();
    upravy->UPRAVAClick(3);
    EXPECT_EQ(ui.messages, L{"Dáta boli upravené."});
    EXPECT_EQ(labels(300000121).size(), first.size() + 1);
    EXPECT_TRUE(labels(300000121).last().startsWith("Biela/"));
    EXPECT_TRUE(labels(300000145).last().startsWith("Biela/"));
}

// A profile of system 100005382 is copied once per replaced article it uses; the copy belongs to
// system 100005383 and has that article replaced, the original stays.
TEST_F(UpravyTest, Adjustment4CopiesProfilesForTheSecondSystem) {
    bkd({"UPDATE PARAM_03 SET ID_HODN = 100005382 WHERE ID_PARAM IN (300000117, 300000062)",
         "UPDATE HODN_011 SET HODN1 = 100005385 WHERE ID_HODN = 32",
         "INSERT INTO PARAM_03 VALUES (300000300, 300000232, 64, 1000)",
         "INSERT INTO HODN_011 VALUES (1000, 100005392, 0)"});
    open();
    ASSERT_TRUE(upravy->Uprava_Dat4());

    const L profiles = col("select ID_PARAM from PARAM_03 where ID_MAJ_PARAM = 300000008 order by ID_PARAM");
    ASSERT_EQ(profiles.size(), 3);
    auto articles = [&](const QString& profile) {
        return col("select group_concat(HODN1) from (select d.HODN1 from PARAM_03 a, PARAM_03 b, PARAM_03 c, HODN_011 d"
                   " where a.ID_MAJ_PARAM = " + profile + " and a.ID_TYP_PARAM = 77 and b.ID_MAJ_PARAM = a.ID_PARAM"
                   " and c.ID_MAJ_PARAM = b.ID_PARAM and c.ID_TYP_PARAM = 64 and d.ID_HODN = c.ID_HODN order by"
                   " d.HODN1)").value(0);
    };
    auto systems = [&](const QString& profile) {
        return col("select ID_HODN from PARAM_03 where ID_MAJ_PARAM = " + profile + " and ID_TYP_PARAM = 54");
    };
    EXPECT_EQ(profiles[0], "300000116");
    EXPECT_EQ(articles(profiles[0]), "100005385,100005392");
    EXPECT_EQ(systems(profiles[0]), L{"100005382"});
    const L copies = {articles(profiles[1]), articles(profiles[2])};
    EXPECT_TRUE(copies.contains("100005392,100005406")) << qPrintable(copies.join(" "));
    EXPECT_TRUE(copies.contains("100005385,100005413")) << qPrintable(copies.join(" "));
    EXPECT_EQ(systems(profiles[1]), L{"100005383"});
    EXPECT_EQ(systems(profiles[2]), L{"100005383"});
    // A profile of the system whose articles have no replacement is not copied.
    EXPECT_EQ(count("ID_MAJ_PARAM = 300000003"), "1");
}

// The first item of a description takes over its system references, the later items get new
// ones; with Yes the items' names are extended by the first system's name.
TEST_F(UpravyTest, Adjustment5MovesSystemReferencesToTheItems) {
    struct Case { bool rename; L labels025; QString label045; };
    const Case cases[] = {
        {false, {"Rám P70 biely/1", "Rám P70 zlatý dub / biela/2", "/3"}, "Rám P82 biely/1"},
        // The 30 characters of the first system's name leave their last 5.
        {true, {"Rám P70 biely - Z1234/1", "Rám P70 zlatý dub / biela - Z1234/2", "Z1234/3"},
         "Rám P82 biely - Systém P82 (7 komôr)/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rename);
        TearDown();
        SetUp();
        bkd({"UPDATE HODN_010 SET HODN1 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ1234' WHERE ID_HODN = 37",
             "UPDATE HODN_010 SET HODN1 = '' WHERE ID_HODN = 96"});
        open();
        ui.answers = {c.rename};
        ASSERT_TRUE(upravy->Uprava_Dat5());
        EXPECT_EQ(ui.log.value(0), "question: Mám rozšíriť názov artikla o prvý pridaný profilový systém ?");
        EXPECT_EQ(ui.titles, L{"Úprava dát č. 5"});

        EXPECT_EQ(count("ID_MAJ_PARAM = 300000025 and ID_TYP_PARAM = 54"), "0");
        EXPECT_EQ(col("select ID_MAJ_PARAM from PARAM_03 where ID_PARAM = 300000026"), L{"300000165"});
        for (const char* later : {"300000172", "300000179"})
            EXPECT_EQ(count(QString("ID_MAJ_PARAM = ") + later + " and ID_TYP_PARAM = 54 and ID_HODN = 100000091"), "2");
        EXPECT_EQ(labels(300000044).mid(0, 3), c.labels025);
        EXPECT_EQ(labels(300000060).value(0), c.label045);
    }
}

// In one group the names A, A (with a trailing blank), B: the second A gives its items to the end
// of the first A's list and goes; an A in another group stays.
TEST_F(UpravyTest, Adjustment6MergesDescriptionsWithEqualNames) {
    bkd({"UPDATE HODN_010 SET HODN1 = 'A' WHERE ID_HODN IN (72, 77)", "UPDATE HODN_010 SET HODN1 = 'A ' WHERE ID_HODN = 74",
         "INSERT INTO PARAM_03 VALUES (300000290, 300000002, 16, 1000), (300000291, 300000290, 77, 0),"
         " (300000292, 300000291, 16, 1001)",
         "INSERT INTO HODN_010 VALUES (1000, 'B', 3), (1001, 'b1', 1)"});
    open();
    ASSERT_TRUE(upravy->Uprava_Dat6());

    EXPECT_EQ(col("select p.ID_PARAM || '/' || h.HODN2 from PARAM_03 p join HODN_010 h on h.ID_HODN = p.ID_HODN"
                  " where p.ID_MAJ_PARAM = 300000044 order by h.HODN2"),
              (L{"300000165/1", "300000172/2", "300000179/3", "300000186/4"}));
    EXPECT_EQ(count("ID_MAJ_PARAM = 300000186"), "6");  // the moved item keeps its branch
    EXPECT_EQ(count("ID_PARAM in (300000045, 300000053, 300000060)"), "0");
    EXPECT_EQ(count("ID_PARAM in (300000025, 300000061, 300000290, 300000292)"), "4");
    EXPECT_EQ(labels(300000073), (L{"Krídlo P70 biele/1", "Krídlo P70 zlatý dub/2"}));
}

// A description with two lists has a row per list: it is never merged into itself.
TEST_F(UpravyTest, Adjustment6KeepsADescriptionWithTwoLists) {
    bkd({"UPDATE HODN_010 SET HODN1 = 'A' WHERE ID_HODN IN (72, 74)",
         "INSERT INTO PARAM_03 VALUES (300000293, 300000025, 77, 0), (300000294, 300000293, 16, 1002)",
         "INSERT INTO HODN_010 VALUES (1002, 'x', 1)"});
    open();
    ASSERT_TRUE(upravy->Uprava_Dat6());
    EXPECT_EQ(count("ID_PARAM in (300000025, 300000044, 300000293, 300000294, 300000165, 300000186)"), "6");
    EXPECT_EQ(count("ID_PARAM = 300000045"), "0");
    EXPECT_EQ(col("select ID_MAJ_PARAM from PARAM_03 where ID_PARAM = 300000186 and ID_MAJ_PARAM in (300000044,"
                  " 300000293)").size(), 1);
}

// A glass priced 100 gets a second price node of 30, with the identifiers after the highest.
TEST_F(UpravyTest, Adjustment7AddsThePriceAtThirtyPercent) {
    bkd({"INSERT INTO PARAM_02 VALUES (200000200, 200000002, 16, 1000), (200000201, 200000200, 16, 1001),"
         " (200000202, 200000201, 37, 100)",
         "INSERT INTO HODN_010 VALUES (1000, 'Skupina', 1), (1001, 'Sklo', 1)", "INSERT INTO HODN_004 VALUES (100, 100)"});
    open();
    db->ADOConnection1.setRecording(true);
    ASSERT_TRUE(upravy->Uprava_Dat7());
    const L s = sent();
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX,"
                    " 2 AS ID from TYP_PARAM union select MAX(ID_PARAM) as MAX, 3 AS ID from PARAM_02 union select"
                    " MAX(ID_HODN) as MAX, 4 AS ID from HODN_004 ORDER BY ID");
    EXPECT_EQ(s[1], "select b.ID_PARAM as SKLO, d.HODN as CENA from PARAM_02 a, PARAM_02 b, PARAM_02 c, HODN_004 d "
                    " WHERE (a.ID_MAJ_PARAM = 200000002) and (a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_PARAM ="
                    " c.ID_MAJ_PARAM) and (c.ID_TYP_PARAM = 37) and (c.ID_HODN = d.ID_HODN)");
    EXPECT_EQ(s.mid(2), (L{"INSERT INTO HODN_004 (ID_HODN,HODN) VALUES(101,30)",
                           "INSERT INTO PARAM_02 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(200000203,"
                           "200000201,136,101)"}));
    // Running it again adds another one.
    ASSERT_TRUE(upravy->Uprava_Dat7());
    EXPECT_EQ(col("select p.ID_PARAM || ':' || h.HODN from PARAM_02 p join HODN_004 h on h.ID_HODN = p.ID_HODN"
                  " where p.ID_MAJ_PARAM = 200000201 and p.ID_TYP_PARAM = 136 order by p.ID_PARAM"),
              (L{"200000203:30", "200000204:30"}));
}

// 30 % of a price held in single precision is written with the cent it stands for: 30 % of
// 1.50 is 0.45 although the float is 0.4499999.
TEST_F(UpravyTest, Adjustment7WritesTheCentItMeans) {
    struct Case { const char* price; const char* expected; };
    const Case cases[] = {{"1.50", "0.45"}, {"0.70", "0.21"}, {"1.30", "0.39"}, {"1.40", "0.42"},
                          {"1.70", "0.51"}, {"1.90", "0.57"}, {"100", "30"},   {"12.34", "3.7"}};
    QStringList statements = {"INSERT INTO PARAM_02 VALUES (200000200, 200000002, 16, 1000)",
                              "INSERT INTO HODN_010 VALUES (1000, 'Skupina', 1)"};
    int i = 0;
    for (const Case& c : cases) {
        const QString glass = QString::number(200000300 + 2 * i), price = QString::number(200000301 + 2 * i);
        statements << "INSERT INTO PARAM_02 VALUES (" + glass + ", 200000200, 16, 1000), (" + price + ", " + glass +
                          ", 37, " + QString::number(2000 + i) + ")"
                   << "INSERT INTO HODN_004 VALUES (" + QString::number(2000 + i) + ", " + c.price + ")";
        ++i;
    }
    bkd(statements);
    open();
    ASSERT_TRUE(upravy->Uprava_Dat7());
    L expected;
    for (const Case& c : cases) expected << c.expected;
    EXPECT_EQ(col("select h.HODN from PARAM_02 p join HODN_004 h on h.ID_HODN = p.ID_HODN where p.ID_TYP_PARAM = 136"
                  " and p.ID_MAJ_PARAM >= 200000300 order by p.ID_MAJ_PARAM"),
              expected);
}

TEST_F(UpravyTest, Adjustment7OnAnEmptyCatalogueFails) {
    open(demo::kNewBkdId);
    EXPECT_FALSE(upravy->Uprava_Dat7());
}

// Either No runs nothing and shows nothing; two Yes run the procedure alone.
TEST_F(UpravyTest, TruncationAsksTwice) {
    const QString q1 = "question: Naozaj si prajete premazať databázu: BKD_DEMO";
    const QString q2 = "question: Všetky záznamy vo všetkých tabuľkách vybranej databázy budú zrušené - Naozaj si"
                       " prajete premazať databázu: BKD_DEMO";
    struct Case { QList<bool> answers; L log; const char* params; };
    const QList<Case> cases = {
        {{false}, {q1}, "279"},
        {{true, false}, {q1, q2}, "279"},
        {{true, true}, {q1, q2, "progress hide", "message: Databázy premazané."}, "0"},
    };
    for (const Case& c : cases) {
        open();
        ui = TitledInteraction();
        ui.answers = c.answers;
        db->ADOConnection1.setRecording(true);
        db->ADOConnection1.clearRecorded();
        upravy->TRUNCClick();
        EXPECT_EQ(ui.log, c.log);
        EXPECT_EQ(ui.titles, L(c.log.size() > 1 ? 2 : 1, "Mazanie databázy"));
        EXPECT_EQ(sent(), c.answers.size() == 2 && c.answers[1] ? L{"RX_TRUNC"} : L{});
        EXPECT_EQ(count("1"), c.params);
    }
}

TEST_F(UpravyTest, TruncationErrors) {
    // No database made current: nothing to name, nothing asked.
    upravy->TRUNCClick();
    EXPECT_EQ(ui.log, (L{"progress hide", "message: Nastala chyba pri premazávaní databáz."}));
    // The procedure fails.
    open();
    db->ADOConnection1.close();
    ui = TitledInteraction();
    ui.answers = {true, true};
    upravy->TRUNCClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("Nastala chyba pri premazávaní databáz. Databáza zostala bez zmeny.\n"))
        << "the layer's reason on the line after: " << ui.messages[0].toStdString();
    EXPECT_EQ(count("1"), "279");
}

}  // namespace
