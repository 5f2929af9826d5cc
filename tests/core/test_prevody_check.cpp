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

std::vector<prevodycheck::Finding> checked(const ImportBed& bed) {
    const SqlFile prevody(bed.file(demo::kPrevodyName));
    return prevodycheck::check(CatalogueDump(bed.file(demo::kNewBkdName)),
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
