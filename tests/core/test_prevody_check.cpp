// The check of PREVODY on a new BKD whose nodes of step 2 were entered in another order than
// the README's: the identifiers a fresh PREVODY names belong to other nodes. Whether PREVODY
// still holds the fresh ones is read from the kinds the columns must name; the mapping is given
// once, and where only nodes of one kind exchanged their identifiers it is only advised.
#include "imports/HandEnteredNodes.h"
#include "imports/PrevodyCheck.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

std::vector<prevodycheck::Finding> checked(const ImportBed& bed, const QString& bkd = demo::kNewBkdName) {
    const SqlFile prevody(bed.file(demo::kPrevodyName));
    return prevodycheck::check(CatalogueDump(bed.file(bkd)),
                               [&prevody](const QString& sql) { return prevody.rows(sql); });
}

QStringList statements(const std::vector<prevodycheck::Finding>& findings) {
    QStringList out;
    for (const prevodycheck::Finding& f : findings) out << f.statements;
    return out;
}

}  // namespace

TEST(PrevodyCheck, NodesEnteredInAnotherOrderAreMappedOnceOrAdvisedWhereOnlyOneKindExchangedThem) {
    std::vector<int> table(handentered::all().size());
    std::iota(table.begin(), table.end(), 1);
    const auto swapped = [&table](int a, int b) {
        std::vector<int> rows = table;
        std::swap(rows[size_t(a - 1)], rows[size_t(b - 1)]);
        return rows;
    };
    const struct {
        const char* what;
        std::vector<int> rows;
        QStringList mapping;   // the statements of the columns of step 2
        bool advised = false;  // an exchange PREVODY reads right either way
    } cases[] = {
        {"hardware systems first", [&] {
             std::vector<int> rows{3, 4, 1, 2};
             rows.insert(rows.end(), table.begin() + 4, table.end());
             return rows;
         }(),
         {"UPDATE SYS_PRO2 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000091 THEN 100000093 WHEN 100000092 THEN 100000094 END "
          "WHERE C_SYSTEMU IN (100000091, 100000092);",
          "UPDATE SYS_PRO3 SET SYST1 = CASE SYST1 WHEN 100000091 THEN 100000093 WHEN 100000092 THEN 100000094 END WHERE "
          "SYST1 IN (100000091, 100000092);",
          "UPDATE SYS_PRO3 SET SYST2 = CASE SYST2 WHEN 100000091 THEN 100000093 END WHERE SYST2 IN (100000091);",
          "UPDATE SYS_KOV1 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000093 THEN 100000091 WHEN 100000094 THEN 100000092 END "
          "WHERE C_SYSTEMU IN (100000093, 100000094);",
          "UPDATE SYS_KOV2 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000091 THEN 100000093 WHEN 100000092 THEN 100000094 END "
          "WHERE C_SYSTEMU IN (100000091, 100000092);",
          "UPDATE SYS_KOV3 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000093 THEN 100000091 WHEN 100000094 THEN 100000092 END "
          "WHERE C_SYSTEMU IN (100000093, 100000094);",
          "UPDATE SYS_KOV3 SET C_SYS_PR = CASE C_SYS_PR WHEN 100000091 THEN 100000093 WHEN 100000092 THEN 100000094 END "
          "WHERE C_SYS_PR IN (100000091, 100000092);",
          "UPDATE VYS_KLUCIEK SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000093 THEN 100000091 END WHERE C_SYSTEMU IN "
          "(100000093);"}},
        {"the two profile systems exchanged", swapped(1, 2), {}, true},
        {"as the README enters them", table, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBed bed(DemoFolder::freshPrevody());
        ASSERT_TRUE(bed.openNewWithSkeleton());
        ASSERT_TRUE(newdb::enterNodes(*bed.db, *bed.store, nullptr, c.rows));
        const QString before = bed.both().join('\n');
        std::vector<prevodycheck::Finding> findings = checked(bed);
        EXPECT_EQ(bed.both().join('\n'), before) << "the check wrote";
        QStringList mapping = statements(findings);
        mapping.removeIf([](const QString& s) { return s.startsWith("UPDATE CEN_POZ_RASTER"); });
        EXPECT_EQ(mapping.join('\n').toStdString(), c.mapping.join('\n').toStdString());
        QStringList advice;
        for (const prevodycheck::Finding& f : findings)
            if (f.advisory) {
                EXPECT_FALSE(f.missing());
                advice << f.table + '.' + f.column;
                EXPECT_TRUE(f.note.contains("CASE")) << f.note.toStdString();
            }
        EXPECT_EQ(!advice.isEmpty(), c.advised) << advice.join(' ').toStdString();

        // Run once, the mapping is not given again.
        bed.change(demo::kPrevodyName, mapping);
        findings = checked(bed);
        mapping = statements(findings);
        mapping.removeIf([](const QString& s) { return s.startsWith("UPDATE CEN_POZ_RASTER"); });
        EXPECT_TRUE(mapping.isEmpty()) << mapping.join('\n').toStdString();
        for (const prevodycheck::Finding& f : findings)
            EXPECT_FALSE(f.missing() && f.table != "CEN_POZ_RASTER") << f.table.toStdString() << "." << f.column.toStdString();
    }
}

// Only one node of step 2 entered: it is mapped; the columns naming the others say which nodes
// the BKD lacks, as something to fill.
TEST(PrevodyCheck, NodesOfStepTwoTheBkdLacksAreNamed) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(newdb::enterNodes(*bed.db, *bed.store, nullptr, {13}));
    const std::vector<prevodycheck::Finding> findings = checked(bed);
    QStringList mapped;
    bool systems = false;
    for (const prevodycheck::Finding& f : findings) {
        if (f.table == "SKL_VYPL" && f.column == "ID_REZIA") mapped << f.statements;
        if (f.table == "SYS_PRO2" && f.column == "C_SYSTEMU") {
            systems = true;
            EXPECT_TRUE(f.missing());
            EXPECT_TRUE(f.statements.isEmpty());
            EXPECT_TRUE(f.note.contains("100000091, 100000092 nemenujú profilový systém")) << f.note.toStdString();
            EXPECT_TRUE(f.note.contains("100000092: „Profilové systémy / Systém P82 (7 komôr)“")) << f.note.toStdString();
        }
    }
    EXPECT_TRUE(systems);
    EXPECT_EQ(mapped, QStringList{"UPDATE SKL_VYPL SET ID_REZIA = CASE ID_REZIA WHEN 100000103 THEN 100000091 END WHERE "
                                  "ID_REZIA IN (100000103);"});
}

