// A result read whole into compact bytes and a temporary file reads back as the same values as one
// held as value objects, on the embedded engine and for the values of the ODBC driver; and the
// old values the update journal keeps compactly come back exactly.
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "db/OperationScope.h"
#include "db/SpilledRows.h"
#include "db/UpdateJournal.h"
#include "tests/support/SqlFile.h"
#include "tests/support/SqliteFixture.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct SpilledQuery : ::testing::Test {
    QTemporaryDir dir;
    DbConnection c{QStringLiteral("SPILL")};
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Every kind of value SQLite holds, and texts long enough that the rows reach the file.
        fixture::makeDatabase(
            dir.path(), "ROWS", 0,
            {"CREATE TABLE T (K INTEGER PRIMARY KEY, I INTEGER, R REAL, S TEXT, B BLOB)",
             "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20000) "
             "INSERT INTO T SELECT k, CASE k % 5 WHEN 0 THEN NULL WHEN 1 THEN -9223372036854775807 - 1 "
             "WHEN 2 THEN 9223372036854775807 ELSE k * 1000003 END, "
             "CASE k % 4 WHEN 0 THEN NULL ELSE k / 7.0 END, "
             "CASE k % 6 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN CAST(x'41C328FF' AS TEXT) "
             "ELSE printf('Šľachtický kôň %d ', k) || substr(hex(randomblob(40)), 1, k % 80) END, "
             "CASE k % 3 WHEN 0 THEN x'00FF10' WHEN 1 THEN NULL ELSE x'' END FROM n"});
        c.setConnectionString(fixture::embeddedPrefix(dir.path()) + "ROWS");
        c.open(QString(), QString());
    }
};

TEST_F(SpilledQuery, ASpilledResultReadsBackAsTheHeldOneInAnyOrder) {
    DbQuery held(&c), spilled(&c);
    for (DbQuery* q : {&held, &spilled}) {
        q->setSql("SELECT K, I, R, S, B FROM T ORDER BY K DESC");
        q->setSpilled(q == &spilled);
        q->open();
    }
    ASSERT_EQ(spilled.recordCount(), 20000);
    ASSERT_EQ(spilled.recordCount(), held.recordCount());
    ASSERT_EQ(spilled.fieldName(3), "S");
    auto sameHere = [&](int row) {
        for (int f = 0; f < held.fieldCount(); ++f) {
            const QVariant a = held.field(f), b = spilled.field(f);
            ASSERT_EQ(a.typeId(), b.typeId()) << row << " " << f;
            ASSERT_EQ(a.isNull(), b.isNull()) << row << " " << f;
            ASSERT_EQ(a, b) << row << " " << f;
            ASSERT_EQ(held.invalidText(f), spilled.invalidText(f)) << row << " " << f;
        }
    };
    auto same = [&](int row) {
        held.first();
        spilled.first();
        for (int i = 0; i < row; ++i) held.next(), spilled.next();
        sameHere(row);
    };
    // Forwards through the rows held, those of the file and those still in memory, then back
    // and across them.
    held.first();
    spilled.first();
    int invalid = 0;
    for (int row = 0; row < 20000; ++row, held.next(), spilled.next()) {
        sameHere(row);
        invalid += spilled.invalidText(3) ? 1 : 0;
    }
    EXPECT_TRUE(spilled.eof());
    for (int row : {19999, 0, 10000, 17, 19998, 1}) same(row);
    EXPECT_EQ(invalid, 3334);
    EXPECT_THROW(spilled.field(5), DbError);
    // locate finds the row held rows find.
    for (int k : {19990, 3}) {  // a row held, a row spilled
        EXPECT_TRUE(spilled.locate("K", k));
        EXPECT_EQ(spilled.field("K").toLongLong(), k);
    }
    EXPECT_FALSE(spilled.locate("K", 30000));
    EXPECT_EQ(spilled.field("K").toLongLong(), 3);
    // The next run of the text spills again; a query told otherwise holds its next result.
    spilled.setSpilled(false);
    EXPECT_EQ(spilled.field("K").toLongLong(), 3) << "the rows read stay readable";
    spilled.open();
    held.first();
    spilled.first();
    EXPECT_EQ(spilled.field(3), held.field(3));
}

