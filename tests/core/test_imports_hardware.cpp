// The hardware imports on a new BKD with small PREVODY fixtures: when a hardware row starts a
// new item and when it adds a system to the item before, lists found again on a second run,
// rows that name no cell or hardware node skipped and counted, and the handle heights under a
// cell or under the system node, one per pair of sash and system.
#include "session/FunctionTable.h"
#include "tools/demo/DemoData.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;

// Three cells A, B, C under the raster of "Pevné zasklenie v ráme", and list nodes already under
// the skeleton's cell of "Bez skla a líšt" and under that raster node itself.
constexpr int kA = 400000101, kB = 400000102, kC = 400000103, kSkeletonCell = 400000008, kRaster = 400000014;
// The PARAM_04 values are node, parent, type and value id: node 400000101 hangs under 400000014 as
// type 49 and takes rectangle 901, so it prints as "49: 0,500,0,500". The two nodes of type 85 are
// the lists that exist before the import runs.
const QStringList kCells = {
    "INSERT INTO HODN_031 VALUES (901, 0, 500, 0, 500), (902, 500, 1000, 0, 500), (903, 0, 500, 500, 1000)",
    "INSERT INTO PARAM_04 VALUES (400000101, 400000014, 49, 901), (400000102, 400000014, 49, 902), "
    "(400000103, 400000014, 49, 903), (400000110, 400000008, 85, 0), (400000111, 400000014, 85, 0)"};

// A row is one bracketed tuple in the column order below, so (400000101, 7, 4, 9, 0, 0, 0) means
// cell 400000101, article 7, system 4 and quantity 9. An empty list would leave VALUES without a
// tuple, which is not valid SQL.
QString kov2(const QStringList& rows) {
    return "INSERT INTO SYS_KOV2 (C_ZOZN, ARTIKEL, C_SYSTEMU, MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA) VALUES " +
           rows.join(", ");
}

// The fixtures' small article and system numbers stand for stock cards "Artikel n" and systems
// "Systém n" entered in the new BKD: the source names their nodes, and an expectation written
// with the numbers reads them by their captions, as the dump names a node.
const QString kCardPath = QStringLiteral("→Všeobecné dáta / Sklad / Artikel ");
const QString kProfileSystemPath = QStringLiteral("→Všeobecné dáta / Profilové systémy / Systém ");
const QString kHardwareSystemPath = QStringLiteral("→Všeobecné dáta / Kovacie systémy / Systém ");

void standIns(ImportBed& bed, const QString& table, const QList<int>& articles,
              const QList<std::pair<QString, QList<int>>>& profileSystems, const QList<std::pair<QString, QList<int>>>& hardwareSystems = {}) {
    QStringList sql;
    for (int n : articles) {
        const int32_t id = bed.addCard(n, QStringLiteral("Artikel %1").arg(n));
        ASSERT_NE(id, 0);
        sql << QStringLiteral("UPDATE %1 SET ARTIKEL = %2 WHERE ARTIKEL = %3").arg(table).arg(id).arg(n);
    }
    for (const auto& [group, list] : {std::pair{demo::node::kProfiloveSystemy, profileSystems},
                                      std::pair{demo::node::kKovacieSystemy, hardwareSystems}})
        for (const auto& [column, numbers] : list)
            for (int n : numbers) {
                const int32_t id = bed.addItem(group, QStringLiteral("Systém %1").arg(n));
                ASSERT_NE(id, 0);
                sql << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4").arg(table, column).arg(id).arg(n);
            }
    bed.change(kPrevody, sql);
    bed.record();
}

std::string tree(const CatalogueDump& d, int node) { return d.subtree(node).join('\n').toStdString(); }
std::string lines(const QStringList& l) {
    QStringList out;
    for (QString line : l)
        out << line.replace(QRegularExpression(QStringLiteral("^( *50: )(\\d+),")), "\\1" + kCardPath + "\\2,")
                   .replace(QRegularExpression(QStringLiteral("^( *54: )(\\d+)$")), "\\1" + kProfileSystemPath + "\\2")
                   .replace(QRegularExpression(QStringLiteral("^( *84: )(\\d+)$")), "\\1" + kHardwareSystemPath + "\\2");
    return out.join('\n').toStdString();
}

}  // namespace