// A write-back made for another BKD (its node is not in this one) gives no statement: the note
// says to run the import on this database; the columns no import wrote for yet wait for it.
TEST(PrevodyCheck, AWriteBackThatNamesNoNodeOfThisBkdIsNoFill) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(newdb::enterByHand(*bed.db, *bed.store));
    bed.change(demo::kPrevodyName, {"UPDATE SYS_FARB SET ID_PARAM = 100999999 WHERE C_FARBY = 1"});
    int seen = 0;
    for (const prevodycheck::Finding& f : checked(bed)) {
        SCOPED_TRACE(f.table.toStdString() + "." + f.column.toStdString());
        if (f.column == "C_FARBY" && (f.table == "SYS_KOV2" || f.table == "SYS_KOV3")) {
            ++seen;
            EXPECT_TRUE(f.statements.isEmpty());
            EXPECT_TRUE(f.missing());
            EXPECT_TRUE(f.note.contains("hodnotám 1 zapísal SYS_FARB.ID_PARAM uzol, ktorý v tejto BKD nie je farba"))
                << f.note.toStdString();
        }
        if (f.table == "DOP_PLOS_RASTER" || f.column == "C_KRIDLO") {
            ++seen;
            EXPECT_FALSE(f.missing());
            EXPECT_TRUE(f.filledBy.startsWith("import „Importuj")) << f.filledBy.toStdString();
        }
    }
    EXPECT_EQ(seen, 6);
}

// After every import, the columns the imports convert as they read them (colours, cards, glazing
// tables, descriptions, reinforcements) convert to nodes of their kind: nothing is left to fill
// or to wait for. A conversion that gives a node of another kind says so.
TEST(PrevodyCheck, ConvertedColumnsCountByWhatTheyConvertTo) {
    ImportBed bed;
    for (const prevodycheck::Finding& f : checked(bed, demo::kDemoBkdName))
        ADD_FAILURE() << f.table.toStdString() << "." << f.column.toStdString() << ": " << f.filledBy.toStdString()
                      << f.note.toStdString();
    bed.change(demo::kPrevodyName, {"UPDATE SYS_FARB SET ID_PARAM = (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE "
                                    "ID_ARTIKEL > 0) WHERE C_FARBY = 1"});
    bool seen = false;
    for (const prevodycheck::Finding& f : checked(bed, demo::kDemoBkdName))
        if (f.table == "MRIEZKY" && f.column == "C_FARBY1") {
            seen = true;
            EXPECT_TRUE(f.missing());
            EXPECT_TRUE(f.note.startsWith("hodnoty 1 sa cez SYS_FARB.ID_PARAM prevedú na uzly, ktoré nie sú farba"))
                << f.note.toStdString();
        }
    EXPECT_TRUE(seen);
}
