// The price-raster imports (area accessories and positions) on copies of the demo databases:
// cells per raster by height, then width, the counters across tables, cells reused by their
// bounds with their prices, and rasters that name nothing refusing the run.
#include "session/FunctionTable.h"
#include "tools/demo/DemoData.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// kNova is the target opened new with a skeleton, kDemo a target whose prices are in place,
// kPrevody the source both imports read. The bed takes these names to pick a database.
const QString kNova = demo::kNewBkdName;
const QString kDemo = demo::kDemoBkdName;
const QString kPrevody = demo::kPrevodyName;

// Raster nodes of the skeleton: that of "Bez skla a líšt" holds one cell (0..6000 both ways),
// that of "Pevné zasklenie v ráme" none. A third raster is added in PARAM_02.
constexpr int kWithCell = 400000007, kEmpty = 400000014, kInParam02 = 200000100;
// The values are the node, its parent, its type and its value, so the dump shows 89: 0. The two
// rasters of the skeleton belong to PARAM_04, so a run over all three has to change tables.
const QString kAddRaster = QStringLiteral("INSERT INTO PARAM_02 VALUES (200000100, 200000005, 89, 0)");

// Each entry of values is a whole bracketed tuple in the column order below: (400000014, 500,
// 1000, 0, 500, 0, 0) is a cell 500 to 1000 wide and 0 to 500 high without prices. An empty list
// would leave VALUES with nothing after it.
QString rows(const QString& table, const QStringList& values) {
    return "INSERT INTO " + table + " (ID_RASTER, MIN_SIRKA, MAX_SIRKA, MIN_VYSKA, MAX_VYSKA, JEDNCENA, MINCENA) VALUES " +
           values.join(", ");
}

}  // namespace

TEST(PriceRasterImport, CellsGoPerRasterByHeightThenWidthAndReuseTheBoundsAlreadyThere) {
    const struct {
        const char* kind;
        QString table, progress;
    } imports[] = {
        {"rastre-pozicii", "CEN_POZ_RASTER", "Prebieha import cenových rastrov pozícií"},
        {"ceny-plosnych-doplnkov", "DOP_PLOS_RASTER", "Prebieha import cien plošných doplnkov"},
    };
    QStringList layouts;
    for (const auto& imp : imports) {
        SCOPED_TRACE(imp.kind);
        ImportBed bed;
        // The rows are entered out of order, so the layout checked below has to come from the
        // sorting: heights 0..500 precede 500..1000, and within the first height the widths start
        // at 0, 0.1234 and 500.
        bed.change(kPrevody,
                   {"DELETE FROM " + imp.table,
                    rows(imp.table, {"(400000014, 0, 500, 500, 1000, 0, 0)",      // second height range
                                     "(400000014, 500, 1000, 0, 500, 0, 0)",      // second width, first height
                                     "(400000014, 0, 500, 0, 500, 25, 15)",       // the first cell
                                     "(200000100, 0, 100, 0, 100, 5, 5)",         // another table
                                     "(400000007, 0, 6000, 0, 6000, 12.349, 0)",  // the skeleton's cell
                                     "(400000014, 0.1234, 500, 0, 500, 1, 0)",    // bounds as cut to 4 decimals...
                                     "(400000014, 0.12345, 500, 0, 500, 2, 0)"})});  // ...name the same cell
        ASSERT_TRUE(bed.openNewWithSkeleton());
        bed.change(kNova, {kAddRaster});
        // Read after the raster was added, since 200000100 counts towards the highest identifier,
        // and before the run, which numbers its cells from here.
        const int p2 = bed.value(kNova, "SELECT max(ID_PARAM) FROM PARAM_02").toInt();
        ASSERT_TRUE(bed.run(imp.kind));
        EXPECT_EQ(bed.ui.log.first(), "progress: Importy | " + imp.progress);
        EXPECT_TRUE(bed.ui.messages.isEmpty());

        const QStringList sent = bed.bkdSent();
        EXPECT_EQ(sent.value(0), "select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) "
                                 "as MAX, 2 AS ID from TYP_PARAM union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_004 "
                                 "union select MAX(ID_HODN) as MAX, 4 AS ID from HODN_031 ORDER BY ID");
        // The prices close the sort order, so rows of equal bounds arrive from the lowest unit
        // price to the highest, and the last one written wins.
        EXPECT_EQ(bed.prevodySent().value(0), "select * from " + imp.table +
                                                  " ORDER BY ID_RASTER, MIN_VYSKA, MAX_VYSKA, MIN_SIRKA, MAX_SIRKA, JEDNCENA, MINCENA ");
        // The source is sorted by ID_RASTER: 200000100 comes first, then 400000007 and 400000014.
        // Two readings for three rasters show that the second raster of PARAM_04 goes on with the
        // counter already held.
        EXPECT_EQ(sent.filter("select MAX(ID_PARAM) AS MAX from").join('\n'),
                  "select MAX(ID_PARAM) AS MAX from PARAM_02\nselect MAX(ID_PARAM) AS MAX from PARAM_04")
            << "the counter is read again when the table changes";

        const CatalogueDump nova(bed.file(kNova));
        EXPECT_EQ(nova.subtree(kInParam02).join('\n').toStdString(),
                  QStringList({"89: 0", "  49: 0,100,0,100", "    37: 5", "    136: 5"}).join('\n').toStdString());
        EXPECT_EQ(nova.subtree(kInParam02 + 0).size(), 4);
        EXPECT_EQ(bed.value(kNova, "SELECT min(ID_PARAM) FROM PARAM_02 WHERE ID_MAJ_PARAM = 200000100").toInt(), p2 + 1)
            << "the first cell of its table takes that table's next identifier";
        // 12.349 is cut to 12.34, where rounding would give 12.35. The bounds match the cell of
        // the skeleton, so no second 49 appears, and the minimum price of 0 leaves out node 136.
        EXPECT_EQ(nova.subtree(kWithCell).join('\n').toStdString(),
                  QStringList({"89: 0", "  49: 0,6000,0,6000", "    37: 12.34"}).join('\n').toStdString())
            << "the skeleton's cell gets its price";
        const QStringList empty = nova.subtree(kEmpty);
        // The minimum widths 0.1234 and 0.12345 are both cut to 0.1234 and meet in one cell. Their
        // rows are read in that order, so the price 2 replaces the 1.
        EXPECT_EQ(empty.join('\n').toStdString(),
                  QStringList({"89: 0", "  49: 0,500,0,500", "    37: 25", "    136: 15", "  49: 0.1234,500,0,500",
                               "    37: 2", "  49: 500,1000,0,500", "  49: 0,500,500,1000"})
                      .join('\n')
                      .toStdString())
            << "by height, then width; a price of 0 writes none";
        layouts << empty.join('|');
    }
    EXPECT_EQ(layouts.value(0), layouts.value(1)) << "both imports write the same layout";
}

