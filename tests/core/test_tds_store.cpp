// The parameter store on SQL Server through the real driver stack against the TDS responder:
// the statements that arrive are the store's T-SQL word for word, bound values travel apart
// from the text, and Slovak text arrives as the same characters, under a Slovak server collation
// (code page 1250) and under a Latin1 one (code page 1252, without č, ľ, ž, ...) alike.
#include "store/Store.h"
#include "tests/core/TdsTest.h"

namespace {

// Ž and ľ lie outside Latin-1, so a step on the way that narrowed the text to Latin-1 would change
// it and the comparisons with kText would fail.
const QString kText = QStringLiteral("Žltá ľadová okenná");
const QByteArray kParamColumns = R"([["ID_PARAM", "int"], ["ID_MAJ_PARAM", "int"], ["ID_TYP_PARAM", "int"], ["ID_HODN", "int"]])";
const QByteArray kMax = R"([["MAX", "int"]])";
// The answer to an INSERT or DELETE: one row affected.
const QByteArray kCount = R"([{"count": 1}])";

// One statement with its answer: a result (columns and rows as JSON) or, without columns, a count.
struct Step {
    QString sql;
    // Empty means that the step is answered by kCount. A query that finds nothing still needs its
    // columns here, with "[]" as rows.
    QByteArray columns;
    QByteArray rows;
};

struct TdsStore : TdsTest, ::testing::WithParamInterface<const char*> {
    std::unique_ptr<Store> store;

