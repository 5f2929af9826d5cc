// The stock import on copies of the demo databases: the cards it writes on a new BKD against
// the demo's, its statements and write-backs, the question that leaves out unused cards, and
// card fields that do not fit their 16 bits.
#include "session/FunctionTable.h"
#include "tools/demo/DemoData.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;
}  // namespace

// The scripted answer true limits the import to the used cards, which is why the source query
// below has POUZITE=1. The result has to match the demo's own object 22 line for line.
TEST(StockImport, OnANewBkdItWritesTheDemosCardsAndWritesThemBack) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(bed.run("sklad", {true}));
    EXPECT_EQ(bed.ui.log.first(), "progress: Importy | Prebieha import skladu");
    EXPECT_EQ(bed.ui.log.value(1), "question: Mám konvertovať len záznami s nastavenou hodnotou POZITE na TRUE ?");
    EXPECT_FALSE(bed.ui.progressVisible);

    const QStringList mine = CatalogueDump(bed.file(kNova)).object(22);
    EXPECT_EQ(mine.join('\n').toStdString(), demoCatalogue().object(22).join('\n').toStdString());
    EXPECT_EQ(mine.size(), 1 + 1 + 54) << "Sklad, Ľuft and the used cards";
    EXPECT_TRUE(mine.contains("  53: 5000000000123,,Špeciálny diel na objednávku,0,ks,1,99"))
        << "a card number beyond 32 bits, a NULL material number stored empty";

    // The size checks guard the indexing that follows. The fourth part of the first statement
    // fetches the object's own node from OBJEKTY, without which the import cannot start.
    const QStringList sent = bed.bkdSent();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[0], "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX, 2 "
                       "AS ID from TYP_PARAM union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_040 union select "
                       "(PARAM) as MAX, 4 AS ID from OBJEKTY WHERE (ID_PARAM=22) ORDER BY ID");
    EXPECT_EQ(sent[1], "select MAX(ID_PARAM) AS MAX, 1 AS ID from PARAM_01");
    const QStringList prevody = bed.prevodySent();
    ASSERT_GE(prevody.size(), 2);
    EXPECT_EQ(prevody[0], "select * from SKLAD WHERE POUZITE=1 ORDER BY KARTA, ARTIKEL");
    // Cards are taken by KARTA and get consecutive nodes: the first of the 54 is 100000091, so the
    // last, 5000000000123, is 100000091 + 53 = 100000144.
    EXPECT_EQ(prevody[1], "UPDATE SKLAD SET ID_ARTIKEL=100000091 WHERE (KARTA=100101) and (ARTIKEL=1)");
    EXPECT_TRUE(prevody.contains("UPDATE SKLAD SET ID_ARTIKEL=100000144 WHERE (KARTA=5000000000123) and (ARTIKEL=54)"))
        << prevody.join('\n').toStdString();

    // Each used card names its node; the unused ones keep what they held.
    EXPECT_EQ(bed.column(kPrevody, "SELECT count(*) FROM SKLAD WHERE POUZITE = 1 AND ID_ARTIKEL IS NULL"),
              QStringList{"0"});
    EXPECT_EQ(bed.column(kPrevody, "SELECT count(*) FROM SKLAD WHERE POUZITE = 0 AND ID_ARTIKEL IS NOT NULL"),
              QStringList{"0"});
    // Nodes with KARTA 0 are left out because no used source row matches them. The rest must pair
    // card and node just as the write-backs in SKLAD do.
    const QStringList cards = bed.column(kNova, "SELECT c.KARTA || '=' || a.ID_PARAM FROM PARAM_01 a JOIN HODN_040 c ON "
                                                "c.ID_HODN = a.ID_HODN WHERE a.ID_TYP_PARAM = 53 AND c.KARTA <> 0 ORDER BY "
                                                "c.KARTA");
    EXPECT_EQ(bed.column(kPrevody, "SELECT KARTA || '=' || ID_ARTIKEL FROM SKLAD WHERE POUZITE = 1 ORDER BY KARTA"), cards);

    // A later import's conversion finds the card nodes.
    ASSERT_TRUE(bed.run("vystuze", {true}));
    // HODN1 holds a card's node, not its number, so the reinforcement import depends on the
    // ID_ARTIKEL that the stock import wrote back before it.
    EXPECT_EQ(bed.column(kNova, "SELECT h.HODN1 FROM PARAM_03 a JOIN HODN_032 h ON h.ID_HODN = a.ID_HODN WHERE "
                                "a.ID_TYP_PARAM = 139 ORDER BY a.ID_PARAM")
                  .value(0),
              bed.value(kPrevody, "SELECT ID_ARTIKEL FROM SKLAD WHERE KARTA = 400101"));
}