TEST(PriceRasterImport, ASecondRunUpdatesThePricesInsteadOfAddingCells) {
    ImportBed bed;
    ASSERT_TRUE(bed.open(kDemo));
    const QStringList before = CatalogueDump(bed.file(kDemo)).subtree(demo::node::kPlosneDoplnky);
    // Without cells in the demo the comparisons that follow would also hold for an import that
    // does nothing.
    ASSERT_GT(before.filter(QRegularExpression("^ *49: ")).size(), 5);
    // The demo's prices are in place: importing them again writes nothing.
    ASSERT_TRUE(bed.run("ceny-plosnych-doplnkov"));
    ASSERT_TRUE(bed.run("rastre-pozicii"));
    EXPECT_TRUE(bed.bkdWrites().isEmpty()) << bed.bkdWrites().join('\n').toStdString();
    EXPECT_EQ(CatalogueDump(bed.file(kDemo)).subtree(demo::node::kPlosneDoplnky), before);

    // New prices above 0 replace the old ones; a price of 0 keeps what is there.
    bed.change(kPrevody, {"UPDATE DOP_PLOS_RASTER SET JEDNCENA = JEDNCENA + 1, MINCENA = 0 WHERE JEDNCENA > 0"});
    bed.record();
    ASSERT_TRUE(bed.run("ceny-plosnych-doplnkov"));
    const QStringList writes = bed.bkdWrites();
    EXPECT_FALSE(writes.isEmpty());
    // An INSERT or DELETE here would mean that a cell or a price was added again or removed.
    for (const QString& w : writes) EXPECT_TRUE(w.startsWith("UPDATE HODN_004 SET HODN=")) << w.toStdString();
    const QStringList after = CatalogueDump(bed.file(kDemo)).subtree(demo::node::kPlosneDoplnky);
    ASSERT_EQ(after.size(), before.size());
    int raised = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++raised;
        EXPECT_TRUE(after[i].trimmed().startsWith("37: ")) << after[i].toStdString();
        EXPECT_EQ(after[i].section(": ", 1).toDouble(), before[i].section(": ", 1).toDouble() + 1);
    }
    // Each write has changed one price line, and none was sent for a value that stayed the same.
    EXPECT_EQ(raised, writes.size());
}

