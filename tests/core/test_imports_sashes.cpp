// The sash imports on a new BKD with small PREVODY fixtures: subgroups and sash types under
// "Kovanie" with their children and write-backs, and the sash rasters with the state they carry
// from row to row (the current hardware node and system, reset on the key changes, none after a
// skipped row).
#include "session/FunctionTable.h"
#include "tools/demo/DemoData.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;

// Two subgroups under "Kovanie", then three sash types: two in the second subgroup (in the order
// of PORADIE), one under the skeleton's "Bez krídla" after its three glazing kinds.
const QStringList kSashSources = {
    "DELETE FROM KRIDLA1",
    "INSERT INTO KRIDLA1 (C_SKUPINY, NAZOV, PORADIE) VALUES (400000001, ' Jednokrídlové ', 2), (400000001, "
    "'Dvojkrídlové', 1)",
    "DELETE FROM KRIDLA2",
    "INSERT INTO KRIDLA2 (C_KRIDLO, C_SKUPINY, PORADIE, NAZOV, C_KLUCKY, C_OTVAR, C_KRID_STAT, ID_REZIA, TYP_GEN_NAZ) "
    "VALUES (7, 400000022, 2, 'Sklopné', 2, 2, 0, 0, 0), (8, 400000022, 1, 'Otváravé', 1, 1, 3, 100000107, 100000068), "
    "(9, 400000002, 1, 'Posuvné', 4, 5, 6, 0, 0)"};

// The overhead "Réžia na kovanie" and the hardware systems "Kovanie OS Štandard" and "Komfort"
// of step 2 of a new BKD, which the bed enters right after the basic data objects.
constexpr int kRezKovanie = 100000107, kHwStandard = 100000093, kHwKomfort = 100000094;

const QString kStandardPath = QStringLiteral("→Všeobecné dáta / Kovacie systémy / Kovanie OS Štandard");
const QString kKomfortPath = QStringLiteral("→Všeobecné dáta / Kovacie systémy / Kovanie OS Komfort");

// Hardware nodes of the sash types above once imported.
constexpr int kHwSklopne = 400000033, kHwOtvarave = 400000030, kHwPosuvne = 400000025;

}  // namespace