    // Starts the responder answering the steps in order (each answers once) and opens the BKD.
    void startWith(const QList<Step>& steps) {
        QByteArray rules = "[" + versionRule(4);
        for (const Step& s : steps)
            rules += "," + TdsResponder::rule(s.sql, s.columns.isEmpty() ? kCount : "[" + TdsResponder::result(s.columns, s.rows) + "]", 1);
        start(rules + "]", 5, 60, QString::fromLatin1(GetParam()));
        store = std::make_unique<Store>(*db);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    }
    static std::vector<std::string> texts(const QList<Step>& steps) {
        QStringList out;
        for (const Step& s : steps) out << s.sql;
        return strings(out);
    }
    static bool applock(const QJsonObject& r) { return r["rule"].toString() == "default:application lock"; }
    // The statements after the version check; the transaction-manager requests and the write
    // lock apart.
    QList<QJsonObject> sent() const {
        QList<QJsonObject> out;
        for (const QJsonObject& r : server->requests().mid(1))
            if (r["event"].toString() != "tm" && !applock(r)) out << r;
        return out;
    }
    std::vector<std::string> sentTexts() const {
        QStringList out;
        for (const QJsonObject& r : sent()) out << r["sql"].toString();
        return strings(out);
    }
    QStringList transactions() const {
        QStringList out;
        for (const QJsonObject& r : server->requests())
            if (r["event"].toString() == "tm") out << r["sql"].toString();
            else if (applock(r)) out << "sp_getapplock";
        return out;
    }
    // FreeTDS's requests for one operation scope that commits: begin, the module's write lock,
    // commit (going on with a new transaction) and the return to autocommit.
    static QStringList committed(int scopes) {
        QStringList out;
        for (int i = 0; i < scopes; ++i)
            out << "TM_BEGIN_XACT" << "sp_getapplock" << "TM_COMMIT_XACT" << "TM_ROLLBACK_XACT";
        return out;
    }
    static bool inTransaction(const QJsonObject& r) { return r["transaction"].toDouble() != 0; }
};

TEST_P(TdsStore, ReadingAParameterFollowsTheResolutionPath) {
    const QList<Step> steps = {
        {"select * from PARAM_01 WHERE (ID_PARAM = 100000002)", kParamColumns, "[[100000002, 100000001, 4, 7]]"},
        {"select * from TYP_PARAM WHERE ID_TYP_PARAM = 4",
         R"j([["ID_TYP_PARAM", "int"], ["NAZOV_PARAMETRA", "nvarchar(255)"], ["ID_TYP_HODN", "tinyint"], ["SYST", "bit"]])j",
         R"([[4, "Skupina", 3, false]])"},
        {"select * from TYP_HODN WHERE ID_TYP_HODN = 3",
         R"j([["ID_TYP_HODN", "int"], ["ZDROJ", "nvarchar(30)"], ["NAZOV_HODNOTY", "nvarchar(50)"], ["POPIS_HODNOTY", "nvarchar(255)"]])j",
         R"([[3, "HODN_001 ", "Text", null]])"},
        {"select * from HODN_001 WHERE ID_HODN = 7", R"j([["ID_HODN", "int"], ["HODN", "nvarchar(255)"]])j",
         "[[7, " + jsonText(kText) + "]]"},
    };
    startWith(steps);
    const TPole_string popis = store->params.Popis_Parametra(100000002);
    EXPECT_TRUE(popis.ok());
    EXPECT_EQ(popis.values(), QStringList{kText});
    EXPECT_EQ(sentTexts(), texts(steps));
}

TEST_P(TdsStore, AWrittenLabelArrivesBoundAndUnchanged) {
    const QList<Step> steps = {
        {"select MAX(ID_PARAM) AS MAX from PARAM_01", kMax, "[[100000002]]"},
        {"select MAX(ID_HODN) AS MAX from HODN_001", kMax, "[[7]]"},
        {"INSERT INTO HODN_001 (ID_HODN,HODN) VALUES(8,CAST(? AS nvarchar(max)))", {}, {}},
        {"INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000003,100000001,4,8)", {}, {}},
    };
    startWith(steps);
    NodeSpec n;
    n.table = "PARAM_01";
    n.type = "4";
    n.owner = 100000001;
    NodeIds ids;
    ASSERT_TRUE(store->writers.Napln_Parameter_HODN_001(n, kText, &ids));
    EXPECT_EQ(ids.idParam, 100000003);
    EXPECT_EQ(ids.idHodn, 8);
    EXPECT_EQ(sentTexts(), texts(steps));
    const QJsonObject insert = sent()[2];
    EXPECT_EQ(params(insert), QStringList{kText}) << "the same characters, bound";
    // Its UTF-16LE bytes, which the statement casts: no code page of the server's can refuse
    // or change a letter on the way.
    EXPECT_EQ(insert["types"].toArray()[0].toString(), "varbinary(max)");
}

TEST_P(TdsStore, ASmallBranchIsCopiedStatementByStatement) {
    const QByteArray sourceColumns =
        R"j([["ZDROJ", "nvarchar(30)"], ["ID_TYP_PARAM", "int"], ["ID_HODN", "int"], ["ID", "int"]])j";
    auto source = [](int id) {
        return QStringLiteral(
                   "select c.ZDROJ, a.ID_TYP_PARAM, a.ID_HODN, 1 as ID from PARAM_01 a, TYP_PARAM b,TYP_HODN c  "
                   "WHERE (a.ID_PARAM = %1) and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN) "
                   "union select 'a' as ZDROJ, ID_TYP_PARAM, ID_HODN, 2 as ID from PARAM_01 WHERE (ID_PARAM = %1) order by ID")
            .arg(id);
    };
    // A label node (its value in HODN_001) with one child that refers to another node.
    const QList<Step> steps = {
        {source(100000002), sourceColumns, R"([["HODN_001", 4, 7, 1], ["a", 4, 7, 2]])"},
        {"select * from HODN_001 WHERE (ID_HODN = 7)", R"j([["ID_HODN", "int"], ["HODN", "nvarchar(255)"]])j",
         "[[7, " + jsonText(kText) + "]]"},
        {"select MAX(ID_PARAM) AS MAX from PARAM_01", kMax, "[[100000005]]"},
        {"select MAX(ID_HODN) AS MAX from HODN_001", kMax, "[[7]]"},
        {"INSERT INTO HODN_001 (ID_HODN,HODN) VALUES(8,CAST(? AS nvarchar(max)))", {}, {}},
        {"INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000006,100000001,4,8)", {}, {}},
        // The target's owners up to the root: a target inside the source's branch is refused.
        {"select ID_MAJ_PARAM from PARAM_01 WHERE (ID_PARAM = 100000006)", R"([["ID_MAJ_PARAM", "int"]])", "[[100000001]]"},
        {"select ID_MAJ_PARAM from PARAM_01 WHERE (ID_PARAM = 100000001)", R"([["ID_MAJ_PARAM", "int"]])", "[[0]]"},
        {"select * from PARAM_01 WHERE (ID_MAJ_PARAM = 100000002)", kParamColumns, "[[100000005, 100000002, 9, 100000001]]"},
        {source(100000005), sourceColumns, R"([["a", 9, 100000001, 2]])"},
        {"select MAX(ID_PARAM) AS MAX from PARAM_01", kMax, "[[100000006]]"},
        {"INSERT INTO PARAM_01 (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(100000007,100000006,9,100000001)", {}, {}},
        {"select * from PARAM_01 WHERE (ID_MAJ_PARAM = 100000005)", kParamColumns, "[]"},
    };
    startWith(steps);
    int32_t noveId = 0;
    ASSERT_TRUE(store->branches.Kopiruj_Parameter("PARAM_01", 100000002, 100000001, noveId));
    EXPECT_EQ(noveId, 100000006);
    ASSERT_TRUE(store->branches.Kopiruj_Vetvu(100000002, noveId));
    EXPECT_EQ(sentTexts(), texts(steps));
    EXPECT_EQ(params(sent()[4]), QStringList{kText}) << "the label copied as read";
    EXPECT_EQ(transactions(), committed(2)) << "the node, then its branch, each whole";
    for (int i : {4, 5, 11}) EXPECT_TRUE(inTransaction(sent()[i])) << i;
}

TEST_P(TdsStore, DeletingABranchSendsItsStatementsDeepestFirst) {
    const QByteArray typeColumns = R"j([["ZDROJ", "nvarchar(30)"], ["SYST", "bit"], ["ID_HODN", "int"]])j";
    auto types = [](int id) {
        return QStringLiteral("select c.ZDROJ, b.SYST, a.ID_HODN from PARAM_01 a, TYP_PARAM b,TYP_HODN c  WHERE "
                              "(a.ID_PARAM = %1) and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN)")
            .arg(id);
    };
    const QList<Step> steps = {
        {"select * from PARAM_01 WHERE (ID_MAJ_PARAM = 100000006)", kParamColumns, "[[100000007, 100000006, 9, 100000001]]"},
        {"select * from PARAM_01 WHERE (ID_MAJ_PARAM = 100000007)", kParamColumns, "[]"},
        {types(100000007), typeColumns, "[]"},
        {"select b.SYST from PARAM_01 a, TYP_PARAM b WHERE (a.ID_PARAM = 100000007) and (a.ID_TYP_PARAM = b.ID_TYP_PARAM)",
         R"([["SYST", "bit"]])", "[[false]]"},
        {"DELETE FROM PARAM_01 WHERE (ID_PARAM = 100000007)", {}, {}},
        {types(100000006), typeColumns, R"([["HODN_001", false, 8]])"},
        // The value row is deleted only when no other node names it.
        {"SELECT * FROM SYSOBJECTS WHERE NAME LIKE 'PARAM_%'", R"j([["NAME", "nvarchar(128)"], ["ID", "int"]])j",
         R"([["PARAM_01", 581577110]])"},
        {"select count(*) AS POCET from PARAM_01 a, TYP_PARAM b, TYP_HODN c WHERE (a.ID_HODN = 8) and (a.ID_PARAM <> "
         "100000006) and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN) and "
         "(UPPER(LTRIM(RTRIM(c.ZDROJ))) = CAST(? AS nvarchar(max)))",
         R"([["POCET", "int"]])", "[[0]]"},
        {"DELETE FROM HODN_001 WHERE (ID_HODN = 8)", {}, {}},
        {"DELETE FROM PARAM_01 WHERE (ID_PARAM = 100000006)", {}, {}},
    };
    startWith(steps);
    ASSERT_TRUE(store->branches.Zmaz_Vetvu(100000006, true));
    EXPECT_EQ(sentTexts(), texts(steps));
    EXPECT_EQ(params(sent()[7]), QStringList{"HODN_001"});
    EXPECT_EQ(transactions(), committed(1)) << "the deletion ends whole";
    for (const QJsonObject& r : sent()) EXPECT_TRUE(inTransaction(r)) << r["sql"].toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Collations, TdsStore, ::testing::Values("Slovak_CI_AS", "Latin1_General_CI_AS"));

}  // namespace
