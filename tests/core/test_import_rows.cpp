// Source rows an import cannot take as they stand refuse the run, naming the table, the row (by
// its key, or by all its columns where the table has none) and the column; both databases stay
// as they were.
#include "db/Databases.h"
#include "imports/Importy.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqlFile.h"

#include <gtest/gtest.h>

namespace {

// Runs one import at a time against a new BKD after SQL has altered the PREVODY source, then
// checks the wording of the refusal and compares both databases with a snapshot. The skeleton and,
// in the table-driven test, the colours are written while the source is still sound; the change
// comes next and the snapshot last, so neither shows up as a difference. The expected row name is
// read from PREVODY itself and put into the message templates.
const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;

struct Installation : ImportBed {
    Installation() : ImportBed(DemoFolder::freshPrevody()) {}
};

// n copies of a character as an SQLite expression.
QString repeated(const QString& charExpr, int n) {
    // zeroblob(n) is n zero bytes, hex writes each as 00, and replace swaps every such pair for
    // the expression: n = 3 gives 000000 and so three copies. The expression is pasted in as SQL,
    // so a literal needs its own quotes, while char(128512) is evaluated by SQLite.
    return QStringLiteral("replace(hex(zeroblob(%1)), '00', %2)").arg(n).arg(charExpr);
}

}  // namespace

TEST(ImportRows, RowsThatDoNotFitRefuseTheRunNamingTableRowAndColumn) {
    const QString firstGrid = "(SELECT min(C_MRIEZKY) FROM MRIEZKY)";
    // The same choice as the query for card below, the lowest rowid with POUZITE = 1. Both must
    // pick one row, or %CARD% would name a card that was not changed.
    const QString firstCard = "rowid = (SELECT min(rowid) FROM SKLAD WHERE POUZITE = 1)";
    struct Case {
        const char* what;
        Outcome (Importy::*import)();
        QStringList prevody;  // changes to the fresh PREVODY
        QList<bool> answers;
        bool ok;
        QString message;  // what the refusal contains; %GRID% the first grid's row, %CARD% the first card's key
    };
    // The first two cases sit on either side of the limit. é takes two bytes in UTF-8, so 255 of
    // them are 510 bytes and fit only because the length is not counted in bytes. X'41FF42'
    // contains FF, a byte no UTF-8 text has, and 1e300 exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {"grid name of 255 characters fits HODN_010.HODN1", &Importy::Import_Mriezok,
         {"UPDATE MRIEZKY SET NAZOV = " + repeated("'é'", 255) + " WHERE C_MRIEZKY = " + firstGrid}, {true}, true, {}},
        {"grid name of 256 characters", &Importy::Import_Mriezok,
         {"UPDATE MRIEZKY SET NAZOV = " + repeated("'é'", 256) + " WHERE C_MRIEZKY = " + firstGrid}, {true}, false,
         "Tabuľka MRIEZKY, riadok %GRID%: text pre stĺpec HODN1 tabuľky HODN_010 má 256 znakov, stĺpec ich pojme 255."},
        {"article number of 26 characters outside the BMP: 52 UTF-16 units", &Importy::Import_Skladu,
         {"UPDATE SKLAD SET MATER_C = " + repeated("char(128512)", 26) + " WHERE " + firstCard}, {true}, false,
         "Tabuľka SKLAD, riadok %CARD%: text pre stĺpec MATER_C tabuľky HODN_040 má 52 znakov, stĺpec ich pojme 50."},
        {"card name of 256 characters", &Importy::Import_Skladu,
         {"UPDATE SKLAD SET NAZOV = " + repeated("'x'", 256) + " WHERE " + firstCard}, {true}, false,
         "Tabuľka SKLAD, riadok %CARD%: text pre stĺpec NAZOV tabuľky HODN_040 má 256 znakov, stĺpec ich pojme 255."},
        {"unit of 11 characters", &Importy::Import_Skladu,
         {"UPDATE SKLAD SET M_J = 'kilogramov.' WHERE " + firstCard}, {true}, false,
         "Tabuľka SKLAD, riadok %CARD%: text pre stĺpec M_J tabuľky HODN_040 má 11 znakov, stĺpec ich pojme 10."},
        {"grid name that is not UTF-8", &Importy::Import_Mriezok,
         {"UPDATE MRIEZKY SET NAZOV = CAST(X'41FF42' AS TEXT) WHERE C_MRIEZKY = " + firstGrid}, {true}, false,
         "Tabuľka MRIEZKY, riadok %GRID%: stĺpec NAZOV obsahuje bajty, ktoré nie sú platným textom UTF-8."},
        {"text in a numeric column", &Importy::Import_Mriezok,
         {"UPDATE MRIEZKY SET CENA_BM = 'abc' WHERE C_MRIEZKY = " + firstGrid}, {true}, false,
         "Tabuľka MRIEZKY, riadok %GRID%: stĺpec CENA_BM = abc: 'abc' nie je platné číslo."},
        {"price outside single precision", &Importy::Import_Mriezok,
         {"UPDATE MRIEZKY SET CENA_BM = 1e300 WHERE C_MRIEZKY = " + firstGrid}, {true}, false,
         "Tabuľka MRIEZKY, riadok %GRID%: stĺpec CENA_BM = 1000000"},
        {"supplier outside 16 bits", &Importy::Import_Skladu, {"UPDATE SKLAD SET DODAVATEL = 70000 WHERE " + firstCard},
         {true}, false, "DODAVATEL = 70000 je mimo rozsahu 0 až 65535."},
        {"source table missing", &Importy::Import_Mriezok, {"DROP TABLE MRIEZKY"}, {true}, false,
         "Tabuľka MRIEZKY v databáze PREVODY neexistuje."},
        {"conversion table missing", &Importy::Import_Mriezok, {"DROP TABLE SYS_FARB"}, {true}, false,
         "Tabuľka SYS_FARB v databáze PREVODY neexistuje."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets databases of its own, since a dropped table or an overlong name would
        // otherwise reach the next one.
        Installation in;
        ASSERT_TRUE(in.open(kNova));
        ASSERT_TRUE(in.importy->Kostra_BKD());
        ASSERT_TRUE(in.importy->Import_Farieb());
        SqlFile prevody(in.file(kPrevody));
        // The converting join leaves the grids' key out: the row is named by its number.
        const QString grid = QStringLiteral("1");
        const QString card =
            prevody.column("SELECT 'KARTA = ' || KARTA || ', ARTIKEL = ' || ARTIKEL FROM SKLAD WHERE POUZITE = 1 ORDER BY rowid LIMIT 1")
                .value(0);
        in.change(kPrevody, c.prevody);
        const QStringList before = in.both();
        in.ui = ScriptedInteraction();
        in.ui.answers = c.answers;
        // unique_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
        EXPECT_EQ(bool((in.importy.get()->*c.import)()), c.ok) << in.importy->outcome().message.toStdString();
        // An accepted import has written to the BKD, so the checks below hold for refusals only.
        if (c.ok) continue;
        EXPECT_EQ(in.both(), before);
        const QString message = in.importy->outcome().message;
        // Not an equality: a case may give just the start of the text, as for 1e300, whose long
        // number is cut after 1000000.
        EXPECT_TRUE(message.contains(QString(c.message).replace("%GRID%", grid).replace("%CARD%", card)))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith("Nič nebolo importované.")) << message.toStdString() << " / " << in.importy->outcome().reason.toStdString();
    }
}

