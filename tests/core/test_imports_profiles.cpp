// The imports of glazing tables, profile descriptions and profile lists on small PREVODY
// fixtures over a new BKD with its basic data objects: the nodes each rule writes, the
// write-backs, the rows converted, kept or refused, and the statements sent.
#include "tests/core/CatalogueBed.h"
#include "tests/support/QStringPrinter.h"

#include <QRegularExpression>

using namespace bed;

namespace {

// The stock cards of ProfileImport::stock() as the dump names them.
const QString kCardA = QStringLiteral("→Všeobecné dáta / Sklad / Tesnenie A");
// B2 and B both answer to card number 700. B2 has the lower node, so it is what a converted 700
// turns into; B turns up where a test writes its node into the source itself.
const QString kCardB2 = QStringLiteral("→Všeobecné dáta / Sklad / Tesnenie B2");
const QString kCardB = QStringLiteral("→Všeobecné dáta / Sklad / Tesnenie B");

// Base of the tests below. stock() does half its work at once, entering the cards in the open BKD,
// and hands back the other half as statements that the caller still has to run on PREVODY.
struct ProfileImport : CatalogueBed {
    // Empty until stock() has run. They are kept as text because they are spliced into SQL, and a
    // statement built from them too early would be malformed.
    QString cardA, cardB2, cardB;  // the card nodes, once stock() entered them
    // Stock cards entered in BKD_NOVA, the next three identifiers of PARAM_01, and SKLAD with its
    // write-back column filled by hand, as the stock import leaves it: card 500 has one article,
    // card 700 two (the lower article number with the higher node), card 800 one that was never
    // imported.
    QStringList stock() {
        // The order of these three calls fixes the order of the nodes. With B entered before B2
        // the lowest node of card 700 would be B, and the conversions expected in the tests would
        // change.
        cardA = addCard(500, "Tesnenie A");
        cardB2 = addCard(700, "Tesnenie B2");
        cardB = addCard(700, "Tesnenie B");
        // Starts the record of statements after the cards are in, so that a test can ask whether
        // the import itself wrote anything.
        record();
        // The statements carry the nodes just entered, so they fit this BKD and no other. Card 800
        // gets NULL, which makes its lookup come out empty although SKLAD has the card.
        return {"DELETE FROM SKLAD",
                "INSERT INTO SKLAD (KARTA, ARTIKEL, NAZOV, POUZITE, ID_ARTIKEL) VALUES (500, 1, 'Tesnenie A', 1, " +
                    cardA + "), (700, 3, 'Tesnenie B', 1, " + cardB + "), (700, 4, 'Tesnenie B2', 1, " + cardB2 +
                    "), (800, 5, 'Tesnenie C', 0, NULL)"};
    }
};

}  // namespace

