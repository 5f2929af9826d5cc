// Operation scopes on the embedded engine: what the outermost scope commits, what a scope left
// without commit takes back, how inner scopes join and doom the outer one, and a second writer
// kept out while a scope holds the database.
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "db/OperationScope.h"
#include "tests/support/SqliteFixture.h"
#include "tests/support/SqlFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Scopes : ::testing::Test {
    QTemporaryDir dir;
    DbConnection c;
    DbQuery q{&c};

    void SetUp() override {
        fixture::makeDatabase(dir.path(), QStringLiteral("T"), 1, {QStringLiteral("CREATE TABLE T (A INTEGER)")});
        c.setConnectionString(fixture::embeddedPrefix(dir.path()) + QStringLiteral("T"));
        c.open({}, {});
    }
    void insert(int a) {
        q.setSql(QStringLiteral("INSERT INTO T VALUES (?)"));
        q.setParams({a});
        q.execSql();
    }
    QStringList rows() const {
        return SqlFile(dir.filePath(QStringLiteral("T.sqlite"))).column(QStringLiteral("SELECT A FROM T ORDER BY A"));
    }
};

TEST_F(Scopes, OutermostCommitsAndAnUncommittedScopeTakesEverythingBack) {
    {
        OperationScope s(c);
        EXPECT_TRUE(s.outermost());
        EXPECT_TRUE(OperationScope::active());
        insert(1);
        EXPECT_TRUE(rows().isEmpty()) << "nothing is visible before the commit";
        EXPECT_TRUE(s.commit());
    }
    EXPECT_FALSE(OperationScope::active());
    {
        OperationScope s(c);
        insert(2);
    }
    {
        OperationScope s(c);
        insert(3);
        try {
            throw DbError(QStringLiteral("x"));
        } catch (const DbError&) {
        }
        s.rollback();
        EXPECT_FALSE(s.commit());
    }
    EXPECT_EQ(rows(), QStringList{"1"});
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(Scopes, InnerScopesJoinAndAFailedInnerOneDoomsTheWhole) {
    struct Case { bool innerCommits; bool outerResult; QStringList rows; };
    const Case cases[] = {{true, true, {"1", "2", "3"}}, {false, false, {}}};
    for (const Case& k : cases) {
        {
            OperationScope outer(c);
            insert(1);
            {
                OperationScope inner(c);
                EXPECT_FALSE(inner.outermost());
                insert(2);
                if (k.innerCommits) {
                    EXPECT_TRUE(inner.commit());
                }
            }
            EXPECT_TRUE(rows().isEmpty()) << "an inner commit makes nothing durable";
            insert(3);
            EXPECT_EQ(outer.commit(), k.outerResult);
        }
        EXPECT_EQ(rows(), k.rows);
        q.setSql(QStringLiteral("DELETE FROM T"));
        q.setParams({});
        q.execSql();
    }
}

TEST_F(Scopes, ASecondWriterIsRefusedWhileAScopeHoldsTheDatabase) {
    DbConnection other;
    other.setTimeouts(1, 1);
    other.setConnectionString(c.connectionString());
    other.open({}, {});
    OperationScope s(c);
    insert(1);
    EXPECT_THROW(OperationScope second(other), DbError);
    EXPECT_TRUE(s.commit());
    OperationScope afterwards(other);
    EXPECT_TRUE(afterwards.commit());
}

// The engine may end a transaction by itself (SQLite does on a full disk or an I/O error): what
// the scope sends afterwards would commit on its own, so it is refused and the scope fails.
TEST_F(Scopes, AStatementAfterTheEngineEndedTheTransactionIsRefused) {
    OperationScope s(c);
    insert(1);
    q.setSql(QStringLiteral("ROLLBACK"));
    q.setParams({});
    q.execSql();
    EXPECT_THROW(insert(2), DbError);
    EXPECT_FALSE(s.commit());
    EXPECT_TRUE(rows().isEmpty());
    insert(3);  // outside a scope statements commit on their own again
    EXPECT_EQ(rows(), QStringList{"3"});
}

TEST_F(Scopes, ClosingTheConnectionInsideAScopeRollsBack) {
    OperationScope s(c);
    insert(1);
    c.close();
    c.open({}, {});
    EXPECT_THROW(insert(2), DbError) << "the reopened connection has no transaction of the scope";
    EXPECT_FALSE(s.commit());
    EXPECT_TRUE(rows().isEmpty());
}

}  // namespace

namespace {

TEST_F(Scopes, AFileDeletedDuringAScopeFailsItsCommit) {
    OperationScope s(c);
    insert(1);
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("T.sqlite"))));
    insert(2);  // inside the transaction the file is not looked at per statement
    EXPECT_FALSE(s.commit()) << "the work went into a file nobody will open again";
    EXPECT_THROW(OperationScope again(c), DbError);
}

}  // namespace