TEST(PriceRasterImport, ARasterThatNamesNothingRefusesTheRun) {
    // 400000006 appears with both kinds: the position import takes it, while the area-accessory
    // import refuses it because it asks for the type of the node as well.
    const struct {
        const char* what;
        const char* kind;
        QString table, raster;
        QString refusal;  // empty: the run succeeds
    } cases[] = {
        {"position raster that does not exist", "rastre-pozicii", "CEN_POZ_RASTER", "400009999",
         "Tabuľka CEN_POZ_RASTER, riadok 2: ID_RASTER = 400009999 nemá v databáze BKD_NOVA zodpovedajúci parameter. "
         "Nič nebolo importované."},
        {"position raster 0", "rastre-pozicii", "CEN_POZ_RASTER", "0",
         "Tabuľka CEN_POZ_RASTER, riadok 1: ID_RASTER = 0 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
        {"position raster in no table", "rastre-pozicii", "CEN_POZ_RASTER", "-5", "ID_RASTER = -5 nemá"},
        {"position raster: any node of its table", "rastre-pozicii", "CEN_POZ_RASTER", "400000006", {}},
        {"area-accessory raster that is a system node", "ceny-plosnych-doplnkov", "DOP_PLOS_RASTER", "400000006",
         "Tabuľka DOP_PLOS_RASTER, riadok 1: ID_RASTER = 400000006 je uzol typu 84 „Kovací systém“, nie raster plošného "
         "doplnku"},
        {"area-accessory raster node", "ceny-plosnych-doplnkov", "DOP_PLOS_RASTER", "400000014", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBed bed;
        // Row numbers in the refusals follow the sort by ID_RASTER. Beside 400009999 the good
        // raster 400000007 is row 1 and the bad one row 2; the rasters 0, -5 and 400000006 sort
        // before it and are row 1 themselves.
        bed.change(kPrevody, {"DELETE FROM " + c.table,
                              rows(c.table, {"(400000007, 0, 10, 0, 10, 1, 1)", "(" + c.raster + ", 0, 10, 0, 10, 1, 1)"})});
        ASSERT_TRUE(bed.openNewWithSkeleton());
        // Taken once the source rows and the skeleton are in place, so that a refused run can be
        // held against it: the good row beside the bad one must not leave anything behind.
        const QStringList before = bed.both();
        const bool ok = bed.run(c.kind);
        EXPECT_EQ(ok, c.refusal.isEmpty());
        if (ok) continue;
        EXPECT_TRUE(bed.importy->outcome().message.contains(c.refusal)) << bed.importy->outcome().message.toStdString();
        EXPECT_EQ(bed.both(), before);
        EXPECT_TRUE(bed.bkdWrites().isEmpty());
    }
}

TEST(PriceRasterImport, AnEmptySourceSucceedsAndWritesNothing) {
    ImportBed bed;
    bed.change(kPrevody, {"DELETE FROM CEN_POZ_RASTER"});
    ASSERT_TRUE(bed.openNewWithSkeleton());
    EXPECT_TRUE(bed.run("rastre-pozicii"));
    EXPECT_TRUE(bed.bkdWrites().isEmpty());
    // With no rows there is nothing to merge either, and the message is the plain success sentence
    // without a count.
    EXPECT_EQ(functiontable::told(bed.importy->outcome(), "Cenové rastre pozícií importované.", "x").text(),
              "Cenové rastre pozícií importované.");
}

TEST(PriceRasterImport, RowsOfEqualBoundsMergeIntoOneCellAlikeInAnyOrderAndAreCounted) {
    // The prices break the tie: the highest unit price wins, with the minimum price of the last
    // row that has one, whatever order the rows were entered in.
    const QStringList orders[] = {
        {"(400000014, 0, 500, 0, 500, 30, 0)", "(400000014, 0, 500, 0, 500, 20, 9)", "(400000014, 0, 500, 0, 500, 25, 0)"},
        {"(400000014, 0, 500, 0, 500, 20, 9)", "(400000014, 0, 500, 0, 500, 25, 0)", "(400000014, 0, 500, 0, 500, 30, 0)"},
    };
    for (const QStringList& order : orders) {
        SCOPED_TRACE(order.first().toStdString());
        ImportBed bed;
        bed.change(kPrevody, {"DELETE FROM CEN_POZ_RASTER", rows("CEN_POZ_RASTER", order)});
        ASSERT_TRUE(bed.openNewWithSkeleton());
        ASSERT_TRUE(bed.run("rastre-pozicii"));
        // Sorted by unit price the rows are 20 with 9, 25 with 0 and 30 with 0. The unit price
        // climbs to 30, while the 9 stays because a price of 0 does not overwrite.
        EXPECT_EQ(CatalogueDump(bed.file(kNova)).subtree(kEmpty).join('|').toStdString(),
                  "89: 0|  49: 0,500,0,500|    37: 30|    136: 9");
        // Three rows share one cell: the first makes it and the other two count as merged.
        EXPECT_EQ(bed.importy->outcome().merged, 2);
        EXPECT_EQ(functiontable::told(bed.importy->outcome(), "Cenové rastre importované.", "x").text(),
                  "Cenové rastre importované. Zlúčené riadky: 2.");
    }
}
