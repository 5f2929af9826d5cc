// The price grid on copies of the demo databases: importing it into the rasters of a parameter
// (cells found again by their bounds, prices updated only when they changed, the refusals) and
// the operations on the grid itself (completing bounds, checking that prices grow).
#include "db/Databases.h"
#include "imports/GridImport.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SqliteFixture.h"

#include <QPoint>
#include <gtest/gtest.h>
#include <memory>

// Exercises the import of a price grid into a raster and the edits made to the grid on its own.
// The fixture supplies fresh database copies and a sample grid; import() empties the statement
// record and runs the import, after which writes() lists what went to the BKD connection and
// cells() reads back what the tables hold. Comparing the two tells an import that found its rows
// again from one that wrote them anew. SetUp() has to come first, because cells() filters by the
// highest parameter number taken there. The tests of the grid's own operations need no database
// and use a bare StringGrid.
inline void PrintTo(const QStringList& l, std::ostream* out) { *out << l.join(QStringLiteral(" | ")).toStdString(); }

namespace {

using namespace gridimport;
const int32_t kRaster = demo::node::kBezSklaRastre;

struct GridImportTest : ::testing::Test {
    DemoInstallation installation{
        DemoInstallation::Options().only({demo::kDemoBkdName, demo::kPrevodyName}).withoutLogin().withPrevody()};
    ModuleSettings& settings = installation.settings;
    ScriptedInteraction& ui = installation.ui;
    // References to the installation's pointers, not copies of them: after a close, renew() puts
    // new objects behind them, and a plain pointer kept here would still hold the old value.
    Databases*& db = installation.db;
    Store*& store = installation.store;
    StringGrid grid;
    int demoMax = 0;  // the demo's own cells are not the import's

    void SetUp() override {
        if (!db) installation.renew();  // a case after TearDown() begins again on fresh copies
        ASSERT_TRUE(db->Open_BKD(demo::kDemoBkdName, 1, true));
        // Recording has to be on before an import runs. Otherwise writes() would stay empty and
        // the checks that nothing was written would pass without proving anything.
        db->ADOConnection1.setRecording(true);
        Napln_Skusobne_Udaje(grid);
        // Taken while the copies are still untouched; cells() shows just the parameters numbered
        // above this value.
        demoMax = installation.sql().scalar(QStringLiteral("SELECT MAX(ID_PARAM) FROM PARAM_04")).toInt();
    }
    void TearDown() override { installation.close(); }

