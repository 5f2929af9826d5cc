// Operation scopes on SQL Server through the real driver stack against the TDS responder: the
// transaction FreeTDS opens for a scope, the statements that run inside it, and its commit or
// rollback, as an import uses them.
#include "db/OperationScope.h"
#include "store/Store.h"
#include "tests/core/TdsTest.h"

namespace {

const QByteArray kMax = R"([["MAX", "int"]])";

struct TdsScope : TdsTest {
    std::unique_ptr<Store> store;

    // A label written as an import writes it: identifiers allocated, value row, node.
    void startWith(const QByteArray& extraRules = {}) {
        start("[" + versionRule(4) + "," +
              TdsResponder::rule("select MAX(ID_PARAM) AS MAX from PARAM_01", "[" + TdsResponder::result(kMax, "[[100000002]]") + "]") +
              "," + TdsResponder::rule("select MAX(ID_HODN) AS MAX from HODN_001", "[" + TdsResponder::result(kMax, "[[7]]") + "]") +
              "," + TdsResponder::rule("INSERT INTO HODN_001 (ID_HODN,HODN) VALUES(8,CAST(? AS nvarchar(max)))", R"([{"count": 1}])") + "," +
              TdsResponder::rule("INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000003,100000001,4,8)",
                                 R"([{"count": 1}])") +
              (extraRules.isEmpty() ? QByteArray() : "," + extraRules) + "]");
        store = std::make_unique<Store>(*db);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    }
    bool write() {
        NodeSpec n;
        n.table = "PARAM_01";
        n.type = "4";
        n.owner = 100000001;
        return store->writers.Napln_Parameter_HODN_001(n, QStringLiteral("Biela"));
    }
    // The requests after the version check: "TM_..." for the transaction manager, the texts
    // otherwise, each with the transaction it ran in ("-" outside one).
    QStringList trace() const {
        QStringList out;
        for (const QJsonObject& r : server->requests().mid(1)) {
            const qint64 tx = qint64(r["transaction"].toDouble());
            const QString sql = r["rule"].toString() == "default:application lock" ? QStringLiteral("sp_getapplock")
                                                                                   : r["sql"].toString().section(' ', 0, 1);
            out << sql + (tx ? " @tx" + QString::number(tx) : " -");
        }
        return out;
    }
};

TEST_F(TdsScope, ACommittedScopeRunsItsStatementsInOneTransaction) {
    startWith();
    {
        OperationScope scope(db->ADOConnection1);
        ASSERT_TRUE(write());
        {
            OperationScope inner(db->ADOConnection1);  // joins, begins nothing
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(scope.commit());
    }
    // The write lock comes first in the transaction, before any "largest plus one" is read.
    EXPECT_EQ(trace(), (QStringList{"TM_BEGIN_XACT -", "sp_getapplock @tx1", "select MAX(ID_PARAM) @tx1",
                                    "select MAX(ID_HODN) @tx1", "INSERT INTO @tx1", "INSERT INTO @tx1",
                                    "TM_COMMIT_XACT @tx1",
                                    // back to autocommit: the transaction the commit went on with ends
                                    "TM_ROLLBACK_XACT @tx2"}));
    EXPECT_TRUE(server->requests().at(7)["continue"].toBool()) << "the commit goes on with a new transaction";
    ASSERT_TRUE(db->Query(11, "select MAX(ID_PARAM) AS MAX from PARAM_01"));
    EXPECT_EQ(trace().last(), "select MAX(ID_PARAM) -") << "after the scope every statement commits on its own";
}

TEST_F(TdsScope, AScopeLeftWithoutCommitRollsBack) {
    startWith();
    {
        OperationScope scope(db->ADOConnection1);
        ASSERT_TRUE(write());
    }
    EXPECT_EQ(trace().first(), "TM_BEGIN_XACT -");
    EXPECT_FALSE(trace().contains("TM_COMMIT_XACT @tx1"));
    EXPECT_EQ(trace().at(6), "TM_ROLLBACK_XACT @tx1");
}

TEST_F(TdsScope, ACommitTheServerRefusesRollsTheWorkBack) {
    startWith(R"({"sql": "TM_COMMIT_XACT", "kind": "tm", "reply": [{"error": "Transaction (Process ID 52) was deadlocked on lock resources.", "number": 1205, "class": 13}]})");
    OperationScope scope(db->ADOConnection1);
    ASSERT_TRUE(write());
    EXPECT_FALSE(scope.commit());
    const QStringList t = trace();
    ASSERT_GE(t.size(), 8);
    EXPECT_EQ(t.at(6), "TM_COMMIT_XACT @tx1");
    EXPECT_EQ(t.at(7), "TM_ROLLBACK_XACT @tx1") << "the refused work is rolled back";
}

}  // namespace
