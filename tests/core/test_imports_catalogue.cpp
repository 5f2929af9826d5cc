// The profile catalogue and accessory imports on a new database built as the walk-through of a
// new database builds it (the whole flow and its catalogue are compared in the new-database flow
// test): a write that fails half-way through one of them leaves both databases as they were.
#include "session/FunctionTable.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ImportBed.h"
#include "tools/demo/NewDatabaseFlow.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(CatalogueImports, AWriteThatFailsHalfWayLeavesBothDatabasesAsTheyWere) {
    ImportBed bed(DemoFolder::freshPrevody());
    ASSERT_TRUE(bed.openNewWithSkeleton());
    ASSERT_TRUE(newdb::enterByHand(*bed.db, *bed.store));
    for (const char* kind : {"sklad", "farby", "vystuze", "zasklievacie-tabulky", "popis-profilov"})
        ASSERT_TRUE(bed.run(kind, QList<bool>(3, true))) << kind << bed.importy->outcome().message.toStdString();
    const struct {
        const char* what;
        const char* kind;
        int failingType;  // the second node of this type written by the run fails
        const char* table;
    } cases[] = {
        {"descriptions, after the first write-back", "popis-profilov", 77, "PARAM_03"},
        {"profile accessories, at the second group inserted directly", "doplnky-profilov", 119, "PARAM_03"},
        {"area accessories, after the first write-back", "plosne-doplnky", 89, "PARAM_02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString existing = bed.value(
            demo::kNewBkdName,
            QStringLiteral("SELECT count(*) FROM %1 WHERE ID_TYP_PARAM = %2").arg(c.table).arg(c.failingType));
        bed.change(demo::kNewBkdName,
                   {QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON %1 WHEN NEW.ID_TYP_PARAM = %2 AND (SELECT "
                                   "count(*) FROM %1 WHERE ID_TYP_PARAM = %2) > %3 BEGIN SELECT RAISE(ABORT, 'disk "
                                   "full'); END")
                        .arg(c.table)
                        .arg(c.failingType)
                        .arg(existing)});
        const QStringList before = bed.both();
        EXPECT_FALSE(bed.run(c.kind, QList<bool>(3, true)));
        EXPECT_EQ(bed.importy->outcome().message, QString());
        EXPECT_TRUE(bed.both() == before);
        bed.change(demo::kNewBkdName, {QStringLiteral("DROP TRIGGER stop")});
    }
}
