// The database layer on the SQL Server path, end to end through QODBC, unixODBC and FreeTDS
// against the TDS responder: the version check, statements read to their last result, the
// server's errors, a command time-out and a connection lost in the middle of a result.
#include "db/DbError.h"
#include "db/Dialect.h"
#include "store/Store.h"
#include "store/Upravy.h"
#include "store/ValueEdit.h"
#include "tests/core/TdsTest.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

namespace {

// The ľ exists in code page 1250 but not in 1252, so the text shows whether a varchar column is
// read by the right code page.
const QString kText = QStringLiteral("Žltá ľadová okenná");
// One item of a reply, without the square brackets around it, so callers can put counts, delays or
// errors before and after it inside one JSON array.
const QByteArray kRows =
    R"j({"result": {"columns": [["N", "int"], ["TEXT", "nvarchar(40)"]], "rows": [[1, "a"], [2, "b"]]}})j";

using TdsLayer = TdsTest;

// Each case has its own rule for the same procedure, and each rule answers once. The first call
// takes the first case's reply, the second call the second's, so the openings further down must
// follow the order of the list.
TEST_F(TdsLayer, VersionCheckReadsTheOutputAfterEveryResult) {
    struct Case {
        const char* reply;  // what the procedure answers before its output (items of a reply)
        int version;
        bool bkd;           // Open_BKD instead of OpenBDS
        bool ok;
        QString message;
    };
    const QString notOpened = "Nepodarilo sa otvoriť BDS databázu: BDS";
    // OpenBDS accepts 1, 2 and 3 here and refuses 4, while Open_BKD accepts 4 and refuses 5. The
    // two cases with a server error return 2 and 3, which would pass, so it is the error before
    // the output that makes them fail.
    const QList<Case> cases = {
        {"", 3, false, true, ""},
        {R"({"count": 2}, {"count": 5},)", 1, false, true, ""},  // a procedure without NOCOUNT
        {"RESULT,", 2, false, true, ""},
        {R"(RESULT, {"error": "Verzia sa nedá zistiť.", "number": 50001},)", 2, false, false, notOpened},
        {R"({"count": 1}, {"error": "Verzia sa nedá zistiť.", "number": 50001},)", 3, false, false, notOpened},
        {"", 4, false, false, "Tento build programu nepodporuje verziu štruktúry 4 databázy: BDS"},
        {"", 4, true, true, ""},
        {R"({"count": 7},)", 5, true, false,
         "Tento build programu nepodporuje verziu štruktúry 5 databázy: KATALOG a preto nebude táto databáza prístupná."},
    };
    QByteArray rules = "[";
    for (const Case& c : cases) {
        // A non-empty reply ends with a comma because the output item is appended to it. The
        // second case becomes {"count": 2}, {"count": 5},{"output": [1]}.
        QByteArray reply = QByteArray(c.reply).replace("RESULT", kRows);
        rules += R"({"sql": "rx_popis_BD;1", "kind": "rpc", "times": 1, "reply": [)" + reply +
                 R"({"output": [)" + QByteArray::number(c.version) + "]}]},";
    }
    // Each rule was added with a comma behind it, and JSON allows none before the closing bracket.
    rules.chop(1);
    start(rules + "]");

    for (const Case& c : cases) {
        // Emptied for each case, so that message 0 below belongs to this opening and not to an
        // earlier failure.
        ui.messages.clear();
        const bool ok = c.bkd ? db->Open_BKD("KATALOG", 1, false) : db->OpenBDS("BDS", 2);
        EXPECT_EQ(ok, c.ok) << c.reply << c.version;
        // value(0) gives an empty string when the list is empty, so an expected "" stands for no
        // message.
        EXPECT_EQ(ui.messages.value(0), c.message) << c.reply << c.version;
        db->CloseBDS_BKD_IMP();
    }

    const QList<QJsonObject> calls = server->requests();
    // One call per case: neither a refused version nor a server error makes the module ask again.
    ASSERT_EQ(calls.size(), cases.size());
    for (const QJsonObject& call : calls) {
        // The procedure by its name, its one parameter an integer 0 that comes back as output.
        EXPECT_EQ(call["event"].toString(), "rpc");
        EXPECT_EQ(call["proc"].toString(), Dialect::versionProcedure());
        EXPECT_EQ(call["params"].toArray(), QJsonArray{0});
        EXPECT_EQ(call["types"].toArray(), QJsonArray{"int"});
        EXPECT_EQ(call["outputs"].toArray(), QJsonArray{0});
    }
    const QList<QJsonObject> logins = server->events("login");
    ASSERT_FALSE(logins.isEmpty());
    // The first case opens BDS and the last one KATALOG, so the two ends of the list are compared
    // and the number of logins is left open.
    EXPECT_EQ(logins[0]["user"].toString(), "modul");
    EXPECT_EQ(logins[0]["database"].toString(), "BDS");
    EXPECT_EQ(logins.last()["database"].toString(), "KATALOG");
    for (const QJsonObject& e : server->log())
        EXPECT_FALSE(QJsonDocument(e).toJson().contains("tajne")) << "the password travels, it is never logged";
}

// Runs "Premaž databázu" on the open BKD against a procedure answering with the reply.
struct Truncation : TdsTest {
    // Opens the BKD past a version check answering 4, queues two confirmations, clicks and expects
    // exactly one message. With noAttention it also requires that no cancel followed the
    // procedure. A failed ASSERT leaves only this method; the calling test goes on.
    void run(const QByteArray& reply, const QString& expected, bool noAttention = true) {
        start("[" + versionRule(4) + "," + TdsResponder::rule("RX_TRUNC", reply) + "]");
        Store store(*db);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
        Upravy upravy(store);
        ui.answers = {true, true};
        upravy.TRUNCClick();
        EXPECT_EQ(ui.messages, QStringList{expected}) << reply.constData() << " " << ui.messages.join(" | ").toStdString();
        const QList<QJsonObject> requests = server->requests();
        // attentionsAfter below counts from the last request, so that request has to be the
        // procedure itself.
        ASSERT_EQ(server->statements().last(), "RX_TRUNC");
        if (noAttention) {
            EXPECT_EQ(server->attentionsAfter(requests.last()), 0) << "the procedure was cancelled: " << reply.constData();
        }
    }
};

// The two delays of 0.2 s add up to the 400 ms checked at the end. The last count is 0: a final
// statement that touched no rows still ends in success.
TEST_F(Truncation, RowCountsAreReadToTheEnd) {
    QElapsedTimer t;
    t.start();
    run(R"([{"count": 120}, {"delay": 0.2}, {"count": 45}, {"delay": 0.2}, {"count": 0}])", "Databázy premazané.");
    EXPECT_GE(t.elapsed(), 400) << "success only after the last count";
}

// The pause after the rows keeps the reply unfinished when they arrive, so a close at that point
// would show up in run() as an attention.
TEST_F(Truncation, AResultSetInTheMiddleDoesNotEndTheStatement) {
    // Closing the statement at the rows would cancel what the procedure does after them.
    run("[" + kRows + R"(, {"delay": 0.2}, {"count": 5}])", "Databázy premazané.");
}

// The rows and the count arrive before the error, so the failure is found only by reading on. The
// message joins the module's sentence, the driver's text and the server's number in brackets.
TEST_F(Truncation, AnErrorAfterTheFirstResultFailsIt) {
    run("[" + kRows + R"(, {"count": 5}, {"error": "The DELETE statement conflicted with the REFERENCE constraint.", "number": 547}])",
        "Nastala chyba pri premazávaní databáz.\n[FreeTDS][SQL Server]The DELETE statement conflicted with the REFERENCE constraint. (chyba 547)");
}

TEST_F(TdsLayer, EveryColumnTypeTheModuleReads) {
    const QString sql = "SELECT * FROM TYPY";
    start("[" + versionRule(4) + "," +
          TdsResponder::rule(sql, "[" + TdsResponder::result(
              R"j([["I", "int"], ["B", "bigint"], ["S", "smallint"], ["T", "tinyint"], ["X", "bit"], ["F", "float"],
                   ["R", "real"], ["D", "decimal(18,4)"], ["NU", "numeric(9,2)"], ["NV", "nvarchar(100)"],
                   ["V", "varchar(100)"], ["DT", "datetime"]])j",
              "[[-7, 3000000000, -300, 200, true, 0.1, 2.5, \"12.3456\", \"-1.05\", " + jsonText(kText) + ", " +
                  jsonText(kText) + ", \"2024-05-03 12:34:56.790\"], [null, null, null, null, null, null, null, null, "
                  "null, null, null, null]]") + "]") +
          "]");
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    ASSERT_TRUE(db->Query(11, sql));
    DbQuery& q = db->ADOQuery11;
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field("I").toInt(), -7);
    // 3000000000 is above 2147483647, the largest 32-bit int, so a value narrowed on the way would
    // not match.
    EXPECT_EQ(q.field("B").toLongLong(), 3000000000LL);
    EXPECT_EQ(q.field("S").toInt(), -300);
    // tinyint is unsigned, 0 to 255; taken as a signed byte, 200 would come out as -56.
    EXPECT_EQ(q.field("T").toInt(), 200);
    EXPECT_TRUE(q.field("X").toBool());
    EXPECT_DOUBLE_EQ(q.field("F").toDouble(), 0.1);
    // 2.5 has an exact binary form, so the 4-byte real gives back the same double.
    EXPECT_DOUBLE_EQ(q.field("R").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.field("D").toDouble(), 12.3456);
    EXPECT_DOUBLE_EQ(q.field("NU").toDouble(), -1.05);
    EXPECT_EQ(q.field("NV").toString(), kText) << "UCS-2 on the wire";
    EXPECT_EQ(q.field("V").toString(), kText) << "code page 1250 on the wire, by the collation";
    // datetime counts in steps of 1/300 s, and 790 ms is exactly 237 steps, so the value comes
    // back without rounding.
    EXPECT_EQ(q.field("DT").toDateTime(), QDateTime(QDate(2024, 5, 3), QTime(12, 34, 56, 790)));
    q.next();
    for (int i = 0; i < q.fieldCount(); ++i) EXPECT_TRUE(q.field(i).isNull()) << q.fieldName(i).toStdString();
}

