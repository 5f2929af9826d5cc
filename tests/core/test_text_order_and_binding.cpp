// Texts between the module and its two engines: the embedded engine sorts the lists the module
// orders by text as SQL Server's Slovak_CI_AS does, and on SQL Server every bound text becomes a
// Unicode placeholder whatever the statement around it holds.
#include "db/DbConnection.h"
#include "db/DbQuery.h"
#include "db/Dialect.h"
#include "store/ListChooser.h"
#include "store/ParameterStore.h"
#include "tests/support/QStringPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The words in the order Slovak_CI_AS gives them: c < č < d, h < ch < i, s < š < t, z < ž, case
// ignored. Byte order would put the capitals first and č, š, Ž after z.
const QStringList kSlovakOrder = {"cesta", "Cibuľa", "čaj", "dom", "hora", "Hrad", "chata",
                                  "ihla",  "sova",   "šál", "tma", "zima", "Žaba"};

struct EmbeddedOrder : ::testing::Test {
    QTemporaryDir dir;
    DbConnection c{QStringLiteral("T")};

    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("T.sqlite")).constData(), &db), SQLITE_OK);
        sqlite3_close(db);
        c.setConnectionString("Engine=SQLite;Folder=" + dir.path() + ";Database=T");
        c.open({}, {});
    }
    // The words bound in the order given, read back sorted by the expression.
    QStringList sorted(const QStringList& words, const QString& where = QString()) {
        QStringList rows;
        for (int i = 0; i < words.size(); ++i) rows << "(?)";
        DbQuery q(&c);
        q.setSql("WITH t(w) AS (VALUES " + rows.join(',') + ") SELECT w FROM t " + where + " ORDER BY " +
                 c.dialect().orderText("w"));
        QVariantList params;
        for (const QString& w : words) params << w;
        q.setParams(params);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(0).toString();
        return out;
    }
};

TEST_F(EmbeddedOrder, TextsSortAsSlovakCiAs) {
    QStringList shuffled = kSlovakOrder;
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.swapItemsAt(0, 6);
    EXPECT_EQ(sorted(shuffled), kSlovakOrder);
    // Only the order changes: equality stays exact, as the engine's own.
    EXPECT_EQ(sorted(shuffled, "WHERE w = 'HORA' OR w LIKE 'ž%'"), QStringList{});
}

TEST(TextOrder, TheChooserOrdersItsLabelsInTheEnginesSlovakOrder) {
    AktTabulkyT t;
    ObjektyBKDT o;
    for (int i = 1; i <= ObjektyBKDT::kPocet; ++i) o.param[size_t(i)] = 1000 + i;
    EXPECT_TRUE(ListChooser::druh(65, t, o, Dialect(Engine::Embedded))->statement.endsWith(" ORDER BY b.HODN COLLATE DM_SK"));
    EXPECT_TRUE(ListChooser::druh(65, t, o, Dialect(Engine::SqlServer))->statement.endsWith(" ORDER BY b.HODN"))
        << "the server sorts by the column's own collation";
}

TEST(TextBinding, EveryBoundTextBecomesAUnicodePlaceholder) {
    const QString cast = "CAST(? AS nvarchar(max))";
    const struct Case {
        QString sql;
        QList<bool> text;
        QString sent;
        QList<int> order;
    } cases[] = {
        {"INSERT INTO T (A,B) VALUES(?,?)", {false, true}, "INSERT INTO T (A,B) VALUES(?," + cast + ")", {0, 1}},
        {"SELECT * FROM T WHERE A = ?", {false}, "SELECT * FROM T WHERE A = ?", {0}},
        // A '?' in a literal, a bracketed name or a comment is no placeholder.
        {"SELECT 'It''s ?' AS [a?b] FROM T WHERE A = ? -- or ?\nAND B = ? /* ? */",
         {true, true},
         "SELECT 'It''s ?' AS [a?b] FROM T WHERE A = " + cast + " -- or ?\nAND B = " + cast + " /* ? */",
         {0, 1}},
        // Where T-SQL takes only variables, the texts are declared first: their values come first.
        {"EXEC sp_dropuser ?", {true},
         "DECLARE @dm_t1 nvarchar(4000) = CAST(? AS nvarchar(4000)); EXEC sp_dropuser @dm_t1", {0}},
        {"EXEC P ?, ?", {false, true},
         "DECLARE @dm_t2 nvarchar(4000) = CAST(? AS nvarchar(4000)); EXEC P ?, @dm_t2", {1, 0}},
        {"RESTORE DATABASE ? FROM DISK = ? WITH REPLACE", {true, true},
         "DECLARE @dm_t1 nvarchar(4000) = CAST(? AS nvarchar(4000)); DECLARE @dm_t2 nvarchar(4000) = CAST(? AS "
         "nvarchar(4000)); RESTORE DATABASE @dm_t1 FROM DISK = @dm_t2 WITH REPLACE",
         {0, 1}},
    };
    const Dialect server(Engine::SqlServer);
    for (const Case& c : cases) {
        QList<int> order;
        EXPECT_EQ(server.withTextPlaceholders(c.sql, c.text, &order), c.sent) << c.sql.toStdString();
        EXPECT_EQ(order, c.order) << c.sql.toStdString();
    }
    EXPECT_EQ(Dialect(Engine::Embedded).withTextPlaceholders("INSERT INTO T VALUES(?)", {true}),
              "INSERT INTO T VALUES(?)") << "SQLite binds texts as UTF-8 itself";
}

}  // namespace
