// The imports of glazing tables, profile descriptions and profile lists on small PREVODY
// fixtures over a new BKD with its basic data objects: the nodes each rule writes, the
// write-backs, the rows converted, kept or refused, and the statements sent.
#include "tests/core/CatalogueBed.h"
#include "tests/support/QStringPrinter.h"

using namespace bed;

namespace {

const QString kTypes =
    QStringLiteral("select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX, 2 AS "
                   "ID from TYP_PARAM");
const QString kKarty = QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?");

// Skeleton nodes that stand in for imported stock cards: any node will do for a converted
// article, and these read as short names.
const QString kFarby = QString::number(demo::node::kFarby);  // "→Všeobecné dáta/Farby"
const QString kBiela = QString::number(demo::node::kBiela);  // "→Farby/Biela"
const QString kTypRezu = QString::number(demo::node::kTypRezu);

// SKLAD with its write-back column filled by hand, as the stock import leaves it: card 500 has
// one article, card 700 two (the lower article number with the higher node), card 800 one that
// was never imported.
const QStringList kSklad = {
    "DELETE FROM SKLAD",
    "INSERT INTO SKLAD (KARTA, ARTIKEL, NAZOV, POUZITE, ID_ARTIKEL) VALUES (500, 1, 'Tesnenie A', 1, " + kTypRezu +
        "), (700, 3, 'Tesnenie B', 1, " + kBiela + "), (700, 4, 'Tesnenie B2', 1, " + kFarby +
        "), (800, 5, 'Tesnenie C', 0, NULL)",
};

struct ProfileImport : CatalogueBed {};

}  // namespace