// Runs one set of seven source rows twice, first with card numbers to convert and then with nodes
// already in the seal columns. Both runs must give four tables: one for each of the two rows
// numbered 0, one for number 1 with its four rows, and one for number 2.
TEST_F(ProfileImport, GlazingTablesKeepEverySourceRowOnceUnderOneTableNodePerNumber) {
    openNewWithSkeleton();
    change(kPrevody,
           stock() +
               QStringList{"DELETE FROM ZASK_TES",
                           "INSERT INTO ZASK_TES (C_TABULKY, HRUB_MIN, HRUB_MAX, TESN_PROF, TESN_LISTY) VALUES "
                           "(2, 36, 38, 700, 0), (1, 24, 26, 500, 500), (1, 22, 24, 500, 700), (1, 24, 26, 500, 500), "
                           "(1, 30, 32, 0, 0), (0, 4, 6, 0, 0), (0, 8, 10, 0, 0)"});
    const QString zl = kCardA, b = kCardB2;
    // The tables are written as the dump shows them: a node 20 with its rows as nodes 76, each
    // holding the two seals and then the thickness range.
    struct Case {
        const char* what;
        bool convert;
        QStringList tables;
        QStringList writtenBack;  // C_TABULKY=ID_PARAMETER after the run
        QStringList prevody = {};  // changes to PREVODY before the run
    };
    // The identifiers follow from the counter. The cards end at 100000093, so the tables numbered
    // 0 are 94 and 96, each followed by its row; table 1 is 98 with rows 99 to 102, and table 2 is
    // 103. The write-back goes by C_TABULKY, so the second table numbered 0 overwrites the 94 of
    // the first and both source rows show 96. Converted rows are sorted by thickness, so 22..24
    // leads table 1; unconverted ones are sorted by number alone and 24..26 leads.
    const Case cases[] = {
        {"converted: identical rows stay, a repeated card gives its lowest node, seals 0 stay 0",
         true,
         {"20: 0[76: 0,0,4,6]", "20: 0[76: 0,0,8,10]",
          "20: 0[76: " + zl + ',' + b + ",22,24|76: " + zl + ',' + zl + ",24,26|76: " + zl + ',' + zl +
              ",24,26|76: 0,0,30,32]",
          "20: 0[76: " + b + ",0,36,38]"},
         {"0=100000096", "0=100000096", "1=100000098", "1=100000098", "1=100000098", "1=100000098", "2=100000103"}},
        {"not converted: the card nodes as they stand, in the order of the table numbers",
         false,
         {"20: 0[76: 0,0,4,6]", "20: 0[76: 0,0,8,10]",
          "20: 0[76: " + zl + ',' + zl + ",24,26|76: " + zl + ',' + kCardB + ",22,24|76: " + zl + ',' + zl +
              ",24,26|76: 0,0,30,32]",
          "20: 0[76: " + kCardB + ",0,36,38]"},
         {"0=100000096", "0=100000096", "1=100000098", "1=100000098", "1=100000098", "1=100000098", "2=100000103"},
         {"UPDATE ZASK_TES SET TESN_PROF = (CASE TESN_PROF WHEN 500 THEN " + cardA + " WHEN 700 THEN " + cardB +
          " ELSE TESN_PROF END), TESN_LISTY = (CASE TESN_LISTY WHEN 500 THEN " + cardA + " WHEN 700 THEN " + cardB +
          " ELSE TESN_LISTY END)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case wrote but keeps the cards, whose highest node is cardB.
        // The numbering then starts at the same place, and both cases can expect the same
        // identifiers.
        change(kNova, {"DELETE FROM PARAM_01 WHERE ID_PARAM > " + cardB, "DELETE FROM HODN_032"});
        // The write-backs are cleared before the case's own changes. The second case then turns
        // the card numbers into nodes, so it has to come after the converting one, which needs the
        // numbers.
        change(kPrevody, QStringList{"UPDATE ZASK_TES SET ID_PARAMETER = NULL"} + c.prevody);
        // A fresh interaction drops the questions of the previous case, so exactly one is expected
        // below.
        ui = ScriptedInteraction();
        ui.answers = {c.convert};
        ASSERT_TRUE(importy->Import_Zaskliev_Tabuliek());
        EXPECT_EQ(questions(), QStringList{kKarty});
        EXPECT_EQ(children(demo::node::kZasklievaciaTabulka), c.tables);
        // Joining text with NULL gives NULL in SQL, so coalesce puts a dash in its place and a row
        // without a write-back stays readable in the comparison.
        EXPECT_EQ(column(kPrevody,
                         "SELECT C_TABULKY || '=' || coalesce(ID_PARAMETER, '-') FROM ZASK_TES ORDER BY "
                         "C_TABULKY, ID_PARAMETER"),
                  c.writtenBack);
    }
}

// Both cases end in the same empty lookup by different ways: for card 999 MIN finds no row at all,
// for card 800 it finds one whose ID_ARTIKEL is NULL.
TEST_F(ProfileImport, GlazingTablesRefuseASealThatConvertsToNothing) {
    struct Case {
        const char* what;
        QString row;
        QString refusal;
    };
    // The 3 in these messages is the C_TABULKY of the refused row and not its position, as the
    // source holds just two rows.
    const Case cases[] = {
        {"a card number SKLAD does not have", "(3, 24, 26, 500, 999)",
         "Tabuľka ZASK_TES, riadok 3: TESN_LISTY = 999 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
        {"a card whose article was not imported", "(3, 24, 26, 800, 500)",
         "Tabuľka ZASK_TES, riadok 3: TESN_PROF = 800 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh copies of both databases, because stock() would otherwise
        // enter its cards a second time. The copies have to be in place before restart() and the
        // opening that follows.
        bed.copy(kNova, DemoFolder::freshPrevody().path());
        bed.copy(kPrevody, DemoFolder::freshPrevody().path());
        restart();
        openNewWithSkeleton();
        // The first row converts without trouble and sorts before the bad one. It is there to show
        // that a good row is not written when a later one is refused.
        change(kPrevody, stock() + QStringList{"DELETE FROM ZASK_TES",
                                               "INSERT INTO ZASK_TES (C_TABULKY, HRUB_MIN, HRUB_MAX, TESN_PROF, "
                                               "TESN_LISTY) VALUES (1, 22, 24, 500, 500), " +
                                                   c.row});
        ui.answers = {true};
        EXPECT_FALSE(importy->Import_Zaskliev_Tabuliek());
        EXPECT_EQ(importy->outcome().message, c.refusal + " Nič nebolo importované.");
        EXPECT_TRUE(bkdWrites().isEmpty());
        // count over a column skips NULL, so 0 means that neither row was written back, the good
        // one included.
        EXPECT_EQ(column(kPrevody, "SELECT count(ID_PARAMETER) FROM ZASK_TES"), QStringList{"0"});
    }
}

TEST_F(ProfileImport, GlazingTableStatementsAreTheSystemsOwn) {
    openNewWithSkeleton();
    change(kPrevody, stock());
    // One statement fetches the counters and, as its last part, the node that object 25 stands
    // for. The ID column tells the parts apart, and the final sort puts them in a fixed order.
    const QString opening = kTypes +
                            " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_032 union select (PARAM) as "
                            "MAX, 4 AS ID from OBJEKTY WHERE (ID_PARAM=25) ORDER BY ID";
    const struct {
        bool convert;
        QString source;
        QString prof, listy;  // the seals: card nodes as they stand, or card numbers to convert
    } cases[] = {
        {false, "select * from ZASK_TES ORDER BY C_TABULKY", cardA, cardB},
        {true,
         "select a.C_TABULKY, a.HRUB_MIN,a.HRUB_MAX, (CASE a.TESN_PROF WHEN 0 THEN 0 ELSE (SELECT MIN(b.ID_ARTIKEL) "
         "FROM SKLAD b WHERE b.KARTA = a.TESN_PROF) END) as TESN_PROF, (CASE a.TESN_LISTY WHEN 0 THEN 0 ELSE (SELECT "
         "MIN(b.ID_ARTIKEL) FROM SKLAD b WHERE b.KARTA = a.TESN_LISTY) END) as TESN_LISTY  from ZASK_TES a ORDER BY "
         "a.C_TABULKY, a.HRUB_MIN, a.HRUB_MAX, a.TESN_PROF, a.TESN_LISTY",
         "500", "700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.convert);
        // Sets the seals of the demo's own rows, which stay in the table here. They must be valid
        // for the answer given: nodes when nothing is converted, numbers known to SKLAD when the
        // import looks them up.
        change(kPrevody, {"UPDATE ZASK_TES SET TESN_PROF = " + c.prof + ", TESN_LISTY = " + c.listy});
        // Recording restarts for each case, since the checks below pick statements by position,
        // counted from the start of the run.
        record();
        ui.answers = {c.convert};
        ASSERT_TRUE(importy->Import_Zaskliev_Tabuliek());
        const QStringList bkd = bkdSent();
        ASSERT_GE(bkd.size(), 2);
        EXPECT_EQ(bkd[0], opening);
        EXPECT_EQ(bkd[1], "select MAX(ID_PARAM) AS MAX from PARAM_01");
        const QStringList prevody = prevodyStatements();
        ASSERT_GE(prevody.size(), 2);
        EXPECT_EQ(prevody[0], c.source);
        // Just the start of the identifier is compared, because the tables of the first case stay
        // in the BKD and move the numbering of the second. The source is read before the first
        // write-back.
        EXPECT_TRUE(prevody[1].startsWith("UPDATE ZASK_TES SET ID_PARAMETER=10000")) << prevody[1].toStdString();
        EXPECT_TRUE(prevody[1].endsWith(" WHERE C_TABULKY=1")) << prevody[1].toStdString();
    }
}

namespace {

// The description named so under a profile kind of the new BKD.
QString describedAs(const QStringList& items, const QString& name) {
    // The comma after the name ends it: a search for Rám matches 16: Rám,1 but not 16: Rám 2,2.
    for (const QString& i : items)
        if (i.startsWith("16: " + name + ',')) return i;
    // Returned in place of a node so that the failed comparison shows which description was not
    // found.
    return "(" + name + " missing)";
}

// One answer for each question of the description import: cards, glazing tables, reinforcements.
// With three times no, the numbers in the source are taken as nodes as they stand.
const QList<bool> kPlain = {false, false, false};

}  // namespace

// Writes seven descriptions over five profile kinds in one run. The rows fill in more columns than
// their kind uses, so the expected nodes show both what is written and what is passed over.
TEST_F(ProfileImport, DescriptionsWriteWhatTheirRowAndTheirProfileKindAsk) {
    using namespace demo::node;
    change(kPrevody,
           {"DELETE FROM SYS_PRO2",
            description(1, kRamovy, "Rám",
                        "C_SYSTEMU, DL_TYCE, ID_REZIA_KONSTR, ID_REZIA_DOPL, SKR_VLAST, SKR_SUSED, TYP_REZU, TYP_ZASK, "
                        "DORAZ_TESN, VYSKA1, VYSKA2, VYSKA3, VYSKA4, MIN_POLOMER, KONCOVKA1, POC_KONC1, KONCOVKA2, "
                        "POC_KONC2, KONCOVKA3, POC_KONC3, KONCOVKA5, POC_KONC5, KONCOVKA6, POC_KONC6, VYSTUZ1, "
                        "NAZ_VYSTUZ1, SKR_VYST1, VYSTUZ2, NAZ_VYSTUZ2, SKR_VYST2, SKRUTKA_V, MIN_DL_V_V, MIN_DL_V_Z",
                        "7, 6500, 21, 0, -5, 3, 8, 14, 900, 68, 48, 20, 0, 400, 11, 2, 0, 3, 12, 0, 13, 0, 14, 4, 1, "
                        "' V1 ', 20, 2, 'V2', 30, 15, 300, 250"),
            description(2, kRamovy, "Rám 2", "C_SYSTEMU, VYSTUZ1, NAZ_VYSTUZ1", "7, 3, 'V3'"),
            description(3, kZasklievacia, "Lišta",
                        "TYP_REZU, TYP_ZASK, DORAZ_TESN, MIN_POLOMER, RAM_ZASK_TAB, MIN_ZASK_RAM, MAX_ZASK_RAM, "
                        "KRI_ZASK_TAB, MIN_ZASK_KRI, MAX_ZASK_KRI, VYSKA3, VYSKA4",
                        "9, 14, 900, 300, 0, 22, 26, 5, 22, 26, 24, 18"),
            description(4, kZasklievacia, "Lišta bez tabuliek", "RAM_ZASK_TAB, MAX_ZASK_RAM", "3, 0"),
            description(5, kRozsirovaci, "Rozšírenie", "VYSKA1, VYSKA2, VYSKA3, MIN_POLOMER", "5, 30, 1.5, 600"),
            description(6, kNalepovacia, "Nalepovacia", "TYP_REZU, VYSKA1, VYSKA2", "8, 20, 5"),
            description(7, kDoplnkovy, "Doplnkový", "TYP_REZU, VYSKA1, SKRUTKA_V, MIN_DL_V_V, KONCOVKA1",
                        "8, 9, 15, 300, 11")});
    ASSERT_TRUE(bed.open(kNova));
    ASSERT_TRUE(importy->Kostra_BKD());
    // With the anchor in memory still 0, the import can place its nodes correctly below just by
    // finding the profile kinds in the database.
    ASSERT_EQ(store->params.ObjektyBKD[34], 0) << "the anchors held in memory are those read before the skeleton";
    // Written as they stand, the system, overhead, articles and reinforcements are nodes of their
    // kinds, entered by hand.
    const QString system = "→Všeobecné dáta / Profilové systémy / Systém 7";
    const QString overhead = "→Všeobecné dáta / Réžie na položky výrobku / Réžia 21";
    const auto reinforcement = [](int n) { return QStringLiteral("→Profily / Výstuže / Výstuž %1").arg(n); };
    // Puts a stock card in the place of each of these numbers, and cardOf() finds it again by the
    // old number. KONCOVKA2 is left out because its value is 0, which names no card.
    cardsFor("SYS_PRO2", {"DORAZ_TESN", "KONCOVKA1", "KONCOVKA3", "KONCOVKA5", "KONCOVKA6", "SKRUTKA_V"},
             {900, 11, 12, 13, 14, 15});
    // addItem enters the node right away, while the statement that puts its identifier into the
    // source is collected and run later. Number 7 occurs in two descriptions, and the one update
    // covers both.
    QStringList standIns{"UPDATE SYS_PRO2 SET C_SYSTEMU = " + addItem(kProfiloveSystemy, "Systém 7") + " WHERE C_SYSTEMU = 7",
                         "UPDATE SYS_PRO2 SET ID_REZIA_KONSTR = " + addItem(kRezieNaPolozky, "Réžia 21") +
                             " WHERE ID_REZIA_KONSTR = 21"};
    // A number can stand in either reinforcement column, so each one is replaced in both: 1 and 3
    // occur in the first, 2 in the second. The new identifiers are far above 3, so a later round
    // does not match a value already replaced.
    for (int n : {1, 2, 3}) {
        const QString id = addItem(kVystuze, QStringLiteral("Výstuž %1").arg(n));
        for (const char* c : {"VYSTUZ1", "VYSTUZ2"})
            standIns << QStringLiteral("UPDATE SYS_PRO2 SET %1 = %2 WHERE %1 = %3").arg(QLatin1String(c), id).arg(n);
    }
    change(kPrevody, standIns);
    ui = ScriptedInteraction();
    ui.answers = kPlain;
    ASSERT_TRUE(importy->Import_Popisu_Profilov()) << importy->outcome().message.toStdString();
    // All three questions are put, in this order, even though each of them is answered no.
    EXPECT_EQ(questions(),
              QStringList({kKarty, "Mám konvertovať čísla zasklievacích tabuliek pomocou tabuľky ZASK_TES ?",
                           "Mám konvertovať čísla a názvy výstuží pomocou tabuľky VYSTUZE ?"}));
    // End caps of the frame: cap 1 has a count of 2 and is written with it, cap 2 has a count but
    // no article, and cap 3 an article but no count, so both are left out. Cap 5 is written
    // without a count, cap 6 with 4. The name ' V1 ' loses its spaces. A glazing table needs its
    // number and an upper bound: 0 with 22..26 and 3 with an upper bound of 0 are dropped, 5 with
    // 22..26 stays.
    const struct {
        const char* what;
        int kind;
        QString name, expected;
    } cases[] = {
        {"frame: references, its block, end caps 1, 5 (no count) and 6, two reinforcements and their screws", kRamovy,
         "Rám",
         "16: Rám,1[54: " + system + "|138: 6500|116: " + overhead + "|68: -5|75: 3|65: 8|55: 14|67: " + cardOf(900) +
             "|58: 68,48,20,0|78: 400|63: 0[64: " + cardOf(11) + ",125[125: 2]|64: " + cardOf(13) + ",0|64: " +
             cardOf(14) + ",68[68: 4]]|59: 0[16: V1,1[60: " + reinforcement(1) + ",20,1]|16: V2,2[60: " +
             reinforcement(2) + ",30,1]]|66: " + cardOf(15) + "|61: 300|62: 250|77: 0]"},
        {"the reinforcement labels leave the descriptions' order alone", kRamovy, "Rám 2",
         "16: Rám 2,2[54: " + system + "|58: 0,0,0,0|59: 0[16: V3,1[60: " + reinforcement(3) + ",0,1]]|77: 0]"},
        {"glazing bead: only the glazing table with a range, its heights always", kZasklievacia, "Lišta",
         "16: Lišta,1[65: 9|71: 22,26|74: 5|72: 24,18|77: 0]"},
        {"glazing bead without a table or a range", kZasklievacia, "Lišta bez tabuliek",
         "16: Lišta bez tabuliek,2[72: 0,0|77: 0]"},
        {"extension profile", kRozsirovaci, "Rozšírenie", "16: Rozšírenie,1[91: 30,1.5,0|78: 600|77: 0]"},
        {"glued bead", kNalepovacia, "Nalepovacia", "16: Nalepovacia,1[65: 8|58: 20,5,0,0|77: 0]"},
        {"another kind: no block; no reinforcement, so no screw; an end cap without its count", kDoplnkovy, "Doplnkový",
         "16: Doplnkový,1[77: 0]"},
    };
    // Looked up by name, because two of the kinds hold two descriptions each. The number after the
    // name is the place among them, as in Rám,1 and Rám 2,2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describedAs(children(c.kind), c.name).toStdString(), c.expected.toStdString());
    }
    // Each row's profile list is written back.
    EXPECT_EQ(
        named("SELECT ID_PARAMETER FROM SYS_PRO2 ORDER BY C_POPISU").join('\n').toStdString(),
        QStringList(
            {"Profily / Rámový profil / Rám / 77#1", "Profily / Rámový profil / Rám 2 / 77#1",
             "Profily / Zasklievacia lišta / Lišta / 77#1", "Profily / Zasklievacia lišta / Lišta bez tabuliek / 77#1",
             "Profily / Rozširovací profil / Rozšírenie / 77#1", "Profily / Nalepovacia lišta / Nalepovacia / 77#1",
             "Profily / Doplnkový profil / Doplnkový / 77#1"})
            .join('\n')
            .toStdString());
    // The pattern wants the identifier spelled out in the statement and the description number as
    // a bound parameter, up to the very end of the text.
    const QStringList backs =
        prevodyStatements().filter(QRegularExpression("^UPDATE SYS_PRO2 SET ID_PARAMETER=\\d+ WHERE C_POPISU=\\?$"));
    EXPECT_EQ(backs.size(), 7) << "the key bound: " << prevodyStatements().join('\n').toStdString();
}

// The frame kind matches two profile kinds here, so the outcome depends on the order in which they
// are tried.
TEST_F(ProfileImport, TheFirstMatchingProfileKindDecides) {
    // The glazing bead comes first: a frame kind that also anchors object 39 gets its block.
    change(kPrevody, {"DELETE FROM SYS_PRO2",
                      description(1, demo::node::kRamovy, "Rám", "TYP_ZASK, VYSKA1, VYSKA3, VYSKA4", "14, 68, 20, 5")});
    openNewWithSkeleton();
    // Must follow the opening with the skeleton, since it changes an anchor of that new BKD.
    change(kNova, {"UPDATE OBJEKTY SET PARAM = " + QString::number(demo::node::kRamovy) + " WHERE ID_PARAM = 39"});
    ui.answers = kPlain;
    ASSERT_TRUE(importy->Import_Popisu_Profilov());
    // Node 72 holds VYSKA3 and VYSKA4, here 20 and 5. The block of a frame would have shown the 14
    // of TYP_ZASK and the 68 of VYSKA1, and neither appears.
    EXPECT_EQ(children(demo::node::kRamovy), QStringList{"16: Rám,1[72: 20,5|77: 0]"});
}

// First converts two descriptions through SKLAD, ZASK_TES and VYSTUZE, then spoils one reference
// at a time and expects each run to be refused with the BKD left as the good run made it.
TEST_F(ProfileImport, DescriptionsConvertThroughWhatEarlierImportsWroteBack) {
    using namespace demo::node;
    const QString bead = QString::number(kZasklievacia), frame = QString::number(kRamovy);
    openNewWithSkeleton();
    // Entered before stock() is called: 100000091 is the next free identifier, and the first card
    // would otherwise take it.
    change(kNova, {"INSERT INTO PARAM_01 VALUES (100000091, " + QString::number(kZasklievaciaTabulka) + ", 20, 0)"});
    const QString reinforcement = addItem(kVystuze, "Výstuž U");
    // Table number 6 leads to a node of another kind. The good run does not use it; a refusal case
    // below points a description at it.
    change(kPrevody,
           stock() + QStringList{
                         "DELETE FROM ZASK_TES", "DELETE FROM VYSTUZE", "DELETE FROM SYS_PRO2",
                         // A glazing table and a reinforcement as their imports leave them.
                         "INSERT INTO ZASK_TES (C_TABULKY, ID_PARAMETER) VALUES (5, 100000091), (6, " + kBielaId + ")",
                         "INSERT INTO VYSTUZE (C_VYSTUZ, NAZOV, ID_PARAM) VALUES (1, 'Výstuž U', " + reinforcement + ")",
                         description(1, kRamovy, "Rám", "DORAZ_TESN, KONCOVKA1, POC_KONC1, VYSTUZ1, NAZ_VYSTUZ1, SKRUTKA_V",
                                     "700, 500, 2, 1, 'iný názov', 500"),
                         description(2, kZasklievacia, "Lišta", "KRI_ZASK_TAB, MAX_ZASK_KRI", "5, 26")});
    ui.answers = {true, true, true};
    ASSERT_TRUE(importy->Import_Popisu_Profilov()) << importy->outcome().message.toStdString();
    // The row names its reinforcement 'iný názov', but the name written is that of VYSTUZE: when
    // converting, both the node and the name come from there. Card 500 serves as end cap and as
    // screw, each time as the same node.
    EXPECT_EQ(
        children(kRamovy).join('\n').toStdString(),
        // Card 700 has two articles: the lowest node of them is taken.
        ("16: Rám,1[67: " + kCardB2 + "|58: 0,0,0,0|63: 0[64: " + kCardA +
         ",125[125: 2]]|59: 0[16: Výstuž U,1[60: →Profily / Výstuže / Výstuž U,0,1]]|66: " + kCardA + "|77: 0]")
            .toStdString())
        << "a card takes its article of the lowest number; a reinforcement its node and its name";
    // KRI_ZASK_TAB = 5 becomes the table node written back for number 5. The lower bound was not
    // given and shows as 0, which does not stop the range from being written.
    EXPECT_EQ(children(kZasklievacia).join('\n').toStdString(),
              "16: Lišta,1[71: 0,26|74: →Všeobecné dáta / Zasklievacia tabuľka / 20#1|72: 0,0|77: 0]");

    struct Case {
        const char* what;
        QString change;
        QString refusal;
    };
    // The mark %KIND% stands for a refusal that says what the node is, as opposed to one saying
    // that there is no matching parameter. A missing owner is reported as 0, although the column
    // holds NULL.
    const Case cases[] = {
        {"an end cap without a card", "UPDATE SYS_PRO2 SET KONCOVKA2 = 999 WHERE C_POPISU = 1",
         "Tabuľka SYS_PRO2, riadok 1: KONCOVKA2 = 999"},
        {"a glazing table that names no table node", "UPDATE SYS_PRO2 SET RAM_ZASK_TAB = 6 WHERE C_POPISU = 2",
         "Tabuľka SYS_PRO2, riadok 2: RAM_ZASK_TAB = 6%KIND%"},
        {"a reinforcement not imported", "UPDATE SYS_PRO2 SET VYSTUZ2 = 9 WHERE C_POPISU = 1",
         "Tabuľka SYS_PRO2, riadok 1: VYSTUZ2 = 9"},
        {"an owner that is no profile kind",
         "UPDATE SYS_PRO2 SET C_SKUPINY = " + QString::number(demo::node::kFarby) + " WHERE C_POPISU = 2",
         "Tabuľka SYS_PRO2, riadok 2: C_SKUPINY = " + QString::number(demo::node::kFarby)},
        {"no owner", "UPDATE SYS_PRO2 SET C_SKUPINY = NULL WHERE C_POPISU = 1",
         "Tabuľka SYS_PRO2, riadok 1: C_SKUPINY = 0"},
    };
    // Holds the nodes of the good run above. The refused runs may neither add to them nor take any
    // away.
    const QStringList before = children(kRamovy) + children(kZasklievacia);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two statements undo whatever an earlier case changed, and the change of this
        // case comes last so that they do not overwrite it. Each run therefore has a single bad
        // reference.
        change(kPrevody,
               {"UPDATE SYS_PRO2 SET C_SKUPINY = " + frame +
                    ", KONCOVKA2 = 0, RAM_ZASK_TAB = 0, VYSTUZ2 = 0 "
                    "WHERE C_POPISU = 1",
                "UPDATE SYS_PRO2 SET C_SKUPINY = " + bead + ", RAM_ZASK_TAB = 0 WHERE C_POPISU = 2", c.change});
        record();
        ui = ScriptedInteraction();
        ui.answers = {true, true, true};
        EXPECT_FALSE(importy->Import_Popisu_Profilov());
        // A node of another kind is named by what it is.
        const QString refusal = c.refusal.contains("%KIND%") ? QString(c.refusal).replace("%KIND%", "") : c.refusal;
        // An unknown number gets the full sentence, while for a node of another kind the text
        // after the word je is left open here and just the ending is checked.
        const QString rest = c.refusal.contains("%KIND%") ? " je " : " nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo importované.";
        EXPECT_TRUE(importy->outcome().message.startsWith(refusal + rest)) << importy->outcome().message.toStdString();
        EXPECT_TRUE(importy->outcome().message.endsWith("Nič nebolo importované."));
        EXPECT_TRUE(bkdWrites().isEmpty());
    }
    EXPECT_EQ(children(kRamovy) + children(kZasklievacia), before);
}

TEST_F(ProfileImport, DescriptionSourceQueriesAreTheSystemsOwn) {
    openNewWithSkeleton();
    // This part and the tail are the same for both forms of the query; the columns between them
    // depend on the answers given.
    const QString head =
        "select C_SYSTEMU, C_POPISU, NAZOV, DL_TYCE, TYP_ZASK, MIN_ZASK_RAM, MAX_ZASK_RAM, MIN_ZASK_KRI, MAX_ZASK_KRI, "
        "VYSKA1, VYSKA2 , VYSKA3, VYSKA4, SKR_VYST1, SKR_VYST2, MIN_DL_V_V, MIN_DL_V_Z, C_SKUPINY, SKR_VLAST, "
        "SKR_SUSED, "
        "POC_KONC1, POC_KONC2, POC_KONC3, POC_KONC4, POC_KONC5, POC_KONC6, TYP_REZU, ID_REZIA_KONSTR, ID_REZIA_DOPL, "
        "MIN_POLOMER, ";
    const QString tail = " from SYS_PRO2 ORDER BY C_SKUPINY, C_SYSTEMU, NAZOV";
    const QString opening =
        kTypes +
        " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010 union select MAX(ID_HODN) as MAX, 4 AS ID "
        "from HODN_011 union select MAX(ID_HODN) as MAX, 5 AS ID from HODN_012 union select MAX(ID_HODN) as "
        "MAX, 6 AS ID from HODN_020 union select MAX(ID_HODN) as MAX, 7 AS ID from HODN_021 union select "
        "MAX(ID_HODN) as MAX, 8 AS ID from HODN_031 ORDER BY ID";
    // As they stand, the demo's systems, overheads, cards and reinforcements name no nodes of
    // their kinds here: the rows name none, which does for the statements.
    change(kPrevody, {"UPDATE SYS_PRO2 SET C_SYSTEMU = 0, ID_REZIA_KONSTR = 0, ID_REZIA_DOPL = 0, DORAZ_TESN = 0, "
                      "KONCOVKA1 = 0, KONCOVKA2 = 0, KONCOVKA3 = 0, KONCOVKA4 = 0, KONCOVKA5 = 0, KONCOVKA6 = 0, "
                      "SKRUTKA_V = 0, VYSTUZ1 = 0, VYSTUZ2 = 0"});
    ui.answers = kPlain;
    ASSERT_TRUE(importy->Import_Popisu_Profilov()) << importy->outcome().message.toStdString();
    // value(0) gives an empty string when nothing was sent, so a silent run fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(bkdSent().value(0), opening);
    EXPECT_EQ(prevodyStatements().value(0),
              head +
                  "DORAZ_TESN, KONCOVKA1, KONCOVKA2, KONCOVKA3, KONCOVKA4, KONCOVKA5, KONCOVKA6, SKRUTKA_V, "
                  "RAM_ZASK_TAB, KRI_ZASK_TAB, VYSTUZ1,VYSTUZ2,NAZ_VYSTUZ1, NAZ_VYSTUZ2 " +
                  tail);

    // Converted, on the embedded engine.
    change(kNova, {"DELETE FROM PARAM_03 WHERE ID_PARAM > 300000016"});
    // Here the glazing tables are set to 0 as well, since a number would now be looked up in
    // ZASK_TES. A 0 takes the first branch of each CASE and needs no row in the other tables.
    change(kPrevody, {"UPDATE SYS_PRO2 SET DORAZ_TESN = 0, KONCOVKA1 = 0, KONCOVKA2 = 0, KONCOVKA3 = 0, KONCOVKA4 = 0, "
                      "KONCOVKA5 = 0, KONCOVKA6 = 0, SKRUTKA_V = 0, RAM_ZASK_TAB = 0, KRI_ZASK_TAB = 0, VYSTUZ1 = 0, "
                      "VYSTUZ2 = 0"});
    // The statements of the unconverted run are left behind, so the first one below is the
    // converting query.
    record();
    ui.answers = {true, true, true};
    ASSERT_TRUE(importy->Import_Popisu_Profilov()) << importy->outcome().message.toStdString();
    QString articles;
    // The eight article columns share one expression. A single arg() fills every %1 in it, and the
    // result keeps the name of the column, so the reader of the rows finds the same columns in
    // both forms.
    for (const char* c :
         {"DORAZ_TESN", "KONCOVKA1", "KONCOVKA2", "KONCOVKA3", "KONCOVKA4", "KONCOVKA5", "KONCOVKA6", "SKRUTKA_V"})
        articles += QString(
                        "(CASE %1 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = %1) END) AS "
                        "%1, ")
                        .arg(c);
    // Converted, the reinforcement names are taken from VYSTUZE instead of the row, with a blank
    // for number 0. MIN makes each lookup give one value even where a number occurs more than
    // once.
    EXPECT_EQ(prevodyStatements().value(0),
              head + articles +
                  "(CASE RAM_ZASK_TAB WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAMETER) FROM ZASK_TES WHERE C_TABULKY = "
                  "RAM_ZASK_TAB) END) AS RAM_ZASK_TAB, (CASE KRI_ZASK_TAB WHEN 0 THEN 0 ELSE (SELECT "
                  "MIN(ID_PARAMETER) FROM ZASK_TES WHERE C_TABULKY = KRI_ZASK_TAB) END) AS KRI_ZASK_TAB, "
                  "(CASE VYSTUZ1 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAM) FROM VYSTUZE WHERE C_VYSTUZ = VYSTUZ1) "
                  "END) AS VYSTUZ1, (CASE VYSTUZ1 WHEN 0 THEN ' ' ELSE (SELECT MIN(NAZOV) FROM VYSTUZE WHERE C_VYSTUZ = "
                  "VYSTUZ1) END) AS NAZ_VYSTUZ1, (CASE VYSTUZ2 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAM) FROM "
                  "VYSTUZE WHERE C_VYSTUZ = VYSTUZ2) END) AS VYSTUZ2, (CASE VYSTUZ2 WHEN 0 THEN ' ' ELSE "
                  "(SELECT MIN(NAZOV) FROM VYSTUZE WHERE C_VYSTUZ = VYSTUZ2) END) AS NAZ_VYSTUZ2 " +
                  tail);
}

namespace {

// A SYS_PRO3 row; colours given as SQL values ("NULL" for none).
QString article(int popis, const QString& nazov, const QString& colours, const QString& columns = {},
                const QString& values = {}) {
    // columns and values belong together: both given with the same number of entries, or both left
    // out. article(2, "L", "1, 2, 3, 4") ends in VALUES (2, 'L', 1, 2, 3, 4). The name is put
    // between quotes unchanged, so it must not hold an apostrophe.
    return QStringLiteral("INSERT INTO SYS_PRO3 (C_POPISU, NAZOV, C_FARBY1, C_FARBY2, C_FARBY3, C_FARBY4") +
           (columns.isEmpty() ? QString() : ", " + columns) +
           QStringLiteral(") VALUES (%1, '%2', %3").arg(popis).arg(nazov, colours) +
           (values.isEmpty() ? QString() : ", " + values) + ")";
}

}  // namespace

// Descriptions of every kind of colour node, imported first so that the articles have lists.
struct ProfileLists : ProfileImport {
    // The base has to be set up first, because the import run here works on its databases.
    void SetUp() override {
        ProfileImport::SetUp();
        using namespace demo::node;
        // The numbers 1 to 4 are the C_POPISU that the articles of the tests refer to. The run
        // also writes the list of each description back into SYS_PRO2, which the articles need to
        // find their place.
        importDescriptions({"SYS_PRO2", "SYS_PRO3"},
                           {description(1, kRamovy, "Rám"), description(2, kZasklievacia, "Lišta"),
                            description(3, kPrahovy, "Prah"), description(4, kDoplnkovy, "Doplnkový")},
                           kPlain);
    }
    // The articles in the list of a description.
    QStringList articles(int popis) {
        // Goes through the identifier written back to SYS_PRO2, the same way a converting import
        // finds the list, so the tests need not know its number.
        const qint64 list =
            scalar(kPrevody, QStringLiteral("SELECT ID_PARAMETER FROM SYS_PRO2 WHERE C_POPISU = %1").arg(popis));
        return children(list);
    }
};

// Seven articles go into four lists. They show the order within a list, the optional nodes and the
// colours that each profile kind keeps.
TEST_F(ProfileLists, ArticlesGoIntoTheirListInColourOrderWithTheColoursOfTheirKind) {
    // Rows of description 1 are ordered by whether the first colour is below the second. 1 and 7
    // go last for that reason; 5 and 5 count as not below, and so do two missing colours, which
    // are compared as 0.
    change(kPrevody, {article(1, "R dvojfarebná", "1, 7, 2, 3"),
                      article(1, "R biela", "5, 5, 5, 5",
                              "ARTIKEL, KATEGORIA, VYSTUZ1, VYST_POUZ1, VYSTUZ2, VYST_POUZ2, SYST1, SYST3",
                              "100, 2, 5, 1, 6, 2, 7, 8"),
                      article(1, "R bez farby", "NULL, NULL, NULL, NULL", "VYSTUZ2, VYST_POUZ2", "6, 0"),
                      article(2, "L", "1, 2, 3, 4"), article(3, "P", "4, 9, 9, 4"), article(3, "P", "4, 9, 9, 4"),
                      article(4, "D", "1, 2, 3, 4", "ARTIKEL, KATEGORIA", "0, 0")});
    // Written as they stand, the article is a stock card and the systems profile systems.
    cardsFor("SYS_PRO3", {"ARTIKEL"}, {100});
    const auto system = [](int n) { return QStringLiteral("→Všeobecné dáta / Profilové systémy / Systém %1").arg(n); };
    // The first and third system are filled in and the second is left empty, so the import must
    // pass over the gap and still reach the third.
    change(kPrevody, {"UPDATE SYS_PRO3 SET SYST1 = " + addItem(demo::node::kProfiloveSystemy, "Systém 7") +
                          " WHERE SYST1 = 7",
                      "UPDATE SYS_PRO3 SET SYST3 = " + addItem(demo::node::kProfiloveSystemy, "Systém 8") +
                          " WHERE SYST3 = 8"});
    record();
    // The anchors held in memory since the BKD was opened, before its basic data objects existed.
    store->params.ObjektyBKD = ObjektyBKDT{};
    // The description number has to be converted, as it is no identifier by itself. Cards and
    // colours stay as written, which is why plain colour numbers appear in the expected nodes.
    ui.answers = {true, false, false};
    ASSERT_TRUE(importy->Import_Zoznamu_Profilov()) << importy->outcome().message.toStdString();
    EXPECT_EQ(questions(), QStringList({"Mám konvertovať číslo popisu profilu pomocou tabuľky SYS_PRO2 ?", kKarty,
                                        "Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?"}));
    // A reinforcement is written even when its use is 0, as 83: 6,0 shows, whereas the article and
    // category of 0 given for D leave no node at all.
    const struct {
        const char* what;
        int popis;
        QStringList expected;
    } cases[] = {
        {"frame: all four colours; a missing colour is 0, the first colour not below the second goes first",
         1,
         {"16: R bez farby,1[82: 0[83: 6,0]|79: 0,0,0,0]",
          "16: R biela,2[64: " + cardOf(100) + ",0|135: 2|82: 0[83: 5,1|83: 6,2]|79: 5,5,5,5|54: " + system(7) +
              "|54: " + system(8) + "]",
          "16: R dvojfarebná,3[79: 1,7,2,3]"}},
        {"glazing bead: the second and third colour", 2, {"16: L,1[81: 2,3]"}},
        {"threshold: the first and fourth colour; two rows alike stay two",
         3,
         {"16: P,1[80: 4,4]", "16: P,2[80: 4,4]"}},
        {"additional profile: the first and fourth colour", 4, {"16: D,1[80: 1,4]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(articles(c.popis).join('\n').toStdString(), c.expected.join('\n').toStdString());
    }
    // There are seven articles but four lists, so one lookup per article would give seven of these
    // statements.
    EXPECT_EQ(bkdSent().filter("select b.ID_MAJ_PARAM from PARAM_03 a,PARAM_03 b  WHERE (a.ID_PARAM = ").size(), 4)
        << "the profile kind is looked up once per list";
}

TEST_F(ProfileLists, ArticlesOfADescriptionThatWasNotImportedAreRefused) {
    // The row numbers here are positions in the sorted source: description 99 stands behind
    // description 1 and is row 2. In the colour case the first colour is 0 and needs no lookup, so
    // the refusal names the second, whose SYS_FARB row leads to no node yet.
    expectRefused(QStringLiteral("SYS_PRO3"), &Importy::Import_Zoznamu_Profilov, {
        {"converted: a description number without a profile list",
         {true, false, false},
         {article(1, "R", "1, 1, 1, 1"), article(99, "X", "1, 1, 1, 1")},
         "riadok 2: C_POPISU = 99"},
        {"not converted: a description number is no identifier",
         {false, false, false},
         {article(1, "R", "1, 1, 1, 1")},
         "riadok 1: C_POPISU = 1"},
        {"converted: an empty description number",
         {true, false, false},
         {article(0, "R", "1, 1, 1, 1")},
         "riadok 1: C_POPISU = 0"},
        {"converted colours before the colours were imported",
         {true, false, true},
         {article(1, "R", "0, 3, 0, 0")},
         "riadok 1: C_FARBY2 = 3"},
    });
}

// Compares the whole source query in its two forms, with the description, article and colour
// columns as they stand and with each replaced by a lookup.
TEST_F(ProfileLists, SourceQueriesAreTheSystemsOwnWithMissingColoursKept) {
    change(kPrevody, {article(1, "R", "1, 1, 1, 1")});
    const QString tail =
        " SYST1,SYST2,SYST3,SYST4,SYST5,SYST6,SYST7,SYST8,SYST9,SYST10 from SYS_PRO3 a WHERE "
        "coalesce(a.C_FARBY1, 0) ";
    // Every row falls into one of two halves: 1 if the first colour is not below the second, as
    // with 5 and 5, and 2 if it is, as with 1 and 7. A bare comparison with NULL is neither true
    // nor false, so without coalesce a row lacking a colour would be missing from both halves.
    auto query = [&](const QString& f) {
        return "select 1" + f + tail + " >= coalesce(a.C_FARBY2, 0) union all select 2" + f + tail +
               " < coalesce(a.C_FARBY2, 0) ORDER BY C_POPISU, ID, C_FARBY2, C_FARBY1";
    };
    const QString head = " as ID, a.NAZOV, a.VYSTUZ1, a.VYST_POUZ1, a.VYSTUZ2, a.VYST_POUZ2, a.KATEGORIA, ";
    const struct {
        QList<bool> answers;
        QString source;
    } cases[] = {
        {{false, false, false}, query(head + "a.C_POPISU, a.ARTIKEL, C_FARBY1, C_FARBY2, C_FARBY3, C_FARBY4,")},
        {{true, true, true},
         query(head + "(SELECT MIN(b.ID_PARAMETER) FROM SYS_PRO2 b WHERE b.C_POPISU = a.C_POPISU) AS C_POPISU, "
                      "(SELECT MIN(c.ID_ARTIKEL) FROM SKLAD c WHERE c.KARTA = a.ARTIKEL) AS ARTIKEL, "
                      "(CASE a.C_FARBY1 WHEN 0 THEN 0 ELSE (SELECT MIN(d.ID_PARAM) FROM SYS_FARB d WHERE d.C_FARBY = "
                      "a.C_FARBY1) END) AS C_FARBY1, (CASE a.C_FARBY2 WHEN 0 THEN 0 ELSE (SELECT MIN(e.ID_PARAM) "
                      "FROM SYS_FARB e WHERE e.C_FARBY = a.C_FARBY2) END) AS C_FARBY2, (CASE a.C_FARBY3 WHEN 0 "
                      "THEN 0 ELSE (SELECT MIN(f.ID_PARAM) FROM SYS_FARB f WHERE f.C_FARBY = a.C_FARBY3) END) AS "
                      "C_FARBY3, (CASE a.C_FARBY4 WHEN 0 THEN 0 ELSE (SELECT MIN(g.ID_PARAM) FROM SYS_FARB g WHERE "
                      "g.C_FARBY = a.C_FARBY4) END) AS C_FARBY4, ")},
    };
    // Colours and articles that convert: any node will do.
    change(kPrevody, {"UPDATE SYS_FARB SET ID_PARAM = " + kBielaId, "UPDATE SKLAD SET ID_ARTIKEL = " + kBielaId});
    // The second case needs the node set for the colours and articles above, as its lookups would
    // otherwise come out empty and the run be refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.first());
        record();
        ui = ScriptedInteraction();
        ui.answers = c.answers;
        const bool ok = bool(importy->Import_Zoznamu_Profilov());
        // The unconverted run is refused, yet its query is compared all the same: the source is
        // read before the description number can be found wanting.
        EXPECT_EQ(ok, c.answers.first()) << "the description numbers are identifiers only when converted";
        EXPECT_EQ(prevodyStatements().value(0).toStdString(), c.source.toStdString());
        // The opening statement is compared for the accepted run. It reads the counters of three
        // value tables, fewer than the six of the description import.
        if (ok) {
            EXPECT_EQ(
                bkdSent().value(0),
                kTypes +
                    " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010 union select MAX(ID_HODN) as "
                    "MAX, 4 AS ID from HODN_011 union select MAX(ID_HODN) as MAX, 5 AS ID from HODN_030 ORDER BY ID");
        }
    }
}