TEST_F(TdsLayer, TheServersErrorNumberAndTextReachTheMessage) {
    // The statement as the server sees it: Zapis puts a cast parameter between the two pieces of
    // text it is given, and the rule has to name this full form.
    const QString update = "UPDATE HODN_001 SET HODN = CAST(? AS nvarchar(max)) WHERE ID_HODN = 7";
    start("[" + versionRule(4) + "," +
          TdsResponder::rule(update, R"([{"error": "Cannot insert duplicate key in object 'dbo.HODN_001'.", "number": 2627, "class": 14}])") +
          "]");
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    try {
        valueedit::Zapis(*db, "UPDATE HODN_001 SET HODN = ", " WHERE ID_HODN = 7", QStringLiteral("Žltá ľadová okenná"));
        ADD_FAILURE() << "the update should fail";
    } catch (const DbError& e) {
        // The text the property list shows when an edit fails.
        EXPECT_TRUE(e.text().contains("Cannot insert duplicate key in object 'dbo.HODN_001'.")) << e.what();
        EXPECT_TRUE(e.text().contains("2627")) << e.what();
    }
    // Stays empty if the update was never sent, and the comparison of its text then fails.
    QJsonObject sent;
    for (const QJsonObject& r : server->requests())
        if (r["sql"].toString() == update) sent = r;
    EXPECT_EQ(sent["sql"].toString(), update);
    EXPECT_EQ(params(sent), QStringList{"Žltá ľadová okenná"});
    // A statement no rule answers is refused by the server too, never silently done.
    EXPECT_FALSE(db->Query(11, "SELECT * FROM NIKDE"));
}