TEST(HardwareImport, RasterListsStartANewItemUnlessTheRowAddsASystemToTheItemBefore) {
    ImportBed bed;
    bed.change(kPrevody, {"DELETE FROM SYS_KOV2",
                          kov2({// (A,7,3), (A,7,4), (A,8,0), the first item with its children.
                                "(400000101, 7, 3, 2, 100000009, 100000003, 100000005)", "(400000101, 7, 4, 9, 0, 0, 0)",
                                "(400000101, 8, 0, 1, 0, 5, 0)", "(400000101, 0, 3, 1, 0, 0, 0)",
                                // (B,7,0), (B,7,3)
                                "(400000102, 7, 0, 1, 0, 0, 0)", "(400000102, 7, 3, 1, 0, 0, 0)",
                                // (C,5,2), (C,7,0), (C,7,3)
                                "(400000103, 5, 2, 1, 0, 0, 0)", "(400000103, 7, 0, 1, 0, 0, 0)",
                                "(400000103, 7, 3, 1, 0, 0, 0)",
                                // a cell that has its list already; a raster node that is no cell
                                // though a list node hangs under it; no cell at all
                                "(400000008, 9, 0, 1, 0, 0, 0)", "(400000014, 9, 0, 1, 0, 0, 0)", "(0, 9, 0, 1, 0, 0, 0)",
                                "(-3, 9, 0, 1, 0, 0, 0)"})});
    ASSERT_TRUE(bed.openNewWithSkeleton());
    bed.change(kNova, kCells);
    standIns(bed, "SYS_KOV2", {5, 7, 8, 9}, {{"C_SYSTEMU", {2, 3, 4}}});
    ASSERT_TRUE(bed.run("kovanie-rastrov", {false, false}));
    EXPECT_EQ(bed.ui.log.mid(0, 3).join('\n').toStdString(),
              "progress: Importy | Prebieha import zoznamu kovania rastrov krídel\n"
              "question: Mám konvertovať čísla rastrov pomocou tabuľky SYS_KOV1 ?\n"
              "question: Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?");
    EXPECT_EQ(bed.bkdSent().value(0).toStdString(),
              "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX, 2 AS ID "
              "from TYP_PARAM union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_011 ORDER BY ID");
    EXPECT_EQ(bed.prevodySent().value(0).toStdString(),
              "select MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA, C_SYSTEMU, C_ZOZN, ARTIKEL  from SYS_KOV2 a ORDER BY "
              "C_ZOZN, ARTIKEL, C_SYSTEMU ");
    EXPECT_EQ(bed.importy->outcome().skipped, 4) << "the row without an article, the raster node, 0 and -3";

    const CatalogueDump nova(bed.file(kNova));
    EXPECT_EQ(tree(nova, kA), lines({"49: 0,500,0,500", "  85: 0", "    50: 7,2",
                                     "      86: →Všeobecné dáta / Zaradenie kovania do výpisu / Uviesť kovanie v zozname doplnkov",
                                     "      87: →Všeobecné dáta / Farby / Biela,→Všeobecné dáta / Poloha kovania na "
                                     "výrobku / Kovanie na ráme zdnu (strana pántov)",
                                     "      88: 0", "        54: 3", "        54: 4", "    50: 8,1"}))
        << "article 7 with systems 3 and 4 in one group, article 8 without a group (and no colour without a position)";
    EXPECT_EQ(tree(nova, kB), lines({"49: 500,1000,0,500", "  85: 0", "    50: 7,1", "    50: 7,1", "      88: 0",
                                     "        54: 3"}))
        << "an item without a group takes no system: the same article again is an item of its own";
    EXPECT_EQ(tree(nova, kC), lines({"49: 0,500,500,1000", "  85: 0", "    50: 5,1", "      88: 0", "        54: 2",
                                     "    50: 7,1", "    50: 7,1", "      88: 0", "        54: 3"}))
        << "article 7 never joins the group of article 5";
    EXPECT_EQ(tree(nova, kSkeletonCell), lines({"49: 0,6000,0,6000", "  85: 0", "    50: 9,1"}))
        << "the list node already there receives the items";
    EXPECT_EQ(tree(nova, kRaster).find("50: 9"), std::string::npos) << "a raster node is no cell";
}