TEST(ImportRows, ARowOfATableWithoutAKeyIsNamedByAllItsColumns) {
    Installation in;
    ASSERT_TRUE(in.open(kNova));
    ASSERT_TRUE(in.importy->Kostra_BKD());
    // In SQLite || yields NULL as soon as one operand is NULL; with 0 in every C_ZOZN, that column
    // cannot wipe out the expected text read next.
    in.change(kPrevody, {"UPDATE VYS_KLUCIEK SET C_ZOZN = 0", "UPDATE VYS_KLUCIEK SET VYS_KLUC = 'vysoko' WHERE rowid = (SELECT min(rowid) FROM VYS_KLUCIEK)"});
    const QString row = SqlFile(in.file(kPrevody))
                            .column("SELECT 'C_KRIDLO=' || C_KRIDLO || ', C_SYSTEMU=' || C_SYSTEMU || ', C_ZOZN=' || "
                                    "C_ZOZN FROM VYS_KLUCIEK ORDER BY rowid LIMIT 1")
                            .value(0);
    const QStringList before = in.both();
    in.ui.answers = {false};
    EXPECT_FALSE(in.importy->Import_Vysok_kluciek());
    EXPECT_EQ(in.both(), before);
    const QString message = in.importy->outcome().message;
    EXPECT_TRUE(message.startsWith("Tabuľka VYS_KLUCIEK, riadok ")) << message.toStdString();
    EXPECT_TRUE(message.contains("VYS_KLUC = vysoko: 'vysoko' nie je platné číslo.")) << message.toStdString();
    // Compared column by column, so the order and the separators in the message are left free.
    for (const QString& part : row.split(", ")) EXPECT_TRUE(message.contains(part)) << message.toStdString();
}