TEST_F(TdsLayer, ACommandTimeOutEndsTheStatement) {
    struct Case {
        bool serverIgnoresTheCancel;
        int timeoutSeconds;
        qint64 atMostMs;       // the time-out plus two seconds; twice the time-out without an answer
        bool nextWorks;        // the connection lives on, or the next statement opens it anew
    };
    // With an answered cancel the limit is 2 s plus 2 s, 4000 ms. With an ignored one the driver
    // waits a second time, about 2 × 1 s, which leaves 2 s to spare.
    for (const Case c : {Case{false, 2, 4000, true}, Case{true, 1, 4000, true}}) {
        const QByteArray stall = c.serverIgnoresTheCancel ? R"({"sql": "SELECT * FROM POMALA", "ignore_attention": true, "reply": [{"stall": true}]})"
                                                          : TdsResponder::rule("SELECT * FROM POMALA", R"([{"stall": true}])");
        start("[" + versionRule(4) + "," + stall + "," + TdsResponder::rule("SELECT * FROM RYCHLA", "[" + kRows + "]") + "]",
              c.timeoutSeconds);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
        QElapsedTimer t;
        t.start();
        try {
            db->Exec(db->ADOQuery13, "SELECT * FROM POMALA");
            ADD_FAILURE() << "a stalled statement should fail";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains("Timeout expired")) << e.what();
            }
        // The 100 ms allow for timer inaccuracy: a time-out of 2 s may be seen from 1900 ms on.
        EXPECT_GE(t.elapsed(), c.timeoutSeconds * 1000 - 100);
        EXPECT_LT(t.elapsed(), c.atMostMs) << c.serverIgnoresTheCancel;
        // Has to be checked before the next query, while the stalled statement is still the last
        // request.
        EXPECT_EQ(server->attentionsAfter(server->requests().last()), 1) << "the driver cancels the statement";
        // A time-out closes the connection (what it left on the server is not known); the next
        // statement opens it again.
        EXPECT_EQ(db->Query(11, "SELECT * FROM RYCHLA"), c.nextWorks) << c.serverIgnoresTheCancel;
        EXPECT_EQ(server->events("login").size(), 2) << "one reconnection";
    }
}