TEST(HardwareImport, RasterListsConvertCellsAndArticlesThroughTheirWriteBacks) {
    ImportBed bed;
    bed.change(kPrevody, {"DELETE FROM SYS_KOV1", "DELETE FROM SYS_KOV2", "DELETE FROM SKLAD",
                          "INSERT INTO SYS_KOV1 (C_ZOZN, C_KRIDLO, C_SYSTEMU, ID_PARAMETER) VALUES (1, 0, 0, 400000101), "
                          "(2, 0, 0, 400000102)",
                          "INSERT INTO SKLAD (KARTA, ARTIKEL) VALUES (7007, 1)",
                          kov2({"(2, 7007, 0, 1, 0, 0, 0)", "(1, 7007, 3, 1, 0, 0, 0)", "(9, 7007, 0, 1, 0, 0, 0)"})});
    ASSERT_TRUE(bed.openNewWithSkeleton());
    bed.change(kNova, kCells);
    standIns(bed, "SYS_KOV2", {}, {{"C_SYSTEMU", {3}}});
    const int32_t luft = bed.addCard(7007, "Ľuft");
    bed.change(kPrevody, {QStringLiteral("UPDATE SKLAD SET ID_ARTIKEL = %1").arg(luft)});
    ASSERT_TRUE(bed.run("kovanie-rastrov", {true, true}));
    EXPECT_EQ(bed.prevodySent().filter("from SYS_KOV2 a").value(0).toStdString(),
              "select MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA, C_SYSTEMU,(SELECT MIN(b.ID_PARAMETER) FROM SYS_KOV1 b WHERE "
              "a.C_ZOZN = b.C_ZOZN) AS C_ZOZN, (SELECT MIN(c.ID_ARTIKEL) FROM SKLAD c WHERE c.KARTA = a.ARTIKEL"
              ") AS ARTIKEL  from SYS_KOV2 a ORDER BY C_ZOZN, ARTIKEL, C_SYSTEMU ");
    EXPECT_EQ(bed.importy->outcome().skipped, 1) << "raster row 9 converts to nothing";
    const CatalogueDump nova(bed.file(kNova));
    const std::string card = "→Všeobecné dáta / Sklad / Ľuft";
    EXPECT_EQ(tree(nova, kA), lines({"49: 0,500,0,500", "  85: 0", QString::fromStdString("    50: " + card + ",1"),
                                     "      88: 0", "        54: 3"}));
    EXPECT_EQ(tree(nova, kB), lines({"49: 500,1000,0,500", "  85: 0", QString::fromStdString("    50: " + card + ",1")}));

    // An article that converts to nothing reads 0: its row writes nothing and is counted.
    bed.change(kPrevody, {"UPDATE SYS_KOV2 SET ARTIKEL = 8008 WHERE C_ZOZN = 2"});
    ASSERT_TRUE(bed.run("kovanie-rastrov", {true, true})) << bed.importy->outcome().message.toStdString();
    EXPECT_EQ(bed.importy->outcome().skipped, 2);
    // One that converts to a node the BKD does not have refuses the run with its row.
    bed.change(kPrevody, {"UPDATE SKLAD SET KARTA = 8008, ID_ARTIKEL = 100009999 WHERE rowid = (SELECT max(rowid) FROM SKLAD)"});
    const QStringList before = bed.both();
    EXPECT_FALSE(bed.run("kovanie-rastrov", {true, true}));
    EXPECT_EQ(bed.importy->outcome().message.toStdString(),
              "Tabuľka SYS_KOV2, riadok 2: ARTIKEL = 8008 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo "
              "importované.");
    EXPECT_EQ(bed.both(), before);
}