    // Clearing the record first makes writes() speak of this run alone. With minimalne the prices
    // are stored as type 136, without it as type 37; ignoruj leaves out grid cells that have no
    // price.
    bool import(bool minimalne = true, bool ignoruj = true) {
        db->ADOConnection1.clearRecorded();
        return bool(Import_Tab_do_Rastrov(*db, *store, grid, minimalne, ignoruj, kRaster));
    }
    // Statements other than queries sent since the last import began.
    QStringList writes() const {
        QStringList out;
        for (const SentStatement& s : db->ADOConnection1.recorded())
            if (!s.sql.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) out << s.sql;
        return out;
    }
    // The cells of the raster with their prices: "from-to/from-to:type=price".
    QStringList cells() {
        const SqlFile f = installation.sql();
        QStringList out;
        // HODN1 to HODN4 are the column's from and to, then the row's from and to. A cell with two
        // price types gives two lines. The LEFT JOINs keep a cell whose price is missing, which
        // then shows as ":0=0" instead of vanishing from the comparison. The sort order makes the
        // list comparable as a whole.
        for (const auto& r : f.rows(QStringLiteral(
                 "SELECT b.HODN1, b.HODN2, b.HODN3, b.HODN4, c.ID_TYP_PARAM, d.HODN FROM PARAM_04 a "
                 "JOIN HODN_031 b ON b.ID_HODN = a.ID_HODN LEFT JOIN PARAM_04 c ON c.ID_MAJ_PARAM = a.ID_PARAM "
                 "LEFT JOIN HODN_004 d ON d.ID_HODN = c.ID_HODN WHERE a.ID_MAJ_PARAM = %1 AND a.ID_TYP_PARAM = 49 "
                 "AND a.ID_PARAM > %2 ORDER BY b.HODN1, b.HODN3, c.ID_TYP_PARAM")
                                    .arg(kRaster)
                                    .arg(demoMax)))
            out << QStringLiteral("%1-%2/%3-%4:%5=%6")
                       .arg(r[0].toDouble())
                       .arg(r[1].toDouble())
                       .arg(r[2].toDouble())
                       .arg(r[3].toDouble())
                       .arg(r[4].toInt())
                       .arg(r[5].toDouble());
        return out;
    }
};

TEST_F(GridImportTest, SampleDataBecomesCellsWithPrices) {
    struct Case {
        bool minimalne, ignoruj;
        QStringList cells;
    };
    // The sample has column bounds 600 and 700, row bounds 100 and 200, and the one price 22 in
    // the last cell. A bound is the upper end of its cell and the one before it the lower end,
    // with 0 before the first: column 2 and row 2 give 600-700/100-200. Without ignoruj the three
    // empty cells are stored too, at price 0.
    const Case cases[] = {
        {true, true, {"600-700/100-200:136=22"}},
        {false, true, {"600-700/100-200:37=22"}},
        {true, false,
         {"0-600/0-100:136=0", "0-600/100-200:136=0", "600-700/0-100:136=0", "600-700/100-200:136=22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(' ').toStdString());
        // The framework has already called SetUp() once, so closing comes first: that leaves db
        // null and makes SetUp() renew the copies. Without it the cells of one case would be
        // counted in the next.
        TearDown();
        SetUp();
        EXPECT_TRUE(import(c.minimalne, c.ignoruj));
        EXPECT_EQ(cells(), c.cells);
        EXPECT_FALSE(ui.progressVisible);
    }
}

TEST_F(GridImportTest, SecondImportFindsItsCellsAndUpdatesOnlyChangedPrices) {
    ASSERT_TRUE(import(true, false));
    const QStringList first = cells();
    ASSERT_TRUE(import(true, false));
    // The cells were matched by their bounds and the prices were equal, so not even an UPDATE with
    // the same value may be sent.
    EXPECT_EQ(writes(), QStringList());
    EXPECT_EQ(cells(), first);

    grid.setCell(1, 1, QStringLiteral("12.75"));  // cut to one decimal: 12.7
    ASSERT_TRUE(import(true, false));
    // The cell held 0 and now holds 12.7; the other three prices are unchanged and must cause no
    // statement.
    ASSERT_EQ(writes().size(), 1);
    EXPECT_TRUE(writes()[0].startsWith(QStringLiteral("UPDATE HODN_004 SET HODN=12.7 WHERE ID_HODN=")))
        << writes()[0].toStdString();
    EXPECT_EQ(cells()[0], QStringLiteral("0-600/0-100:136=12.7"));

    // Unit prices are other rows: the cells stay, the two filled ones get a second price.
    ASSERT_TRUE(import(false, true));
    // Four cells of type 136 from before plus two of type 37. The two empty grid cells are ignored
    // this time, yet their stored prices of 0 stay: an import does not delete what the grid leaves
    // out.
    EXPECT_EQ(cells(), (QStringList{"0-600/0-100:37=12.7", "0-600/0-100:136=12.7", "0-600/100-200:136=0",
                                    "600-700/0-100:136=0", "600-700/100-200:37=22", "600-700/100-200:136=22"}));
}

TEST_F(GridImportTest, LargestGridReadsTheRasterOnceAndASecondImportWritesNothing) {
    grid.resize(StringGrid::kMax - 1, StringGrid::kMax - 1);
    for (int i = 1; i < grid.columnCount(); ++i) grid.setCell(i, 0, QString::number(i * 100));
    for (int r = 1; r < grid.rowCount(); ++r) grid.setCell(0, r, QString::number(r * 100));
    // The smallest price is 1 + 1 = 2, so no cell is empty and ignoruj, on by default in import(),
    // leaves none out.
    for (int c = 1; c < grid.columnCount(); ++c)
        for (int r = 1; r < grid.rowCount(); ++r) grid.setCell(c, r, QString::number(c + r));
    const int body = (grid.columnCount() - 1) * (grid.rowCount() - 1);
    ASSERT_TRUE(import());
    EXPECT_EQ(cells().size(), body);
    EXPECT_EQ(writes().size(), 4 * body) << "a cell and its price, two inserts each";
    // Counts the queries in the record as it stands when called, and import() clears that record,
    // so a call speaks of the latest run.
    auto reads = [&] {
        int n = 0;
        for (const SentStatement& s : db->ADOConnection1.recorded())
            if (s.sql.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) ++n;
        return n;
    };
    // The limit is a constant that does not depend on body: a lookup for each cell would exceed it
    // by far on this grid.
    EXPECT_LE(reads(), 6) << "no lookup per cell";
    ASSERT_TRUE(import());
    EXPECT_EQ(writes(), QStringList());
    EXPECT_LE(reads(), 6);
    // The price here was 98 + 98 = 196, so a single stored value differs.
    grid.setCell(98, 98, QStringLiteral("1000"));
    ASSERT_TRUE(import());
    EXPECT_EQ(writes().size(), 1);
}

TEST_F(GridImportTest, SmallestGridHoldsOneCell) {
    grid.resize(2, 2);
    // The resize dropped the sample's 22 along with column 2 and row 2. With ignoruj on, the
    // remaining empty cell would give nothing to import, so it gets a price.
    grid.setCell(1, 1, QStringLiteral("5"));
    ASSERT_TRUE(import());
    EXPECT_EQ(cells(), QStringList{"0-600/0-100:136=5"});
}

TEST_F(GridImportTest, ImportFailsWithoutWritingWhenItCannotStart) {
    struct Case {
        const char* what;
        // Gets the fixture as an argument so that the table can hold lambdas without captures;
        // what it changes is put back at the end of the loop.
        std::function<void(GridImportTest&)> arrange;
        int32_t raster;
        QString reason;  // what the message says after the button's sentence; empty: not checked
    };
    const Case cases[] = {
        // First: the conversion database is opened once per session.
        {"conversion database missing",
         [](GridImportTest& t) { t.settings.SQLI = fixture::embeddedPrefix(t.installation.path()) + QStringLiteral("NIE"); },
         kRaster, {}},
        {"raster that does not exist", [](GridImportTest&) {}, 400999999,
         QStringLiteral("Parameter 400999999 v otvorenej databáze BKD neexistuje; zadajte adresu existujúceho rastra.")},
        {"address outside every table", [](GridImportTest&) {}, 5,
         QStringLiteral("Parameter 5 v otvorenej databáze BKD neexistuje; zadajte adresu existujúceho rastra.")},
        {"bound that is no number", [](GridImportTest& t) { t.grid.setCell(1, 0, QStringLiteral("abc")); }, kRaster,
         QStringLiteral("Bunka v stĺpci 1 a riadku 0 neobsahuje číslo: „abc“.")},
        {"price that is no number", [](GridImportTest& t) { t.grid.setCell(2, 2, QStringLiteral(" x ")); }, kRaster,
         QStringLiteral("Bunka v stĺpci 2 a riadku 2 neobsahuje číslo: „x“.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringGrid saved = grid;
        c.arrange(*this);
        db->ADOConnection1.clearRecorded();
        // Called directly and not through import(), which fixes the raster and reduces the Outcome
        // to a bool, losing the message and reason checked below.
        const Outcome out = Import_Tab_do_Rastrov(*db, *store, grid, true, true, c.raster);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.message, kImportFailed);
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(out.reason, c.reason);
        }
        EXPECT_EQ(writes(), QStringList());
        EXPECT_FALSE(ui.progressVisible);
        // The cases share one installation, so the grid and the PREVODY setting go back to their
        // good state; otherwise a later case could fail for an earlier one's cause.
        grid = saved;
        settings.SQLI = fixture::embeddedPrefix(installation.path()) + demo::kPrevodyName;
    }
    // Looks at the tables after the whole series, in addition to the statements checked case by
    // case.
    EXPECT_EQ(cells(), QStringList());
}

TEST_F(GridImportTest, ImportButtonAsksForTheAddressAndTellsTheOutcome) {
    struct Case {
        // No value stands for a cancelled prompt, which is answered with the same message as an
        // unusable address.
        std::optional<QString> typed;
        QString message;
    };
    // An address with letters, a blank one and 0 are refused as input. A well-formed number that
    // names no parameter gets as far as the import, whose reason is then shown on a second line.
    // Blanks around a good address do no harm.
    const Case cases[] = {
        {std::nullopt, kBadInput},
        {QStringLiteral("  "), kBadInput},
        {QStringLiteral("12a"), kBadInput},
        {QStringLiteral("0"), kBadInput},
        {QStringLiteral("400999999"),
         kImportFailed + QStringLiteral("\nParameter 400999999 v otvorenej databáze BKD neexistuje; zadajte adresu "
                                        "existujúceho rastra.")},
        {QStringLiteral(" ") + QString::number(kRaster) + QStringLiteral(" "), kImported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        ui.messages.clear();
        ui.prompts.clear();
        ui.values = {c.typed};
        Importuj_Tabulku(*db, *store, grid, true, true);
        ASSERT_EQ(ui.prompts.size(), 1);
        EXPECT_EQ(ui.prompts[0].lines,
                  (QStringList{QString(), QStringLiteral("Zadaj adresu rastra (parametra pod ktorý vložia záznamy)")}));
        EXPECT_EQ(ui.prompts[0].selector, 0);
        EXPECT_EQ(ui.messages, QStringList{c.message});
    }
    // One cell from six presses: just the last case had an address the import could use.
    EXPECT_EQ(cells(), QStringList{"600-700/100-200:136=22"});

    db->CloseBDS_BKD_IMP();
    ui.messages.clear();
    ui.prompts.clear();
    Importuj_Tabulku(*db, *store, grid, true, true);
    // With the BKD closed the button must give up before asking, not after the user has typed an
    // address.
    EXPECT_EQ(ui.prompts.size(), 0);
    EXPECT_EQ(ui.messages, QStringList{kNoBkd});
}

// The bound texts of row 0 (columns) or column 0 (rows) of a six-wide grid.
QStringList header(const StringGrid& g, Header h) {
    QStringList out;
    for (int i = 1; i < 6; ++i) out << (h == Header::Columns ? g.cell(i, 0) : g.cell(0, i));
    return out;
}

TEST(GridHeaders, CompletionContinuesTheStepOfTwoRisingBounds) {
    struct Case {
        QStringList given;
        int count;
        QStringList expected;
    };
    // The step is the last bound minus the one before it: 700 - 600 = 100 gives 800 and 900, and
    // 11 - 10,5 gives 11,5 and 12 with the decimal comma kept. In 100, 600, 700 the step is 100,
    // not 500. The given bounds end at the first empty cell, so an "x" behind it is overwritten.
    // Falling, flat, single or negative bounds leave the header as it was.
    const Case cases[] = {
        {{"600", "700", "", "", ""}, 2, {"600", "700", "800", "900", ""}},
        {{"600", "700", "", "", ""}, 1, {"600", "700", "800", "", ""}},
        {{"600", "700", "", "", ""}, 100, {"600", "700", "800", "900", "1000"}},  // never enlarges
        {{"600", "700", "", "x", ""}, 2, {"600", "700", "800", "900", ""}},       // overwrites what follows
        {{"100", "600", "700", "", ""}, 1, {"100", "600", "700", "800", ""}},     // the last two count
        {{"10,5", "11", "", "", ""}, 2, {"10,5", "11", "11,5", "12", ""}},
        {{"700", "600", "", "", ""}, 2, {"700", "600", "", "", ""}},  // falling
        {{"600", "600", "", "", ""}, 2, {"600", "600", "", "", ""}},  // flat
        {{"600", "", "", "", ""}, 2, {"600", "", "", "", ""}},        // one bound
        {{"-200", "-100", "", "", ""}, 2, {"-200", "-100", "", "", ""}},
    };
    for (const Header h : {Header::Columns, Header::Rows}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.given.join('|').toStdString());
            StringGrid g(6, 6);
            for (int i = 0; i < 5; ++i)
                h == Header::Columns ? g.setCell(i + 1, 0, c.given[i]) : g.setCell(0, i + 1, c.given[i]);
            Dopln_Hlavicku(g, h, c.count);
            EXPECT_EQ(header(g, h), c.expected);
            // The other header must stay untouched; a null QString equals an empty one, so five of
            // them match five empty cells.
            EXPECT_EQ(header(g, h == Header::Columns ? Header::Rows : Header::Columns), QStringList(5, QString()));
        }
    }
}

TEST(GridCells, ResizeKeepsTextsAndClearingKeepsOrDropsTheBounds) {
    StringGrid g;
    Napln_Skusobne_Udaje(g);
    g.resize(3, 2);
    EXPECT_EQ(g.columnCount(), 3);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("700"));
    // Row 2 no longer exists; reading outside the grid gives an empty text.
    EXPECT_EQ(g.cell(0, 2), QString());
    g.resize(5, 5);
    EXPECT_EQ(g.cell(0, 2), QString());  // a removed cell comes back empty
    // Sizes are brought into range, not refused: 1 column becomes 2, since a header needs a cell
    // beside it, and 500 rows become 100.
    g.resize(1, 500);
    EXPECT_EQ(g.columnCount(), 2);
    EXPECT_EQ(g.rowCount(), 100);

    StringGrid s;
    Napln_Skusobne_Udaje(s);
    Premaz_Hodnoty(s);
    // The first call empties the body and keeps the bounds; the second one drops the bounds too.
    EXPECT_EQ(s.cell(2, 2), QString());
    EXPECT_EQ(s.cell(1, 0), QStringLiteral("600"));
    Premaz_Tabulku(s);
    EXPECT_EQ(s.cell(1, 0), QString());
    EXPECT_EQ(s.cell(0, 2), QString());
}

// Records each question with its title.
struct TitledQuestions : ScriptedInteraction {
    QStringList asked;
    bool question(const QString& text, const QString& title) override {
        asked << title + QStringLiteral(": ") + text;
        // The base class still plays the scripted answers, so recording does not change how the
        // check proceeds.
        return ScriptedInteraction::question(text, title);
    }
};

TEST(GridCheck, ReportsEveryPriceNotAboveItsNeighbour) {
    struct Case {
        const char* what;
        QList<QStringList> body;  // rows of the body
        QList<bool> answers;
        bool finished;
        QStringList asked;  // title: text
        QList<QPoint> selected;
    };
    const QString horiz = QStringLiteral("Kontrola hodnôt vodorovne: ");
    const QString vert = QStringLiteral("Kontrola hodnôt zvyslo: ");
    // The check starts by selecting cell 1,1, then goes through the rows and after them the
    // columns. A price must be greater than its left or upper neighbour: 2 after 2 is an error,
    // and so is an empty cell after 3. In the last case the same empty cell is reported by both
    // passes. The question names the row first, while QPoint holds the column first.
    const Case cases[] = {
        {"rising", {{"1", "2"}, {"3", "4"}}, {}, true, {}, {QPoint(1, 1)}},
        {"left neighbour equal, go on",
         {{"2", "2"}, {"3", "4"}},
         {true},
         true,
         {horiz + "Chyba na riadku 1 a stĺpci 2. Mám pokračovať?"},
         {QPoint(1, 1), QPoint(2, 1)}},
        {"upper neighbour above, stop",
         {{"5", "6"}, {"3", "7"}},
         {false},
         false,
         {vert + "Chyba na riadku 2 a stĺpci 1. Mám pokračovať?"},
         {QPoint(1, 1), QPoint(1, 2)}},
        {"empty after positive, both passes",
         {{"1", "2"}, {"3", ""}},
         {true, true},
         true,
         {horiz + "Chyba na riadku 2 a stĺpci 2. Mám pokračovať?", vert + "Chyba na riadku 2 a stĺpci 2. Mám pokračovať?"},
         {QPoint(1, 1), QPoint(2, 2), QPoint(2, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringGrid g(3, 3);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) g.setCell(col + 1, r + 1, c.body[r][col]);
        TitledQuestions ui;
        ui.answers = c.answers;
        QList<QPoint> selected;
        // True means the check ran to its end, not that no error was found: a case with errors
        // answered Yes also finishes. Answering No ends it at once with false.
        EXPECT_EQ(Skontroluj_Hodnoty(g, ui, [&](int col, int r) { selected << QPoint(col, r); }), c.finished);
        EXPECT_EQ(ui.asked, c.asked);
        EXPECT_EQ(selected, c.selected);
    }
}

}  // namespace