TEST_F(TdsLayer, TheResponderEndsByItselfAtItsTimeLimit) {
    // The last argument limits the responder's life to 1 s, while the statement time-out stays at
    // 5 s.
    start("[" + versionRule(4) + "]", 5, 1);
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    EXPECT_TRUE(server->waitFor([](const QList<QJsonObject>& log) {
        return !log.isEmpty() && log.last()["event"].toString() == "disconnect";
    }));
    EXPECT_FALSE(db->Query(11, "SELECT 1")) << "its connections are gone";
}

TEST_F(TdsLayer, AConnectionLostInTheMiddleOfAResultIsAClearError) {
    // The reply announces 5000 rows and the link drops after 1000, so the loss comes when part of
    // the result has already been read.
    start("[" + versionRule(4) + "," +
          TdsResponder::rule("SELECT * FROM VELKA", R"([{"result": {"columns": [["N", "int"]],
                                                      "generate": {"count": 5000, "row": ["{n}"]}, "drop_after": 1000}}])") +
          "," + TdsResponder::rule("SELECT * FROM MALA", "[" + kRows + "]") + "]");
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    try {
        // Opened step by step because Query turns a failure into false, while open() lets the
        // DbError through with its text.
        db->ADOQuery11.close();
        db->ADOQuery11.setSql("SELECT * FROM VELKA");
        db->ADOQuery11.open();
        ADD_FAILURE() << "a result cut short should fail";
    } catch (const DbError& e) {
        // Either wording is accepted, as the driver may report the end of the stream or the broken
        // link.
        EXPECT_TRUE(e.text().contains("EOF") || e.text().contains("link")) << e.what();
    }
    EXPECT_FALSE(db->ADOQuery11.active());
    EXPECT_EQ(db->ADOQuery11.recordCount(), 0) << "no half result is left behind";
    EXPECT_TRUE(db->ADOConnection1.lost()) << "noticed, though QtSql still calls it open";
    // The next statement reconnects: to the same database, with the same login.
    EXPECT_TRUE(db->Query(11, "SELECT * FROM MALA"));
    EXPECT_EQ(db->ADOQuery11.recordCount(), 2);
    const QList<QJsonObject> logins = server->events("login");
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins[1]["database"], logins[0]["database"]);
    EXPECT_EQ(logins[1]["user"], logins[0]["user"]);
}

}  // namespace
