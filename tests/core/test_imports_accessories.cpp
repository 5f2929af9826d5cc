// The imports of profile accessories, piece accessories, surface finishes and area accessories
// on small PREVODY fixtures over a new BKD with its basic data objects: the nodes each rule
// writes, their orders, the write-backs, what refuses a run, and the statements sent.
#include "tests/core/CatalogueBed.h"
#include "tests/support/QStringPrinter.h"

#include <QRegularExpression>

using namespace bed;

namespace {

// Each test fills small PREVODY tables through row helpers, runs one accessory import on a new BKD
// and compares the nodes written, printed as text, with a literal. In that text a node is its type
// and values, its children stand in square brackets and siblings are parted by a bar. Source rows
// and cards must be ready before record() is called, so that the statement lists hold the import's
// own work. The scripted answers decide whether numbers are converted through SYS_PRO2, SKLAD or
// SYS_FARB or taken as identifiers as they stand.
std::string text(const QStringList& lines) { return lines.join('\n').toStdString(); }

// Adds nothing to its base, but googletest takes the suite name from the fixture, so these tests
// get a suite of their own.
struct AccessoryImport : CatalogueBed {};

// Two profile descriptions, imported first so that the accessories have profile lists.
struct ProfileAccessories : AccessoryImport {
    // The base has to be set up first, as the descriptions are imported into the BKD it prepares.
    // The accessory rows refer to the numbers 1 and 2 given here.
    void SetUp() override {
        AccessoryImport::SetUp();
        importDescriptions({"SYS_PRO2", "PROFILY_DOPLNKY"},
                           {description(1, demo::node::kRamovy, "Rám"), description(2, demo::node::kRamovy, "Rám 2")},
                           {false, false, false});
    }
    // Articles and counts are passed as SQL text, which lets a test write NULL as well as 0.
    static QString accessory(int popis, const QString& nazov, int poradie, const QString& a1, const QString& m1,
                             const QString& a2, const QString& m2) {
        return row("PROFILY_DOPLNKY", "C_POPISU, NAZOV, PORADIE, ARTIKEL1, MNOZSTVO1, ARTIKEL2, MNOZSTVO2",
                   QString("%1, '%2', %3, %4, %5, %6, %7").arg(popis).arg(nazov).arg(poradie).arg(a1, m1, a2, m2));
    }
};

}  // namespace

TEST_F(ProfileAccessories, OneGroupPerDescriptionAndRunWithItsItemsInOrder) {
    // Inserted as C, A, B to show that PORADIE decides the order. The rows also cover the gaps in
    // a pair: an article without a count, a count without an article, and both absent as 0 or as
    // NULL.
    change(kPrevody, {accessory(1, "C", 3, "0", "0", "8", "0"), accessory(1, "A", 1, "5", "2", "0", "0"),
                      accessory(1, "B", 2, "0", "4", "8", "3"), accessory(2, "D", 1, "6", "NULL", "NULL", "NULL")});
    // The question about cards is answered No below, so the article columns must refer to existing
    // cards before the import starts.
    cardsFor("PROFILY_DOPLNKY", {"ARTIKEL1", "ARTIKEL2"}, {5, 6, 8});
    // The second pass must add a further group to each description and leave the first one as it
    // is.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        // Starts the record anew, so the two groups counted below belong to this pass alone.
        record();
        ui = ScriptedInteraction();
        ui.answers = {true, false};
        ASSERT_TRUE(importy->Import_Doplnkov_k_Profilom()) << importy->outcome().message.toStdString();
        EXPECT_EQ(questions(),
                  QStringList({"Mám konvertovať číslo popisu profilu pomocou tabuľky SYS_PRO2 ?", kKarty}));
        // The group is inserted straight into the table, with the next identifier.
        const QStringList groups = bkdWrites().filter(
            QRegularExpression("^INSERT INTO PARAM_03 \\(ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN\\) "
                               "VALUES\\(\\d+,\\d+,119,0\\)$"));
        EXPECT_EQ(groups.size(), 2) << text(bkdWrites());
    }
    // Row A has article 5 with count 2, which gives 64 with a 125 below it. In row B the count 4
    // has no article and vanishes, leaving article 8 with 3. Row C has article 8 with count 0, so
    // its 64 stays without a child.
    const QString group1 = "119: 0[16: A,1[64: " + cardOf(5) + ",125[125: 2]]|16: B,2[64: " + cardOf(8) +
                           ",125[125: 3]]|16: C,3[64: " + cardOf(8) + ",125]]";
    const QString group2 = "119: 0[16: D,1[64: " + cardOf(6) + ",125]]";
    // Each group stands twice, once for each pass, after the nodes 58 and 77 that the import of
    // descriptions wrote.
    EXPECT_EQ(text(children(demo::node::kRamovy)),
              text({"16: Rám,1[58: 0,0,0,0|77: 0|" + group1 + '|' + group1 + ']',
                    "16: Rám 2,2[58: 0,0,0,0|77: 0|" + group2 + '|' + group2 + ']'}))
        << "an article without a count has no count node; a count without an article writes nothing";
}