// The answer false takes the unused cards in as well, among them 990002, whose fields each case
// sets. Both fields must lie within 0 to 65535.
TEST(StockImport, AnsweredNoItTakesEveryCardUnlessAFieldDoesNotFitSixteenBits) {
    struct Case {
        const char* what;
        QStringList prevody;
        QString refusal;  // empty: the run succeeds
        QString stored;   // DODAVATEL,ART_SKUP of card 990002 after a success
    };
    // The first case needs no change because the demo's card already holds 70000. The second sets
    // a valid supplier as well, so that ART_SKUP is the only field out of range. The last stores
    // 65535 and must read it back as 65535, not as a negative number.
    const Case cases[] = {
        {"the demo's unused card with supplier 70000", {},
         "Tabuľka SKLAD, riadok KARTA = 990002, ARTIKEL = 56: DODAVATEL = 70000 je mimo rozsahu 0 až 65535. Nič "
         "nebolo importované.",
         {}},
        {"a negative article group", {"UPDATE SKLAD SET DODAVATEL = 3, ART_SKUP = -1 WHERE KARTA = 990002"},
         "Tabuľka SKLAD, riadok KARTA = 990002, ARTIKEL = 56: ART_SKUP = -1 je mimo rozsahu 0 až 65535. Nič nebolo "
         "importované.",
         {}},
        {"supplier 65536", {"UPDATE SKLAD SET DODAVATEL = 65536 WHERE KARTA = 990002"}, "DODAVATEL = 65536 je mimo", {}},
        {"the bounds themselves", {"UPDATE SKLAD SET DODAVATEL = 65535, ART_SKUP = 0 WHERE KARTA = 990002"}, {},
         "65535,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBed bed(DemoFolder::freshPrevody());
        ASSERT_TRUE(bed.openNewWithSkeleton());
        bed.change(kPrevody, c.prevody);
        // Taken after the case's own change, so that a refused run must leave exactly this state.
        const QStringList before = bed.both();
        const bool ok = bed.run("sklad", {false});
        EXPECT_EQ(ok, c.refusal.isEmpty());
        if (!ok) {
            EXPECT_TRUE(bed.importy->outcome().message.contains(c.refusal)) << bed.importy->outcome().message.toStdString();
            EXPECT_EQ(bed.both(), before) << "refused before the first write";
            EXPECT_TRUE(bed.bkdWrites().isEmpty());
            continue;
        }
        EXPECT_EQ(bed.value(kNova, "SELECT c.DODAVATEL || ',' || c.ART_SKUP FROM HODN_040 c WHERE c.KARTA = 990002"),
                  c.stored);
        EXPECT_EQ(bed.column(kPrevody, "SELECT count(*) FROM SKLAD WHERE ID_ARTIKEL IS NULL"), QStringList{"0"})
            << "every card written back";
    }
}

// The value 77 is a marker put into the unused rows beforehand: an import that cleared or rewrote
// them would lose it. All three must still hold it.
TEST(StockImport, AnsweredYesTheUnusedCardsKeepTheirWriteBack) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    bed.change(kPrevody, {"UPDATE SKLAD SET ID_ARTIKEL = 77 WHERE POUZITE = 0"});
    ASSERT_TRUE(bed.run("sklad", {true}));
    EXPECT_EQ(bed.column(kPrevody, "SELECT ID_ARTIKEL FROM SKLAD WHERE POUZITE = 0"), QStringList({"77", "77", "77"}));
    EXPECT_EQ(bed.value(kNova, "SELECT count(*) FROM HODN_040 WHERE KARTA IN (990001, 990002)"), "0");
}

// Both cases leave the BKD without the OBJEKTY row of object 22, either deleted or never made
// because the skeleton step is left out.
TEST(StockImport, FailsWithoutItsObjectAndWritesNothing) {
    const struct {
        const char* what;
        QStringList bkd;
        bool skeleton;
    } cases[] = {
        {"object row missing", {"DELETE FROM OBJEKTY WHERE ID_PARAM = 22"}, true},
        {"object never created", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBed bed(DemoFolder::freshPrevody());
        bed.change(kNova, c.bkd);
        ASSERT_TRUE(bed.open(kNova));
        if (c.skeleton) {
            ASSERT_TRUE(bed.importy->Kostra_BKD());
        }
        bed.record();
        bed.ui = ScriptedInteraction();
        EXPECT_FALSE(bed.run("sklad", {true}));
        EXPECT_TRUE(bed.bkdWrites().isEmpty());
        // The object is looked up before the source is read, so not even the SKLAD query may have
        // been sent.
        EXPECT_TRUE(bed.prevodySent().isEmpty()) << "no question, no source query";
        EXPECT_FALSE(bed.ui.progressVisible);
    }
}