TEST_F(ProfileImport, GlazingTablesKeepEverySourceRowOnceUnderOneTableNodePerNumber) {
    change(kPrevody, kSklad + QStringList{
        "DELETE FROM ZASK_TES",
        "INSERT INTO ZASK_TES (C_TABULKY, HRUB_MIN, HRUB_MAX, TESN_PROF, TESN_LISTY) VALUES "
        "(2, 36, 38, 700, 0), (1, 24, 26, 500, 500), (1, 22, 24, 500, 700), (1, 24, 26, 500, 500), "
        "(1, 30, 32, 0, 0), (0, 4, 6, 0, 0), (0, 8, 10, 0, 0)"});
    openNewWithSkeleton();
    const QString zl = "→Všeobecné dáta/Typ rezu profilu", b = "→Všeobecné dáta/Farby";
    struct Case {
        const char* what;
        bool convert;
        QStringList tables;
        QStringList writtenBack;  // C_TABULKY=ID_PARAMETER after the run
    };
    const Case cases[] = {
        {"converted: identical rows stay, a repeated card gives its lowest node, seals 0 stay 0",
         true,
         {"20:0[76:0,0,4,6]", "20:0[76:0,0,8,10]",
          "20:0[76:" + zl + ',' + b + ",22,24|76:" + zl + ',' + zl + ",24,26|76:" + zl + ',' + zl + ",24,26|76:0,0,30,32]",
          "20:0[76:" + b + ",0,36,38]"},
         {"0=100000093", "0=100000093", "1=100000095", "1=100000095", "1=100000095", "1=100000095", "2=100000100"}},
        {"not converted: the card numbers as they stand, in the order of the table numbers",
         false,
         {"20:0[76:0,0,4,6]", "20:0[76:0,0,8,10]",
          "20:0[76:500,500,24,26|76:500,700,22,24|76:500,500,24,26|76:0,0,30,32]", "20:0[76:700,0,36,38]"},
         {"0=100000093", "0=100000093", "1=100000095", "1=100000095", "1=100000095", "1=100000095", "2=100000100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        change(kNova, {"DELETE FROM PARAM_01 WHERE ID_PARAM > 100000090", "DELETE FROM HODN_032"});
        change(kPrevody, {"UPDATE ZASK_TES SET ID_PARAMETER = NULL"});
        ui = ScriptedInteraction();
        ui.answers = {c.convert};
        ASSERT_TRUE(importy->Import_Zaskliev_Tabuliek());
        EXPECT_EQ(questions(), QStringList{kKarty});
        EXPECT_EQ(children(kNova, demo::node::kZasklievaciaTabulka), c.tables);
        EXPECT_EQ(column(kPrevody, "SELECT C_TABULKY || '=' || coalesce(ID_PARAMETER, '-') FROM ZASK_TES ORDER BY "
                                   "C_TABULKY, ID_PARAMETER"),
                  c.writtenBack);
    }
}

TEST_F(ProfileImport, GlazingTablesRefuseASealThatConvertsToNothing) {
    struct Case {
        const char* what;
        QString row;
        QString refusal;
    };
    const Case cases[] = {
        {"a card number SKLAD does not have", "(3, 24, 26, 500, 999)",
         "Tabuľka ZASK_TES, riadok 3: TESN_LISTY = 999 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
        {"a card whose article was not imported", "(3, 24, 26, 800, 500)",
         "Tabuľka ZASK_TES, riadok 3: TESN_PROF = 800 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        copy(kNova);
        copy(kPrevody, DemoFolder::freshPrevody());
        change(kPrevody, kSklad + QStringList{"DELETE FROM ZASK_TES",
                                              "INSERT INTO ZASK_TES (C_TABULKY, HRUB_MIN, HRUB_MAX, TESN_PROF, "
                                              "TESN_LISTY) VALUES (1, 22, 24, 500, 500), " + c.row});
        openNewWithSkeleton();
        ui.answers = {true};
        EXPECT_FALSE(importy->Import_Zaskliev_Tabuliek());
        EXPECT_EQ(importy->outcome().refusal, c.refusal + " Nič nebolo importované.");
        EXPECT_TRUE(bkdWrites().isEmpty());
        EXPECT_EQ(column(kPrevody, "SELECT count(ID_PARAMETER) FROM ZASK_TES"), QStringList{"0"});
    }
}

TEST_F(ProfileImport, GlazingTableStatementsAreTheSystemsOwn) {
    change(kPrevody, kSklad + QStringList{"UPDATE ZASK_TES SET TESN_PROF = 500, TESN_LISTY = 700"});
    openNewWithSkeleton();
    const QString opening = kTypes + " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_032 union select (PARAM) as "
                                     "MAX, 4 AS ID from OBJEKTY WHERE (ID_PARAM=25) ORDER BY ID";
    const struct {
        bool convert;
        QString source;
    } cases[] = {
        {false, "select * from ZASK_TES ORDER BY C_TABULKY"},
        {true,
         "select a.C_TABULKY, a.HRUB_MIN,a.HRUB_MAX, (CASE a.TESN_PROF WHEN 0 THEN 0 ELSE (SELECT MIN(b.ID_ARTIKEL) "
         "FROM SKLAD b WHERE b.KARTA = a.TESN_PROF) END) as TESN_PROF, (CASE a.TESN_LISTY WHEN 0 THEN 0 ELSE (SELECT "
         "MIN(b.ID_ARTIKEL) FROM SKLAD b WHERE b.KARTA = a.TESN_LISTY) END) as TESN_LISTY  from ZASK_TES a ORDER BY "
         "a.C_TABULKY, a.HRUB_MIN, a.HRUB_MAX, a.TESN_PROF, a.TESN_LISTY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.convert);
        record();
        ui.answers = {c.convert};
        ASSERT_TRUE(importy->Import_Zaskliev_Tabuliek());
        const QStringList bkd = texts(db->ADOConnection1);
        ASSERT_GE(bkd.size(), 2);
        EXPECT_EQ(bkd[0], opening);
        EXPECT_EQ(bkd[1], "select MAX(ID_PARAM) AS MAX from PARAM_01");
        const QStringList prevody = prevodyStatements();
        ASSERT_GE(prevody.size(), 2);
        EXPECT_EQ(prevody[0], c.source);
        EXPECT_TRUE(prevody[1].startsWith("UPDATE ZASK_TES SET ID_PARAMETER=1000000")) << prevody[1].toStdString();
        EXPECT_TRUE(prevody[1].endsWith(" WHERE C_TABULKY=1")) << prevody[1].toStdString();
    }
}
