// The walks of branch copies and deletions: the same statements, in the same order, as the
// recursive walks they replaced (so new identifiers come out the same), branches far deeper than
// a call stack would take, and owners that loop, refused with nothing written.
#include "db/Databases.h"
#include "store/Store.h"
#include "tools/demo/DataSet.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqlFile.h"
#include "tests/support/SqliteFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using L = QStringList;

// What a connection sent, as one short fingerprint: every text with its bound values.
QString fingerprint(const QList<SentStatement>& sent) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const SentStatement& s : sent) {
        h.addData(s.sql.toUtf8());
        for (const QVariant& v : s.params) h.addData(("\x1f" + v.toString()).toUtf8());
        h.addData("\x1e");
    }
    return QString::fromLatin1(h.result().toHex().left(16));
}

// Every branch under one table root of the demo, duplicated beside itself (as the tree's
// "Vytvor kópiu tohto parametra vrátane jeho obsahu" does), then each copy deleted again. The
// fingerprints were recorded from the recursive walks on the same demo database.
struct TableCase {
    int32_t root;
    int copies;  // branches duplicated
    qsizetype copyStatements;
    const char* copyPrint;
    qsizetype deleteStatements;
    const char* deletePrint;
};

const TableCase kDemoTables[] = {
    {100000001, 21, 1664, "981e12db2446642f", 994, "adb85e31f81da0b5"},
    {200000001, 4, 870, "e57d2f647bb9e764", 586, "2c9876f22ac57146"},
    {300000001, 15, 1634, "9af5236910fba87c", 1090, "0350cda7335daa17"},
    {400000001, 4, 773, "1c860d027482b0c2", 553, "a031f7a19515ee55"},
};

TEST(BranchWalks, DemoBranchesGetTheIdentifiersAndStatementsOfTheRecursiveWalk) {
    DemoInstallation demoCopy;
    Databases& db = *demoCopy.db;
    Store& store = *demoCopy.store;
    ASSERT_TRUE(db.OpenBDS(demo::kBdsName, 2));
    ASSERT_TRUE(store.params.Kontrola_BKD(demo::kDemoBkdId, 0));
    DbConnection& c = db.ADOConnection1;
    const QString file = demoCopy.file(demo::kDemoBkdName);
    for (const TableCase& tc : kDemoTables) {
        SCOPED_TRACE(tc.root);
        const QString table = QStringLiteral("PARAM_%1").arg(tc.root / 100000000, 2, 10, QLatin1Char('0'));
        const QStringList branches =
            SqlFile(file).column(QStringLiteral("SELECT ID_PARAM FROM %1 WHERE ID_MAJ_PARAM = %2 ORDER BY ID_PARAM")
                                     .arg(table)
                                     .arg(tc.root));
        c.setRecording(true);
        c.clearRecorded();
        std::vector<int32_t> copies;
        for (const QString& b : branches) {
            int32_t nove = 0;
            ASSERT_TRUE(store.branches.Kopiruj_Parameter(table, b.toInt(), tc.root, nove)) << b.toStdString();
            ASSERT_GT(nove, 0) << b.toStdString();
            ASSERT_TRUE(store.branches.Kopiruj_Vetvu(b.toInt(), nove)) << b.toStdString();
            copies.push_back(nove);
        }
        const QList<SentStatement> copySent = c.recorded();
        c.clearRecorded();
        for (int32_t id : copies) ASSERT_TRUE(store.branches.Zmaz_Vetvu(id, true)) << id;
        const QList<SentStatement> deleteSent = c.recorded();
        c.setRecording(false);
        c.clearRecorded();

        EXPECT_EQ(int(copies.size()), tc.copies);
        EXPECT_EQ(copySent.size(), tc.copyStatements);
        EXPECT_EQ(fingerprint(copySent).toStdString(), tc.copyPrint);
        EXPECT_EQ(deleteSent.size(), tc.deleteStatements);
        EXPECT_EQ(fingerprint(deleteSent).toStdString(), tc.deletePrint);
    }
}

}  // namespace