TEST_F(SpilledQuery, AFileThatCannotBeWrittenFailsTheQueryWithItsFolder) {
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path() + "/missing"));
    DbQuery q(&c);
    q.setSql("SELECT K, I, R, S, B FROM T");
    q.setSpilled(true);
    try {
        q.open();
        ADD_FAILURE() << "no file, no rows";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(dir.path() + "/missing")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("TMPDIR")) << e.text().toStdString();
    }
    EXPECT_FALSE(q.active());
    // The statement was left ready: with a folder to write into, the same query reads.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    q.open();
    EXPECT_EQ(q.recordCount(), 20000);
    if (saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
}

TEST(SpilledRows, ValuesOfTheOdbcDriverKeepTheirTypes) {
    const QVariant values[] = {QVariant(int(-7)),
                               QVariant(int(INT32_MIN)),
                               QVariant(qlonglong(INT64_MAX)),
                               QVariant(3.25),
                               QVariant(QString()),
                               QVariant(QStringLiteral("")),
                               QVariant(QStringLiteral("Ťažký ľad")),
                               QVariant(QString(QChar(0xD800))),  // a lone surrogate stays as it was
                               QVariant(QByteArray("\0a", 2)),
                               QVariant(QByteArray()),
                               QVariant(QDate(2026, 12, 31)),
                               QVariant(QDateTime(QDate(2027, 1, 4), QTime(15, 9, 58, 123))),
                               QVariant(true),
                               QVariant(uint(4000000000u)),
                               QVariant(QMetaType::fromType<int>()),
                               QVariant(QMetaType::fromType<QString>()),
                               QVariant()};
    constexpr int kColumns = int(std::size(values));
    SpilledRows rows;
    // Enough rows that most of them are read back from the file.
    const int count = int(3 * SpilledRows::kChunk / 64);
    for (int r = 0; r < count; ++r) {
        for (const QVariant& v : values) rows.addValue(v);
        rows.endRow();
    }
    ASSERT_EQ(rows.rowCount(), count);
    EXPECT_LT(rows.memoryBytes(), 2 * SpilledRows::kChunk + 128 * 1024 + size_t(count) * 8)
        << "the rows are in the file, not in memory";
    for (int r : {0, count - 1, count / 2, 1}) {
        for (int f = 0; f < kColumns; ++f) {
            const QVariant v = rows.value(r, f);
            SCOPED_TRACE(f);
            EXPECT_EQ(v.typeId(), values[f].typeId());
            EXPECT_EQ(v.isNull(), values[f].isNull());
            EXPECT_EQ(v, values[f]);
            if (values[f].typeId() == QMetaType::QString) {
                EXPECT_EQ(v.toString().isNull(), values[f].toString().isNull());
            }
        }
    }
    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0);
}

TEST_F(SpilledQuery, TheJournalPutsBackEveryKindOfOldValue) {
    // Rowids with gaps, both ends of the range, NULLs, and differences that wrap.
    const QString values[] = {"NULL", "0", "-1", "-9223372036854775808", "9223372036854775807",
                              "100000005", "NULL", "-9223372036854775808", "7"};
    const qint64 rowids[] = {1, 2, 1000, 1099511627776LL, 1099511627777LL, 3, -5, 9223372036854775807LL, 4};
    DbQuery q(&c);
    q.setSql("CREATE TABLE W (X TEXT, ID INTEGER)");
    q.execSql();
    for (size_t i = 0; i < std::size(values); ++i) {
        q.setSql(QStringLiteral("INSERT INTO W (rowid, X, ID) VALUES (%1, 'x', %2)").arg(rowids[i]).arg(values[i]));
        q.execSql();
    }
    const QStringList before = fixture::dump(c.databaseFile());
    {
        UpdateJournal journal(c);
        ASSERT_TRUE(journal.active());
        OperationScope scope(c);
        journal.watch("W", "ID");
        journal.watch("W", "ID");  // a second watch keeps the first values
        q.setSql("UPDATE W SET ID = 42");
        q.execSql();
        ASSERT_TRUE(scope.commit());
        EXPECT_NE(fixture::dump(c.databaseFile()), before);
        ASSERT_TRUE(journal.restore());
    }
    EXPECT_EQ(fixture::dump(c.databaseFile()), before);
}

}  // namespace