// Both imports run in turn because types 7 and 8 name 400000022 as their owner, the node that the
// subgroup import gives to "Jednokrídlové". Subgroups are taken in the order of PORADIE, so
// "Jednokrídlové" (2) comes after "Dvojkrídlové" (1); changing that order would shift the node
// numbers used below.
TEST(SashImport, SubgroupsAndTypesGoUnderTheirOwnersWithTheHardwareNodeLastAndWrittenBack) {
    ImportBed bed;
    bed.change(kPrevody, kSashSources);
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(bed.enterByHand());
    ASSERT_TRUE(bed.run("skupiny-kridiel"));
    EXPECT_EQ(bed.ui.log.first(), "progress: Importy | Prebieha import podskupín krídel");
    EXPECT_EQ(bed.bkdSent().value(0), "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select "
                                      "MAX(ID_TYP_PARAM) as MAX, 2 AS ID from TYP_PARAM union select MAX(ID_HODN) as "
                                      "MAX, 3 AS ID from HODN_010 ORDER BY ID");
    EXPECT_EQ(bed.prevodySent().value(0), "select NAZOV, C_SKUPINY, PORADIE from KRIDLA1 ORDER BY C_SKUPINY, PORADIE");
    // The checks below read the first entries of the statement and dialog logs, so both start
    // afresh before the second import.
    bed.record();
    bed.ui = ScriptedInteraction();
    ASSERT_TRUE(bed.run("typy-kridiel"));
    EXPECT_EQ(bed.ui.log.first(), "progress: Importy | Prebieha import typov krídel");
    EXPECT_TRUE(bed.ui.log.filter("question").isEmpty());
    EXPECT_EQ(bed.bkdSent().value(0), "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select "
                                      "MAX(ID_TYP_PARAM) as MAX, 2 AS ID from TYP_PARAM union select MAX(ID_HODN) as "
                                      "MAX, 3 AS ID from HODN_010 union select MAX(ID_HODN) as MAX, 4 AS ID from HODN_021 "
                                      "ORDER BY ID");
    // Row 9 is written back first although its key is the highest: the query sorts by C_SKUPINY,
    // and 400000002 comes before 400000022. Its nodes are numbered in turn, 400000023 for the
    // type, 400000024 for its type 33 child and 400000025 for the hardware node.
    EXPECT_EQ(bed.prevodyBound().mid(0, 2).join('\n'),
              "select * from KRIDLA2 ORDER BY C_SKUPINY, PORADIE\n"
              "UPDATE KRIDLA2 SET ID_PARAMETER=400000025 WHERE C_KRIDLO=? | 9")
        << "the text key bound";

    const CatalogueDump nova(bed.file(kNova));
    const QStringList kovanie = nova.object(29);
    // Names are trimmed, and order numbers go on from the owner's existing children, so PORADIE 1
    // of "Posuvné" becomes 4. C_KLUCKY, C_OTVAR and C_KRID_STAT make the type 33 line, as in
    // 4,5,6. An imported type has the 116 and 117 lines only where ID_REZIA and TYP_GEN_NAZ are
    // not 0, here in row 8.
    const QStringList expected = {
        "4: Kovanie",
        "  22: Bez krídla,1",
        "    16: Bez skla a líšt,1",
        "      33: 0,0,0",
        "      34: 0",
        "        84: →Všeobecné dáta / Kovacie systémy / Nedefinovaný výrobca",
        "          89: 0",
        "            49: 0,6000,0,6000",
        "    16: Pevné zasklenie v ráme,2",
        "      33: 0,16,0",
        "      117: →Všeobecné dáta / Typy krídel pre generátor názvu / P",
        "      34: 0",
        "        84: →Všeobecné dáta / Kovacie systémy / Nedefinovaný výrobca",
        "          89: 0",
        "    16: Pevné zasklenie v krídle,3",
        "      33: 0,16,0",
        "      117: →Všeobecné dáta / Typy krídel pre generátor názvu / P",
        "      34: 0",
        "        84: →Všeobecné dáta / Kovacie systémy / Nedefinovaný výrobca",
        "          89: 0",
        "    16: Posuvné,4",
        "      33: 4,5,6",
        "      34: 0",
        "  22: Dvojkrídlové,2",
        "  22: Jednokrídlové,3",
        "    16: Otváravé,1",
        "      33: 1,1,3",
        "      116: →Všeobecné dáta / Réžie na položky výrobku / Réžia na kovanie",
        "      117: →Všeobecné dáta / Typy krídel pre generátor názvu / O",
        "      34: 0",
        "    16: Sklopné,2",
        "      33: 2,2,0",
        "      34: 0",
    };
    EXPECT_EQ(kovanie.join('\n').toStdString(), expected.join('\n').toStdString());
    // ID_PARAMETER holds the hardware node and not the type node. "Otváravé" has both optional
    // children and takes 400000026 to 400000030; "Sklopné" has neither and takes 400000031 to
    // 400000033.
    EXPECT_EQ(bed.column(kPrevody, "SELECT C_KRIDLO || '=' || ID_PARAMETER FROM KRIDLA2 ORDER BY C_KRIDLO").join(' '),
              QStringLiteral("7=%1 8=%2 9=%3").arg(kHwSklopne).arg(kHwOtvarave).arg(kHwPosuvne));
    for (int hw : {kHwSklopne, kHwOtvarave, kHwPosuvne}) EXPECT_EQ(nova.line(hw), "34: 0");
}