TEST_F(ProfileAccessories, AccessoriesOfADescriptionThatWasNotImportedAreRefused) {
    // The message gives the number found in the source, not the result of the failed lookup: 7 in
    // the first case and card 5 in the third. In the second, 1 is read directly as an identifier,
    // and no such profile list exists.
    expectRefused(QStringLiteral("PROFILY_DOPLNKY"), &Importy::Import_Doplnkov_k_Profilom, {
        {"converted: a description without a profile list",
         {true, false},
         {accessory(1, "A", 1, "5", "1", "0", "0"), accessory(7, "B", 1, "5", "1", "0", "0")},
         "riadok 2: C_POPISU = 7"},
        {"not converted: a description number is no identifier",
         {false, false},
         {accessory(1, "A", 1, "5", "1", "0", "0")},
         "riadok 1: C_POPISU = 1"},
        {"converted: an article without a card",
         {true, true},
         {accessory(1, "A", 1, "5", "1", "0", "0")},
         "riadok 1: ARTIKEL1 = 5"},
    });
}

TEST_F(ProfileAccessories, SourceQueriesAreTheSystemsOwn) {
    // The SKLAD rows get a valid ID_ARTIKEL, so the converted case can fail only on the card that
    // has no row there.
    change(kPrevody, {accessory(1, "A", 1, "5", "1", "0", "0"), "UPDATE SKLAD SET ID_ARTIKEL = " + kBielaId});
    // In the converted form each number is replaced by a subquery. MIN makes that a single value
    // even if several rows match, and NULL if none does, which is how a missing card is noticed.
    const struct {
        QList<bool> answers;
        bool ok;
        QString source;
    } cases[] = {
        {{false, false},
         false,
         "select NAZOV, PORADIE, MNOZSTVO1,MNOZSTVO2,a.C_POPISU, a.ARTIKEL1, a.ARTIKEL2  from PROFILY_DOPLNKY a ORDER "
         "BY "
         "C_POPISU, PORADIE"},
        {{true, true},
         false,  // card 5 has no SKLAD row
         "select NAZOV, PORADIE, MNOZSTVO1,MNOZSTVO2,(SELECT MIN(b.ID_PARAMETER) FROM SYS_PRO2 b WHERE b.C_POPISU = "
         "a.C_POPISU) AS C_POPISU, (SELECT MIN(c.ID_ARTIKEL) FROM SKLAD c WHERE c.KARTA = a.ARTIKEL1) AS "
         "ARTIKEL1, (SELECT MIN(c.ID_ARTIKEL) FROM SKLAD c WHERE c.KARTA = a.ARTIKEL2) AS ARTIKEL2  from "
         "PROFILY_DOPLNKY a ORDER BY C_POPISU, PORADIE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.first());
        record();
        ui = ScriptedInteraction();
        ui.answers = c.answers;
        EXPECT_EQ(bool(importy->Import_Doplnkov_k_Profilom()), c.ok);
        // kTypes covers the two pieces every opening query starts with, so the numbering goes on
        // at 3.
        EXPECT_EQ(bkdSent().value(0),
                  kTypes +
                      " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010 union select MAX(ID_HODN) as MAX, 4 "
                      "AS ID from HODN_011 ORDER BY ID");
        // The query of the converted case is compared further down, once its card is in SKLAD and
        // the run can succeed.
        if (!c.answers.last()) {
            EXPECT_EQ(prevodyStatements().value(0).toStdString(), c.source.toStdString());
        }
    }
    // With the card in SKLAD the converted run goes through its source query.
    change(kPrevody, {"UPDATE PROFILY_DOPLNKY SET ARTIKEL1 = 500",
                      "INSERT INTO SKLAD (KARTA, ARTIKEL, NAZOV, ID_ARTIKEL) VALUES (500, 1, 'A', " +
                          addCard(500, "Artikel 500") + ")"});
    record();
    ui.answers = {true, true};
    ASSERT_TRUE(importy->Import_Doplnkov_k_Profilom()) << importy->outcome().message.toStdString();
    EXPECT_EQ(prevodyStatements().value(0).toStdString(), cases[1].source.toStdString());
    // Only the first description is compared, as it is the only one with an accessory in this
    // test.
    EXPECT_EQ(text(children(demo::node::kRamovy).mid(0, 1)),
              text({"16: Rám,1[58: 0,0,0,0|77: 0|119: 0[16: A,1[64: " + cardOf(500) + ",125[125: 1]]]]"}));
}

namespace {

// pairs is a ready SQL list of ten values, article and count in turn from ARTIKEL1 to POCET5; a
// list of another length makes the INSERT fail.
QString piece(int skupina, const QString& nazov, int poradie, int kategoria, const QString& pairs) {
    return row("DOP_MENU",
               "SKUPINA, NAZOV, PORADIE, KATEGORIA, ARTIKEL1, POCET1, ARTIKEL2, POCET2, ARTIKEL3, POCET3, ARTIKEL4, "
               "POCET4, ARTIKEL5, POCET5",
               QString("%1, '%2', %3, %4, %5").arg(skupina).arg(nazov).arg(poradie).arg(kategoria).arg(pairs));
}

}  // namespace

TEST_F(AccessoryImport, PieceAccessoriesWriteThePairsTheyFillIn) {
    using namespace demo::node;
    // Of the five pairs of S1 only 5 with 8 and 9 with 1 are complete. The others lack the count,
    // the article or both. S0 has no pair at all and still becomes an item, and its KATEGORIA of 0
    // writes no node 135.
    change(kPrevody, {"DELETE FROM DOP_MENU", piece(kKusoveDoplnky, "S1", 2, 6, "5, 8, 6, 0, 0, 2, NULL, NULL, 9, 1"),
                      piece(kKusoveDoplnky, "S0", 1, 0, "0, 0, 0, 0, 0, 0, 0, 0, 0, 0"),
                      piece(kTmely, "T", 1, 0, "7, 1, 0, 0, 0, 0, 0, 0, 0, 0")});
    openNewWithSkeleton();
    // The cards first, after them the items in one run of identifiers.
    QHash<int, QString> card;
    // The cards are created in this order, so card[9] has the highest identifier; the deletion
    // further down relies on that.
    for (int n : {5, 6, 7, 9}) card[n] = addCard(n, QStringLiteral("Artikel %1").arg(n));
    // Puts identifiers in place of card numbers in all five columns, 5 * 4 = 20 updates.
    // Identifiers in PARAM_01 lie above 100000000, so a value already replaced cannot match a
    // later card number.
    QStringList asTheyStand;
    for (const char* c : {"ARTIKEL1", "ARTIKEL2", "ARTIKEL3", "ARTIKEL4", "ARTIKEL5"})
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            asTheyStand << QStringLiteral("UPDATE DOP_MENU SET %1 = %2 WHERE %1 = %3").arg(QLatin1String(c), it.value()).arg(it.key());
    change(kPrevody, asTheyStand);
    record();
    ui.answers = {false};
    ASSERT_TRUE(importy->Import_Kusove_Doplnky());
    EXPECT_EQ(questions(), QStringList{kKarty});
    EXPECT_EQ(text(children(kKusoveDoplnky)),
              text({"16: S0,1", "16: S1,2[120: " + cardOf(5) + ",8|120: " + cardOf(9) + ",1|135: 6]"}))
        << "a pair needs its article and its count";
    EXPECT_EQ(text(children(kTmely)), text({"16: T,1[120: " + cardOf(7) + ",1]"}));
    EXPECT_EQ(prevodyStatements().value(0).toStdString(),
              "select NAZOV, SKUPINA, PORADIE, KATEGORIA, POCET1, POCET2, POCET3, POCET4, POCET5, ARTIKEL1, ARTIKEL2, "
              "ARTIKEL3, ARTIKEL4, ARTIKEL5   from DOP_MENU ORDER BY SKUPINA, PORADIE");

    // Converted: the cards through SKLAD; a card that names no node, or a group that does not
    // exist, refuses the run.
    QStringList numbers;  // the card numbers again
    // The same updates with the two values swapped, which brings back the card numbers for the
    // converted run.
    for (auto it = card.cbegin(); it != card.cend(); ++it)
        for (const char* c : {"ARTIKEL1", "ARTIKEL2", "ARTIKEL3", "ARTIKEL4", "ARTIKEL5"})
            numbers << QStringLiteral("UPDATE DOP_MENU SET %1 = %2 WHERE %1 = %3").arg(QLatin1String(c)).arg(it.key()).arg(it.value());
    // All four cards are mapped to card 5 on purpose: if 9 also comes out as card 5, the value was
    // really taken from SKLAD. Card 6 needs its row as well, since even a pair without a count is
    // looked up.
    change(kPrevody, numbers + QStringList{"DELETE FROM SKLAD",
                                           "INSERT INTO SKLAD (KARTA, ARTIKEL, NAZOV, ID_ARTIKEL) VALUES (5, 1, 'A', " +
                                               card[5] + "), (6, 4, 'D', " + card[5] + "), (9, 2, 'B', " + card[5] +
                                               "), (7, 3, 'C', " + card[5] + ")"});
    // Removes the items of the first run and keeps the cards, whose identifiers are not above
    // card[9]. Without this the expected lists would hold both runs.
    change(kNova, {"DELETE FROM PARAM_01 WHERE ID_PARAM > " + card[9]});
    record();
    ui.answers = {true};
    ASSERT_TRUE(importy->Import_Kusove_Doplnky()) << importy->outcome().message.toStdString();
    EXPECT_EQ(text(children(kKusoveDoplnky)),
              text({"16: S0,1",
                    "16: S1,2[120: " + cardOf(5) + ",8|120: " + cardOf(5) + ",1|135: 6]"}));
    EXPECT_EQ(prevodyStatements().value(0).toStdString(),
              "select NAZOV, SKUPINA, PORADIE, KATEGORIA, POCET1, POCET2, POCET3, POCET4, POCET5, (SELECT MIN(ID_ARTIKEL) "
              "FROM SKLAD WHERE KARTA = ARTIKEL1) AS ARTIKEL1, (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = "
              "ARTIKEL2) AS ARTIKEL2, (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = ARTIKEL3) AS "
              "ARTIKEL3, (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = ARTIKEL4) AS ARTIKEL4, (SELECT MIN(ID_ARTIKEL) "
              "FROM SKLAD WHERE KARTA = ARTIKEL5) AS ARTIKEL5  from DOP_MENU ORDER BY SKUPINA, PORADIE");
    // The changes add up on one database, so the second case sets ARTIKEL2 back to 0; otherwise
    // the card refused in the first case would be reported again.
    const struct {
        const char* what;
        QString change;
        bool convert;
        QString refusal;
    } refused[] = {
        {"a card SKLAD does not have, even in a pair without its count",
         "UPDATE DOP_MENU SET ARTIKEL2 = 66 WHERE NAZOV = 'T'", true, "Tabuľka DOP_MENU, riadok 3: ARTIKEL2 = 66"},
        {"a group that does not exist", "UPDATE DOP_MENU SET ARTIKEL2 = 0, SKUPINA = 100009999 WHERE NAZOV = 'T'",
         true, "Tabuľka DOP_MENU, riadok 3: SKUPINA = 100009999"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        change(kPrevody, {c.change});
        record();
        ui.answers = {c.convert};
        EXPECT_FALSE(importy->Import_Kusove_Doplnky());
        EXPECT_EQ(
            importy->outcome().message.toStdString(),
            (c.refusal + " nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo importované.").toStdString());
        EXPECT_TRUE(bkdWrites().isEmpty());
    }
}

namespace {

// Colours and pairs are SQL text as well; pairs again holds ten values, here articles and
// quantities in turn.
QString finish(const QString& nazov, int poradie, const QString& f1, const QString& f4, const QString& pairs) {
    return row("POVRCH_UPR",
               "NAZOV, PORADIE, C_FARBY1, C_FARBY4, ARTIKEL1, MNOZSTVO1, ARTIKEL2, MNOZSTVO2, ARTIKEL3, MNOZSTVO3, "
               "ARTIKEL4, MNOZSTVO4, ARTIKEL5, MNOZSTVO5",
               QString("'%1', %2, %3, %4, %5").arg(nazov).arg(poradie).arg(f1, f4, pairs));
}

}  // namespace

TEST_F(AccessoryImport, SurfaceFinishesGoUnderTheirAnchorInPAram01Only) {
    // L has two usable pairs, 5 with 0.12 and 7 with 0.5. The quantity 0.3 has no article, and
    // 0.00004 becomes 0.0000 at four decimals. B has neither colours nor articles.
    change(kPrevody, {"DELETE FROM POVRCH_UPR", finish("L", 2, "2", "3", "5, 0.12, 0, 0.3, 6, 0.00004, 7, 0.5, NULL, NULL"),
                      finish("B", 1, "0", "0", "0, 0, 0, 0, 0, 0, 0, 0, 0, 0")});
    openNewWithSkeleton();
    const QString refused =
        "Objekt 102 (povrchové úpravy) nemá v databáze BKD_NOVA priradený parameter v tabuľke "
        "PARAM_01. Nič nebolo importované.";
    // These run in order on one database, and the last must stay last: it deletes the row that the
    // others update.
    const struct {
        const char* what;
        QString anchor;  // PARAM of object 102; empty: the row is missing
        QString refusal;
    } refusals[] = {
        {"not anchored, as in every new database", "NULL", refused},
        {"anchored to a node of another table", QString::number(demo::node::kSkla), refused},
        {"anchored to no node", "100009999", refused},
        {"no row in OBJEKTY", QString(), QString()},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        change(kNova, {c.anchor.isEmpty() ? "DELETE FROM OBJEKTY WHERE ID_PARAM = 102"
                                          : "UPDATE OBJEKTY SET PARAM = " + c.anchor + " WHERE ID_PARAM = 102"});
        record();
        // No answers are scripted, so the check below can tell that the run ended before it asked
        // anything.
        ui = ScriptedInteraction();
        EXPECT_FALSE(importy->Import_Povrchove_Upravy());
        EXPECT_EQ(importy->outcome().message, c.refusal);
        EXPECT_TRUE(bkdWrites().isEmpty());
        EXPECT_TRUE(questions().isEmpty()) << "refused before its questions";
    }

    // Anchored to "Farby a moridlá", as BKD_DEMO holds it; the articles are stock cards.
    cardsFor("POVRCH_UPR", {"ARTIKEL1", "ARTIKEL2", "ARTIKEL3", "ARTIKEL4", "ARTIKEL5"}, {5, 6, 7});
    // The last refusal case deleted the row of object 102, so it is inserted here and not updated.
    change(kNova,
           {"INSERT INTO OBJEKTY (ID_PARAM, PARAM) VALUES (102, " + QString::number(demo::node::kFarbyAMoridla) + ")"});
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        record();
        ui = ScriptedInteraction();
        // Both questions are answered No, so the colours 2 and 3 of L arrive unchanged in its node
        // 80.
        ui.answers = {false, false};
        ASSERT_TRUE(importy->Import_Povrchove_Upravy()) << importy->outcome().message.toStdString();
        EXPECT_EQ(questions(), QStringList({kKarty, "Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?"}));
    }
    // A finish without colours still gets node 80, with 0,0. For L the node 63 holds card 5, and
    // below it stand the pairs for cards 5 and 7, each with its quantity in a node 151.
    const QString b = "[80: 0,0]",
                  l = "[80: 2,3|63: " + cardOf(5) + "[64: " + cardOf(5) + ",151[151: 0.12]|64: " + cardOf(7) +
                      ",151[151: 0.5]]]";
    EXPECT_EQ(text(children(demo::node::kFarbyAMoridla)),
              text({"16: B,1" + b, "16: L,2" + l, "16: B,3" + b, "16: L,4" + l}))
        << "the group carries the first pair's article; a second run goes on after the first; a quantity that "
           "rounds to 0 at the column's 4 decimals writes no pair";
    const QStringList bkd = bkdSent();
    // The maximum of PARAM_01 is asked for as piece 6 because this import numbers its nodes there.
    // The double spaces around that piece are part of the text compared.
    EXPECT_EQ(bkd.value(0), kTypes +
                                " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_002 union select "
                                "MAX(ID_HODN) as MAX, 4 AS ID from HODN_010 union select MAX(ID_HODN) as MAX, 5 AS "
                                "ID from HODN_011  union select MAX(ID_PARAM) as MAX, 6 AS ID from PARAM_01  union "
                                "select (PARAM) as MAX, 7 AS ID from OBJEKTY WHERE (ID_PARAM=102) ORDER BY ID");
    EXPECT_EQ(prevodyStatements().value(0).toStdString(),
              "select NAZOV, PORADIE, ARTIKEL1,ARTIKEL2,ARTIKEL3,ARTIKEL4,ARTIKEL5,  C_FARBY1,C_FARBY4, MNOZSTVO1, "
              "MNOZSTVO2, MNOZSTVO3, MNOZSTVO4, MNOZSTVO5 from POVRCH_UPR ORDER BY PORADIE");

    // Converted, a colour that was never imported refuses the run.
    record();
    // The cards stay as they are and only the colours are converted. B comes first by PORADIE and
    // passes, as its colour 0 is not looked up; L is the second row and is refused for colour 2.
    ui.answers = {false, true};
    EXPECT_FALSE(importy->Import_Povrchove_Upravy());
    EXPECT_EQ(importy->outcome().message,
              "Tabuľka POVRCH_UPR, riadok 2: C_FARBY1 = 2 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo "
              "importované.");
}

namespace {

// PORADIE1 is fixed at 1, so within a type the rows are ordered by p2 alone.
QString area(int podtyp, int skupina, int typ, int p2, const QString& nazov, int rozmer, const QString& farba,
             int kategoria) {
    return row("DOP_PLOS_TYPY", "C_PODTYP, SKUPINA, C_TYP, PORADIE1, PORADIE2, NAZOV, TYP3ROZM, FARBA, KATEGORIA",
               QString("%1, %2, %3, 1, %4, '%5', %6, '%7', %8")
                   .arg(podtyp)
                   .arg(skupina)
                   .arg(typ)
                   .arg(p2)
                   .arg(nazov)
                   .arg(rozmer)
                   .arg(farba)
                   .arg(kategoria));
}

}  // namespace

TEST_F(AccessoryImport, AreaAccessoriesCountTypesAndVariantsApart) {
    using namespace demo::node;
    // The two rows with C_TYP 1 share one type and become its variants, sorted by PORADIE2
    // although inserted the other way round. The rows with C_TYP 0 must not be merged, even though
    // their number is equal. A TYP3ROZM or KATEGORIA of 0 writes no node.
    change(kPrevody,
           {"DELETE FROM DOP_PLOS_TYPY", area(2, kRolety, 1, 2, "Roleta", 1, "hnedá", 0),
            area(1, kRolety, 1, 1, "Roleta", 1, "biela", 10), area(3, kRolety, 2, 1, "Roleta 2", 0, "biela", 0),
            area(4, kSietkyPevne, 0, 1, "Sieťka A", 0, "biela", 8),
            area(5, kSietkyPevne, 0, 2, "Sieťka B", 0, "sivá", 0)});
    openNewWithSkeleton();
    ASSERT_TRUE(importy->Import_Plosne_Doplnky()) << importy->outcome().message.toStdString();
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(ui.log.value(0), "progress: Importy | Prebieha import kusových doplnkov");
    // The order of variants starts again at 1 in each type: biela and hnedá are 1 and 2 under
    // Roleta, and biela is 1 again under Roleta 2.
    EXPECT_EQ(text(children(kRolety)), text({"16: Roleta,1[140: 1|16: biela,1[135: 10|89: 49]|16: hnedá,2[89: 49]]",
                                             "16: Roleta 2,2[16: biela,1[89: 49]]"}));
    EXPECT_EQ(text(children(kSietkyPevne)),
              text({"16: Sieťka A,1[16: biela,1[135: 8|89: 49]]", "16: Sieťka B,2[16: sivá,1[89: 49]]"}))
        << "a type without its number is a type of its own";
    const QString plosne = "Sklá / Výplne / Mriežky /Sieťky / Žalúzie / Rolety / Plošné doplnky / ";
    // Follows the identifiers written back to ID_RASTER to their nodes. Each row must point to the
    // node 89 of its own variant, not to the type above it; sorting by C_PODTYP puts the rows in
    // the order 1 to 5.
    EXPECT_EQ(text(named("SELECT ID_RASTER FROM DOP_PLOS_TYPY ORDER BY C_PODTYP")),
              text({plosne + "Rolety (na rozmer rámu) / Roleta / biela / 89#1",
                    plosne + "Rolety (na rozmer rámu) / Roleta / hnedá / 89#1",
                    plosne + "Rolety (na rozmer rámu) / Roleta 2 / biela / 89#1",
                    plosne + "Sieťky pevné (na svetlosť otvoru rámu) / Sieťka A / biela / 89#1",
                    plosne + "Sieťky pevné (na svetlosť otvoru rámu) / Sieťka B / sivá / 89#1"}));
    EXPECT_EQ(bkdSent().value(0), kTypes + " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010 ORDER BY ID");
    const QStringList prevody = prevodyStatements();
    EXPECT_EQ(prevody.value(0), "select * from DOP_PLOS_TYPY ORDER BY SKUPINA, C_TYP, PORADIE1, PORADIE2");
    // One write-back for each of the five source rows, with the key bound as a parameter.
    EXPECT_EQ(prevody.filter(QRegularExpression("^UPDATE DOP_PLOS_TYPY SET ID_RASTER=\\d+ WHERE C_PODTYP=\\?$")).size(),
              5);

    // SKUPINA 0 sorts this row first in the source query, yet the message says 3: that matches its
    // C_PODTYP, not its place in the result.
    change(kPrevody, {"UPDATE DOP_PLOS_TYPY SET SKUPINA = 0 WHERE C_PODTYP = 3"});
    record();
    EXPECT_FALSE(importy->Import_Plosne_Doplnky());
    EXPECT_EQ(importy->outcome().message,
              "Tabuľka DOP_PLOS_TYPY, riadok 3: SKUPINA = 0 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič "
              "nebolo importované.");
    // The other four rows are still valid, so an empty list shows that one bad row holds back the
    // whole run.
    EXPECT_TRUE(bkdWrites().isEmpty());
}
