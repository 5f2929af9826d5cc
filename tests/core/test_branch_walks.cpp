// The walks of branch copies and deletions: the same statements, in the same order, as the
// recursive walks they replaced (so new identifiers come out the same), branches far deeper than
// a call stack would take, and owners that loop, refused with nothing written.
#include "db/Databases.h"
#include "base/Outcome.h"
#include "store/Store.h"
#include "tools/demo/DataSet.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/EmptyFolderSession.h"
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

// New BKD files of the project's schema in a folder of their own, with a session on them.
struct SmallBkds : EmptyFolderSession {
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name + ".sqlite"); }
    // A root labelled "Koreň", a group type and a type without a value row.
    void makeBkd(const QString& name, const QStringList& statements) {
        schema::writeSqliteFile(demo::buildEmptyBkd(name), file(name));
        QStringList s = {"INSERT OR REPLACE INTO TYP_PARAM VALUES (4, 'Skupina', 3, 0), (150, 'Nastavenie', 0, 0)",
                         "INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1)", "INSERT INTO HODN_001 VALUES (1, 'Koreň')"};
        SqlFile(file(name)).run(s + statements);
    }
    BranchOperations& b() { return store->branches; }
};

// A chain of 20,000 levels under the root, far deeper than the call stack would take a walk
// that recursed once per level: copied beside itself level by level, then deleted again.
TEST_F(SmallBkds, ABranchOfTwentyThousandLevelsIsCopiedAndDeleted) {
    constexpr int kLevels = 20000;
    makeBkd("BKD1", {QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM k WHERE i < %1)"
                                    " INSERT INTO PARAM_01 SELECT 100000000 + i, 100000000 + i - 1, 150, 0 FROM k")
                         .arg(kLevels + 1)});
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, true));
    const QStringList before = fixture::content(file("BKD1"));
    const int32_t top = 100000002, last = 100000001 + kLevels;
    int32_t nove = 0;
    ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_01", top, 100000001, nove));
    ASSERT_EQ(nove, last + 1);
    ASSERT_TRUE(b().Kopiruj_Vetvu(top, nove));
    // Each level of the copy is the next identifier, under the level above it.
    const SqlFile f(file("BKD1"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT count(*) FROM PARAM_01 WHERE ID_PARAM > %1 AND ID_MAJ_PARAM = ID_PARAM - 1")
                          .arg(nove)),
              QString::number(kLevels - 1));
    EXPECT_EQ(f.value(QStringLiteral("SELECT max(ID_PARAM) FROM PARAM_01")), QString::number(last + kLevels));

    ASSERT_TRUE(b().Zmaz_Vetvu(nove, true));
    EXPECT_EQ(fixture::content(file("BKD1")), before);
    ASSERT_TRUE(b().Zmaz_Vetvu(top, false));
    EXPECT_EQ(f.column("SELECT ID_PARAM FROM PARAM_01 ORDER BY ID_PARAM"), (L{"100000001", "100000002"}));
}

// Owners that loop (a node under its own descendant, or under itself) are broken data that a walk
// by owners would follow without end: the copy and the deletion stop where the loop closes and
// write nothing, in the target and in the source alike.
TEST_F(SmallBkds, OwnersThatLoopAreRefusedWithNothingWritten) {
    const QStringList loops = {
        // 100000010 and 100000011 own each other; 100000012 owns itself; both have a child
        "INSERT INTO PARAM_01 VALUES (100000010, 100000011, 4, 2), (100000011, 100000010, 4, 3),"
        " (100000012, 100000012, 4, 4), (100000013, 100000011, 150, 0), (100000014, 100000012, 150, 0)",
        "INSERT INTO HODN_001 VALUES (2, 'A'), (3, 'B'), (4, 'C')"};
    makeBkd("BKD1", loops);
    makeBkd("BKD2", loops);
    ASSERT_TRUE(db->Open_BKD("BKD1", 1, true));
    ASSERT_TRUE(db->Open_2BKD("BKD2"));
    const QStringList one = fixture::content(file("BKD1")), two = fixture::content(file("BKD2"));
    auto unchanged = [&] {
        EXPECT_EQ(fixture::content(file("BKD1")), one);
        EXPECT_EQ(fixture::content(file("BKD2")), two);
    };
    for (int32_t loop : {100000010, 100000012}) {
        SCOPED_TRACE(loop);
        int32_t nove = 0;
        // The reason names the node where the loop closes: the walk's top, reached again.
        const QString reason = QStringLiteral("vetva obsahuje cyklus vlastníkov (ID %1)").arg(loop);
        for (bool fromSecond : {false, true}) {
            db->ADOQuery12.setConnection(fromSecond ? &db->ADOConnection_1 : &db->ADOConnection1);
            const Outcome copied = b().Kopiruj_Vetvu(loop, 100000001);
            EXPECT_FALSE(copied.ok) << fromSecond;
            EXPECT_EQ(copied.reason, reason);
            unchanged();
        }
        db->ADOQuery12.setConnection(&db->ADOConnection1);
        for (bool itself : {true, false}) {
            const Outcome deleted = b().Zmaz_Vetvu(loop, itself);
            EXPECT_FALSE(deleted.ok) << itself;
            EXPECT_EQ(deleted.reason, reason);
        }
        unchanged();
        // The node alone still copies: only a walk through the loop is refused.
        ASSERT_TRUE(b().Kopiruj_Parameter("PARAM_01", loop, 100000001, nove));
        ASSERT_TRUE(b().Zmaz_Vetvu(nove, true));
        unchanged();
    }
}

}  // namespace