TEST(HardwareImport, SashListsGoUnderTheSystemNodeOfTheirHardwareNode) {
    // The skeleton's hardware nodes: of "Bez skla a líšt" (system node 400000006 of the undefined
    // system 100000038, with a raster) and of "Pevné zasklenie v ráme".
    ImportBed bed;
    bed.change(kPrevody,
               {"DELETE FROM SYS_KOV3",
                "INSERT INTO SYS_KOV3 (C_KRIDLO, C_SYSTEMU, C_SYS_PR, ARTIKEL, MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA) "
                "VALUES (400000005, 100000038, 0, 7, 1, 0, 0, 0), (400000005, 100000038, 3, 7, 2, 0, 0, 0), "
                "(400000005, 100000038, 4, 7, 3, 0, 0, 0), (400000005, 555, 0, 8, 1, 0, 0, 0), "
                "(400000005, 555, 6, 8, 1, 0, 0, 0), "
                "(400000003, 5, 0, 9, 1, 0, 0, 0), (400000003, 5, 0, 10, 1, 0, 0, 0), (0, 5, 0, 9, 1, 0, 0, 0), "
                "(400000012, 100000038, 0, 9, 1, 100000009, 0, 0)"});
    ASSERT_TRUE(bed.openNewWithSkeleton());
    // The rows of the sash type without a hardware node are skipped, unchecked: their system 5
    // and article 10 name nothing.
    standIns(bed, "SYS_KOV3", {7, 8, 9}, {{"C_SYS_PR", {3, 4, 6}}}, {{"C_SYSTEMU", {555}}});
    ASSERT_TRUE(bed.run("kovanie-kridiel", {false}));
    EXPECT_EQ(bed.ui.log.value(1).toStdString(), "question: Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?");
    EXPECT_EQ(bed.prevodySent().value(0).toStdString(),
              "select C_SYSTEMU, C_KRIDLO, MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA, C_SYS_PR,ARTIKEL  from SYS_KOV3 a "
              "ORDER BY C_KRIDLO, C_SYSTEMU, ARTIKEL");
    EXPECT_EQ(bed.importy->outcome().skipped, 3) << "the sash type twice (again after the first was skipped), and 0";
    int lookups = 0;
    for (const QString& s : bed.bkdSent()) lookups += s.startsWith("select b.ID_PARAM, 1 as ID from ");
    EXPECT_EQ(lookups, 5) << "one per hardware node and system, and again after a skipped row";

    const CatalogueDump nova(bed.file(kNova));
    const QString undefined = "→Všeobecné dáta / Kovacie systémy / Nedefinovaný výrobca";
    const QStringList bezSkla = {"34: 0", "  84: " + undefined, "    89: 0", "      49: 0,6000,0,6000", "    85: 0",
                                 "      50: 7,1", "      50: 7,2", "        88: 0", "          54: 3", "          54: 4",
                                 "  84: 555", "    85: 0", "      50: 8,1", "      50: 8,1", "        88: 0",
                                 "          54: 6"};
    EXPECT_EQ(tree(nova, 400000005), lines(bezSkla));
    EXPECT_EQ(tree(nova, 400000012),
              lines({"34: 0", "  84: " + undefined, "    89: 0", "    85: 0", "      50: 9,1",
                     "        86: →Všeobecné dáta / Zaradenie kovania do výpisu / Uviesť kovanie v zozname doplnkov"}));

    // A second run finds the lists and appends to them.
    bed.record();
    ASSERT_TRUE(bed.run("kovanie-kridiel", {false}));
    const QStringList writes = bed.bkdWrites();
    EXPECT_TRUE(writes.filter(QRegularExpression(",(84|85),")).isEmpty()) << lines(writes);
    EXPECT_EQ(CatalogueDump(bed.file(kNova)).subtree(400000005).filter("50: " + kCardPath + "7,1").size(), 2);
}