// Each case spoils one owner. The subgroup refusals count rows in the sorted query: 100000001
// sorts before 400000001 and is row 1, while 400009999 sorts last and is row 2. The sash type
// refusals give C_KRIDLO instead, so 9 and 7 are keys.
TEST(SashImport, AnOwnerThatIsNoSubgroupGroupRefusesTheRun) {
    const struct {
        const char* what;
        const char* kind;
        QString change;
        QString refusal;
    } cases[] = {
        {"subgroup outside PARAM_04", "skupiny-kridiel", "UPDATE KRIDLA1 SET C_SKUPINY = 100000001 WHERE PORADIE = 2",
         "Tabuľka KRIDLA1, riadok 1: C_SKUPINY = 100000001 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo "
         "importované."},
        {"subgroup owner that does not exist", "skupiny-kridiel",
         "UPDATE KRIDLA1 SET C_SKUPINY = 400009999 WHERE PORADIE = 2", "riadok 2: C_SKUPINY = 400009999 nemá"},
        {"sash type under Kovanie itself", "typy-kridiel", "UPDATE KRIDLA2 SET C_SKUPINY = 400000001 WHERE C_KRIDLO = 9",
         "Tabuľka KRIDLA2, riadok 9: C_SKUPINY = 400000001 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
        {"sash type under no node", "typy-kridiel", "UPDATE KRIDLA2 SET C_SKUPINY = 0 WHERE C_KRIDLO = 7",
         "riadok 7: C_SKUPINY = 0 nemá"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBed bed;
        bed.change(kPrevody, kSashSources);
        bed.change(kPrevody, {c.change});
        ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(bed.enterByHand());
        // Without the subgroups row 8 would lack its owner too, and the case would hold more than
        // one bad row.
        if (QByteArray(c.kind) == "typy-kridiel") {
            ASSERT_TRUE(bed.run("skupiny-kridiel"));
        }
        bed.record();
        // Taken after the preparing import, so that the comparison covers the refused run alone.
        const QStringList before = bed.both();
        EXPECT_FALSE(bed.run(c.kind));
        EXPECT_TRUE(bed.importy->outcome().message.contains(c.refusal)) << bed.importy->outcome().message.toStdString();
        EXPECT_EQ(bed.both(), before);
    }
}

// The raster rows name as C_KRIDLO the hardware nodes that the type import creates, so the three
// sash imports have to run in this order.
TEST(SashImport, RastersCarryTheHardwareNodeAndSystemFromRowToRow) {
    ImportBed bed;
    bed.change(kPrevody, kSashSources);
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(bed.enterByHand());
    ASSERT_TRUE(bed.run("skupiny-kridiel"));
    ASSERT_TRUE(bed.run("typy-kridiel"));
    // "Posuvné" has a system node of s already, without a raster.
    const QString s = QString::number(kHwStandard), k = QString::number(kHwKomfort);
    // The values are the node, its owner, its type and ID_HODN. There is no type 89 child, so the
    // import has to add the raster but not the system node.
    bed.change(kNova, {"INSERT INTO PARAM_04 VALUES (400000100, 400000025, 84, " + s + ")"});
    const QString a = QString::number(kHwOtvarave), b = QString::number(kHwPosuvne);
    // C_ZOZN only names the rows here. Sorted by C_KRIDLO, C_SYSTEMU and C_ZOZN they are read as
    // 7, 5, 6, 4, 8, 1, 2, 3, which keeps rows of one hardware node and system together so that
    // the state can carry over.
    bed.change(kPrevody,
               {"DELETE FROM SYS_KOV1",
                "INSERT INTO SYS_KOV1 (C_ZOZN, C_KRIDLO, C_SYSTEMU, DOL_SIR, HOR_SIR, DOL_VYS, HOR_VYS, VYS_KLUC) VALUES "
                "(1, " + a + ", " + s + ", 300, 800, 400, 1200, 0), "     // a new system node, raster and cell
                "(2, " + a + ", " + s + ", 800, 1300, 400, 1600, 600), "  // the same raster, no lookup; a handle height
                "(3, " + a + ", " + k + ", 400, 800, 500, 1200, 0), "     // a second system of the same hardware node
                "(4, 400000005, 100000038, 6000, 9000, 0, 6000, 0), "  // the skeleton's raster of Bez skla a líšt
                // skipped rows are not checked: their system 5 is no hardware system
                "(5, 400000003, 5, 1, 2, 3, 4, 0), "              // a sash type, no hardware node: skipped
                "(6, 400000003, 5, 1, 2, 3, 4, 0), "              // skipped again, not written under nothing
                "(7, 0, 5, 1, 2, 3, 4, 0), "                      // no node at all: skipped
                "(8, " + b + ", " + s + ", 700, 1000, 1900, 2400, 1050)"});  // under the existing system node
    bed.record();
    bed.ui = ScriptedInteraction();
    ASSERT_TRUE(bed.run("rastre-kridiel"));
    EXPECT_EQ(bed.ui.log.first(), "progress: Importy | Prebieha import rastrov krídel");
    // Rows 5, 6 and 7: a skipped row does not fail the run, but the message counts it.
    EXPECT_EQ(bed.importy->outcome().skipped, 3);
    EXPECT_EQ(functiontable::told(bed.importy->outcome(), "Zoznam rastrov krídel importovaný.", "x").text(),
              "Zoznam rastrov krídel importovaný. Preskočené riadky: 3.");
    const QStringList sent = bed.bkdSent();
    EXPECT_EQ(sent.value(0), "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as "
                             "MAX, 2 AS ID from TYP_PARAM union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_002  union "
                             "select MAX(ID_HODN) as MAX, 4 AS ID from HODN_031 ORDER BY ID");
    EXPECT_EQ(bed.prevodySent().value(0), "select * from SYS_KOV1 ORDER BY C_KRIDLO, C_SYSTEMU, C_ZOZN ");
    // The three parts look for the raster, the system node and the hardware node, and ORDER BY ID
    // puts the deepest one found first. Row 4 finds its raster, row 8 starts from the system node,
    // and row 1 has only its hardware node, so the rest is created.
    EXPECT_TRUE(sent.contains("select b.ID_PARAM, 1 as ID from PARAM_04 a, PARAM_04 b WHERE (a.ID_MAJ_PARAM = " + a +
                              ") and (a.ID_TYP_PARAM =84) and (a.ID_HODN=" + s + ") and (a.ID_PARAM=b.ID_MAJ_PARAM) and "
                              "(b.ID_TYP_PARAM=89) union select ID_PARAM, 2 as ID from PARAM_04 WHERE (ID_MAJ_PARAM = " +
                              a + ") and (ID_TYP_PARAM =84) and (ID_HODN=" + s + ") union select ID_PARAM, 3 as ID from PARAM_04 "
                                  "WHERE (ID_PARAM = " + a + ") and (ID_TYP_PARAM =34) and (ID_HODN=0) ORDER BY ID"));
    QStringList looked;
    // Cuts both keys out of each lookup, so the statement above gives 400000030/100000093. Seven
    // rows name a node but only six lookups are made: row 2 shares the key of row 1, while row 6
    // repeats that of row 5 and asks again because the skip cleared the state. Row 7, with node 0,
    // makes none.
    for (const QString& s : sent)
        if (s.startsWith("select b.ID_PARAM, 1 as ID from "))
            looked << s.section("(a.ID_MAJ_PARAM = ", 1).section(')', 0, 0) + '/' +
                          s.section("(a.ID_HODN=", 1).section(')', 0, 0);
    EXPECT_EQ(looked.join(' ').toStdString(),
              ("400000003/5 400000003/5 400000005/100000038 " + b + "/" + s + " " + a + "/" + s + " " + a + "/" + k)
                  .toStdString())
        << "one lookup per hardware node and system, and again after a skipped row";

    const CatalogueDump nova(bed.file(kNova));
    // Rows 1 and 2 add a cell each to one raster, and row 3 opens a second system. VYS_KLUC
    // becomes a type 90 node under its cell only when it is not 0, as the 600 of row 2.
    EXPECT_EQ(nova.subtree(kHwOtvarave).join('\n').toStdString(),
              QStringList({"34: 0", "  84: " + kStandardPath, "    89: 0", "      49: 300,800,400,1200",
                           "      49: 800,1300,400,1600", "        90: 600", "  84: " + kKomfortPath, "    89: 0",
                           "      49: 400,800,500,1200"})
                  .join('\n')
                  .toStdString());
    EXPECT_EQ(nova.subtree(kHwPosuvne).join('\n').toStdString(),
              QStringList({"34: 0", "  84: " + kStandardPath, "    89: 0", "      49: 700,1000,1900,2400",
                           "        90: 1050"})
                  .join('\n')
                  .toStdString());
    // 400000007 is the raster already under hardware node 400000005; row 4 joins the skeleton's
    // own cell there.
    EXPECT_EQ(nova.subtree(400000007).join('\n').toStdString(),
              QStringList({"89: 0", "  49: 0,6000,0,6000", "  49: 6000,9000,0,6000"}).join('\n').toStdString());
    // Each imported row names its cell; the skipped ones stay empty.
    const QStringList written = bed.column(kPrevody, "SELECT C_ZOZN || '=' || coalesce(ID_PARAMETER, '-') FROM SYS_KOV1 "
                                                     "ORDER BY C_ZOZN");
    ASSERT_EQ(written.size(), 8);
    // Each text is C_ZOZN=node, so "5=-" is a row without a write-back. An imported row must name
    // the type 49 cell, not the raster above it.
    for (const QString& w : written) {
        const int zozn = w.section('=', 0, 0).toInt();
        const QString cell = w.section('=', 1);
        if (zozn >= 5 && zozn <= 7) {
            EXPECT_EQ(cell, "-") << w.toStdString();
        } else {
            EXPECT_TRUE(nova.line(cell.toInt()).startsWith("49: ")) << w.toStdString();
        }
    }
}
