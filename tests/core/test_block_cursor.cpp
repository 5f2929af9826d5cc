// The block-reading result of the SQL browser on real SQLite files: the values at any row in any
// order, the cache bound, the re-runs, and a half-read result beside the module's own writes.
#include "db/BlockQuery.h"
#include "db/DbError.h"
#include "tests/support/SqliteFixture.h"
#include "tests/support/SqlFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

struct Cursor : ::testing::Test {
    static constexpr int rows = 1000;
    QTemporaryDir dir;
    DbConnection bkd{QStringLiteral("BKD")};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture::makeDatabase(dir.path(), "BKD1", 2,
                              {"CREATE TABLE R (N INTEGER PRIMARY KEY, TXT TEXT)",
                               QString("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                                       "INSERT INTO R SELECT n, CASE WHEN n % 10 = 0 THEN NULL ELSE 'r' || n END FROM c")
                                   .arg(rows)});
        bkd.setConnectionString(fixture::embeddedPrefix(dir.path()) + "BKD1");
        bkd.open("admin", "heslo");
    }
};

TEST_F(Cursor, AnyRowInAnyOrderWithinTheBound) {
    BlockCursor cursor({.blockRows = 7, .maxBlocks = 5, .backBlocks = 2});
    cursor.open(bkd, "SELECT N, TXT FROM R ORDER BY N");
    EXPECT_EQ(cursor.knownRows(), 7);
    EXPECT_EQ(cursor.columnName(1), "TXT");
    while (!cursor.atEnd()) cursor.fetchMore();
    ASSERT_EQ(cursor.knownRows(), rows);
    EXPECT_EQ(cursor.executions(), 1);
    EXPECT_LE(cursor.cachedBlocks(), 5);

    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const int row = int(random() % rows);
        ASSERT_EQ(cursor.value(row, 0).toInt(), row + 1) << row;
        const QVariant txt = cursor.value(row, 1);
        if ((row + 1) % 10 == 0) ASSERT_TRUE(txt.isNull()) << row;
        else ASSERT_EQ(txt.toString(), QString("r%1").arg(row + 1)) << row;
        ASSERT_LE(cursor.cachedBlocks(), 5);
    }
    EXPECT_TRUE(cursor.value(rows, 0).isNull());
    EXPECT_TRUE(cursor.value(0, 2).isNull());
    EXPECT_EQ(bkd.statementCount(), cursor.executions());
}

TEST_F(Cursor, PagingBackwardsRunsAgainOncePerFewBlocks) {
    BlockCursor cursor({.blockRows = 10, .maxBlocks = 8, .backBlocks = 4});
    cursor.open(bkd, "SELECT N FROM R ORDER BY N");
    while (!cursor.atEnd()) cursor.fetchMore();
    for (int row = rows - 1; row >= 0; --row) ASSERT_EQ(cursor.value(row, 0).toInt(), row + 1);
    // 100 blocks walked backwards with 4 read per run: the first run plus 25 re-runs at most
    // (block 99 is still cached from the forward walk).
    EXPECT_LE(cursor.executions(), 1 + 25);
    EXPECT_GE(cursor.executions(), 1 + 24);
}

TEST_F(Cursor, ResultThatShrankUnderARerunGivesNull) {
    BlockCursor cursor({.blockRows = 10, .maxBlocks = 2, .backBlocks = 1});
    cursor.open(bkd, "SELECT N FROM R ORDER BY N");
    for (int i = 0; i < 9; ++i) cursor.fetchMore();
    ASSERT_EQ(cursor.knownRows(), 100);
    DbConnection other;
    other.openLike(bkd);
    QSqlQuery(other.database()).exec("DELETE FROM R WHERE N > 50");
    EXPECT_EQ(cursor.value(95, 0).toInt(), 96);  // still cached
    EXPECT_EQ(cursor.value(0, 0).toInt(), 1);   // a re-run
    EXPECT_TRUE(cursor.value(85, 0).isNull());  // read again: no longer there
    EXPECT_EQ(cursor.value(49, 0).toInt(), 50);
}

TEST_F(Cursor, FailingStatementThrowsAndLeavesNothingOpen) {
    BlockCursor cursor;
    EXPECT_THROW(cursor.open(bkd, "SELECT * FROM NEEXISTUJE"), DbError);
    EXPECT_FALSE(cursor.active());
    EXPECT_EQ(cursor.knownRows(), 0);
    DbConnection closed;
    EXPECT_THROW(cursor.open(closed, "SELECT 1"), DbError);
}

TEST_F(Cursor, HalfReadResultDoesNotHoldUpTheBoundConnection) {
    BlockQuery query({.blockRows = 16, .maxBlocks = 4, .backBlocks = 2});
    query.setConnection(&bkd);
    query.setSql("SELECT N, TXT FROM R");
    query.open();
    ASSERT_TRUE(query.readingConnection().sameTargetAs(bkd));
    ASSERT_FALSE(query.cursor().atEnd());
    // The module's writes go on while the grid holds its result open...
    DbQuery write(&bkd);
    write.setSql("UPDATE R SET TXT = 'nové' WHERE N = 1");
    ASSERT_NO_THROW(write.execSql());
    // ... and a statement without rows of the browser runs on the bound connection.
    query.setSql("DELETE FROM R WHERE N > 900");
    const qint64 before = bkd.statementCount();
    query.execSql();
    EXPECT_EQ(bkd.statementCount(), before + 1);
    EXPECT_FALSE(query.active());
    EXPECT_FALSE(query.readingConnection().connected());
    EXPECT_EQ(SqlFile(dir.filePath("BKD1.sqlite")).column("SELECT count(*) FROM R"), QStringList{"900"});

    bkd.close();
    query.setSql("SELECT 1");
    EXPECT_THROW(query.open(), DbError);
}

}  // namespace