TEST(HardwareImport, HandleHeightsGoUnderTheCellOrOncePerSashAndSystem) {
    ImportBed bed;
    bed.change(kPrevody, {"DELETE FROM VYS_KLUCIEK",
                          "INSERT INTO VYS_KLUCIEK (C_ZOZN, C_KRIDLO, C_SYSTEMU, VYS_KLUC) VALUES "
                          "(400000008, 400000005, 100000038, 550), "  // under the cell though sash and system are set
                          "(0, 400000012, 100000038, 1000), (0, 400000012, 100000038, 900), "  // the lower one only
                          "(0, 400000012, 777, 800), "       // a system node written for it
                          "(0, 400000003, 5, 700), "         // no hardware node: skipped
                          "(0, 400000018, 100000038, 0), "   // no height: skipped
                          "(400000014, 0, 0, 0)"});          // no height, so its C_ZOZN is not checked
    ASSERT_TRUE(bed.openNewWithSkeleton());
    standIns(bed, "VYS_KLUCIEK", {}, {}, {{"C_SYSTEMU", {777}}});
    ASSERT_TRUE(bed.run("vysky-kluciek", {false}));
    EXPECT_EQ(bed.ui.log.value(1).toStdString(), "question: Mám konvertovať čísla rastrov pomocou tabuľky SYS_KOV1 ?");
    EXPECT_EQ(bed.bkdSent().value(0).toStdString(),
              "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX, 2 AS ID "
              "from TYP_PARAM union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_002 ORDER BY ID");
    EXPECT_EQ(bed.prevodySent().filter("from VYS_KLUCIEK a ORDER BY C_ZOZN").value(0).toStdString(),
              "select C_SYSTEMU,C_KRIDLO,VYS_KLUC, C_ZOZN  from VYS_KLUCIEK a ORDER BY C_ZOZN, C_KRIDLO, C_SYSTEMU, "
              "VYS_KLUC");
    EXPECT_EQ(bed.importy->outcome().skipped, 4);
    const CatalogueDump nova(bed.file(kNova));
    const QString undefined = "→Všeobecné dáta / Kovacie systémy / Nedefinovaný výrobca";
    EXPECT_EQ(tree(nova, 400000005), lines({"34: 0", "  84: " + undefined, "    89: 0", "      49: 0,6000,0,6000",
                                            "        90: 550"}));
    EXPECT_EQ(tree(nova, 400000012), lines({"34: 0", "  84: " + undefined, "    89: 0", "    90: 900", "  84: 777",
                                            "    90: 800"}));
    EXPECT_EQ(tree(nova, 400000018), lines({"34: 0", "  84: " + undefined, "    89: 0"}));
}

TEST(HardwareImport, AHandleHeightUnderSomethingThatIsNoCellRefusesTheRun) {
    const struct {
        const char* what;
        QString zozn;
        bool convert;
        QString refusal;  // empty: the run succeeds
    } cases[] = {
        // VYS_KLUCIEK has no key: the row is named by all its columns.
        {"a raster node", "400000014", false,
         "Tabuľka VYS_KLUCIEK, riadok C_KRIDLO=0, C_SYSTEMU=0, C_ZOZN=400000014, VYS_KLUC=600: C_ZOZN = 400000014 nemá "
         "v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo importované."},
        {"no node", "400009999", false, "riadok C_KRIDLO=0, C_SYSTEMU=0, C_ZOZN=400009999, VYS_KLUC=600: C_ZOZN = "
                                         "400009999 nemá"},
        {"a raster row converted to a cell", "3", true, {}},
        // Converted to nothing, the row reads 0 and takes the branch of sash and system, which
        // finds no hardware node 0: skipped, the other row is written.
        {"a raster row without a write-back", "4", true, {}},
        {"a raster row that is no raster row", "5", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBed bed;
        bed.change(kPrevody, {"DELETE FROM VYS_KLUCIEK", "DELETE FROM SYS_KOV1",
                              "INSERT INTO SYS_KOV1 (C_ZOZN, C_KRIDLO, C_SYSTEMU, ID_PARAMETER) VALUES (3, 0, 0, "
                              "400000008), (4, 0, 0, NULL)",
                              "INSERT INTO VYS_KLUCIEK (C_ZOZN, C_KRIDLO, C_SYSTEMU, VYS_KLUC) VALUES (0, 400000012, "
                              "100000038, 900), (" + c.zozn + ", 0, 0, 600)"});
        ASSERT_TRUE(bed.openNewWithSkeleton());
        const QStringList before = bed.both();
        const bool ok = bed.run("vysky-kluciek", {c.convert});
        EXPECT_EQ(ok, c.refusal.isEmpty());
        if (ok) {
            if (c.zozn == "3") {
                EXPECT_EQ(CatalogueDump(bed.file(kNova)).subtree(kSkeletonCell).value(1).toStdString(), "  90: 600");
            } else {
                EXPECT_EQ(bed.importy->outcome().skipped, 1);
            }
            continue;
        }
        EXPECT_TRUE(bed.importy->outcome().message.contains(c.refusal)) << bed.importy->outcome().message.toStdString();
        EXPECT_EQ(bed.both(), before);
    }
}
