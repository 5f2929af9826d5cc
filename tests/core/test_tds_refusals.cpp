// What a SQL Server says when it says no, through the real driver stack against the TDS
// responder: refused logins, the module's write lock held by another administrator, a deadlock
// victim rolled back by the server, a link lost inside an operation, a full transaction log
// during an import, both framings of an early cancel, and Unicode texts under a Latin1 collation.
#include "db/DbError.h"
#include "db/OperationScope.h"
#include "imports/Importy.h"
#include "store/ParameterAdding.h"
#include "store/Store.h"
#include "store/ValueEdit.h"
#include "tests/core/TdsTest.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Of these letters only ľ is missing from code page 1252, so the collation test below expects
// exactly one character to be lost.
const QString kText = QStringLiteral("Žltá ľadová okenná");
// The update in the form that reaches the server, with the value as a cast parameter. Rules and
// comparisons use this text, not the one handed to Exec.
const QString kUpdate = QStringLiteral("UPDATE HODN_001 SET HODN = CAST(? AS nvarchar(max)) WHERE ID_HODN = 7");
// A single int column. Tests use it both for the reads of the highest identifier and as a plain
// one-value result.
const QByteArray kMaxColumns = R"([["MAX", "int"]])";

struct TdsRefusals : TdsTest {
    // Recognises a lock request by the responder's own rule that answered it, so the tests need
    // not know the text of the lock statement.
    static bool applock(const QJsonObject& r) { return r["rule"].toString() == "default:application lock"; }
    // The requests of one connection, in order.
    QList<QJsonObject> on(int conn) const {
        QList<QJsonObject> out;
        for (const QJsonObject& r : server->requests())
            if (r["conn"].toInt() == conn) out << r;
        return out;
    }
    // Together the two pieces of text give kUpdate once the value is cast between them. A failure
    // leaves here as a DbError.
    static void edit(Databases& d) {
        valueedit::Zapis(d, "UPDATE HODN_001 SET HODN = ", " WHERE ID_HODN = 7", kText);
    }
};

TEST_F(TdsRefusals, ALoginTheServerRefusesShowsTheModulesMessage) {
    // Builds a login rule, where "sql" holds the name of the database being logged into instead of
    // a statement.
    auto refusal = [](const char* database, const QByteArray& errors) {
        return QByteArray(R"({"kind": "login", "sql": ")") + database + R"(", "reply": [)" + errors + "]}";
    };
    const QByteArray failed = R"({"error": "Login failed for user 'modul'.", "number": 18456, "class": 14})";
    // For ZATVORENA and JEDINY the specific error, 4060 or 924, comes before the general 18456.
    // BDS gets 18456 alone. The module shows the same kind of message in each case, with the name
    // of the database.
    start("[" + versionRule(3) + "," + refusal("BDS", failed) + "," +
          refusal("ZATVORENA", R"({"error": "Cannot open database \"ZATVORENA\" requested by the login. The login failed.", "number": 4060, "class": 11},)" + failed) +
          "," +
          refusal("JEDINY", R"({"error": "Database 'JEDINY' is already open and can only have one user at a time.", "number": 924, "class": 14},)" + failed) +
          "]");
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(db->OpenBDS("BDS", 2));
    EXPECT_FALSE(db->Open_2BKD("ZATVORENA"));
    EXPECT_FALSE(db->Open_2BKD("JEDINY"));
    EXPECT_FALSE(db->Open_BKD("JEDINY", 1, false)) << "the primary BKD fails without a message";
    EXPECT_EQ(ui.messages, (QStringList{"Nepodarilo sa otvoriť BDS databázu: BDS", "Nepodarilo sa otvoriť BKD databázu: ZATVORENA",
                                        "Nepodarilo sa otvoriť BKD databázu: JEDINY"}));
    EXPECT_LT(t.elapsed(), 4000) << "a refusal is an answer, not a time-out";
    // Four openings give four refusals, so no login is tried a second time.
    EXPECT_EQ(server->events("login-refused").size(), 4);
    EXPECT_TRUE(server->requests().isEmpty()) << "nothing is sent on a refused login";
}

// Writes under identifiers that are the highest plus one: every such read of an editing action
// comes after the module's write lock, in the same transaction.
TEST_F(TdsRefusals, EveryLargestPlusOneReadComesAfterTheWriteLock) {
    // The rule for MAX(b.HODN2) has to stand before the general one for MAX(, whose pattern fits
    // the same statement and would answer with the wrong column.
    start("[" + versionRule(4) + "," +
          R"({"match": "select MAX\\(b.HODN2\\).*", "reply": [)" + TdsResponder::result(R"([["MAX_H2", "int"]])", "[[2]]") + "]}," +
          R"({"match": "select MAX\\(.*", "reply": [)" + TdsResponder::result(kMaxColumns, "[[100000005]]") + "]}," +
          R"({"match": "INSERT INTO .*", "reply": [{"count": 1}]}])");
    Store store(*db);
    ParameterAdding adding(store.writers);
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    ASSERT_TRUE(adding.Pridaj_Parameter(100000001, "16"));
    ASSERT_TRUE(adding.Pridaj_Prof_Kostru(100000001, 1, 125));
    int reads = 0, locks = 0;
    qint64 locked = 0;  // the transaction the last lock was taken in
    // The first request is the version check made on opening, before any operation, so it is left
    // out.
    for (const QJsonObject& r : server->requests().mid(1)) {
        // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53.
        const qint64 tx = qint64(r["transaction"].toDouble());
        if (applock(r)) {
            ++locks;
            locked = tx;
        } else if (r["sql"].toString().startsWith("select MAX(")) {
            ++reads;
            // Needed beside the comparison below: locked starts at 0, so a read outside a
            // transaction and before the first lock would have 0 on both sides and pass.
            EXPECT_NE(tx, 0) << r["sql"].toString().toStdString();
            EXPECT_EQ(tx, locked) << "read without the lock: " << r["sql"].toString().toStdString();
        } else if (r["event"].toString() != "tm") {
            EXPECT_EQ(tx, locked) << "written outside the locked transaction: " << r["sql"].toString().toStdString();
        }
    }
    EXPECT_EQ(locks, 2) << "one operation scope per addition";
    // Also makes sure that the loop really met such reads and did not pass for lack of them.
    EXPECT_GE(reads, 4);
    for (const QJsonObject& e : server->events("applock")) {
        // The lock's name contains the database, so writers of different databases do not wait for
        // each other. Result 0 means it was granted at once.
        EXPECT_EQ(e["resource"].toString(), "DM_ID:KATALOG");
        EXPECT_EQ(e["result"].toInt(), 0);
    }
}

TEST_F(TdsRefusals, TheSecondAdministratorWaitsForTheWriteLockAndIsToldWhy) {
    start("[" + versionRule(4) + "," + TdsResponder::rule(kUpdate, R"([{"count": 1}])") + "]", 2);
    // A second administrator with a connection of his own, sharing the settings and the message
    // log. start() prepares only db, so the time-outs are set here by hand.
    Databases other(settings, ui);
    other.ADOConnection1.setTimeouts(5, 2);
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    ASSERT_TRUE(other.Open_BKD("KATALOG", 1, false));
    {
        // The lock is taken when the scope is constructed. The block matters: the scope has to end
        // before the second edit is tried again below.
        OperationScope first(db->ADOConnection1);  // the first administrator's operation holds the lock
        QElapsedTimer t;
        t.start();
        try {
            edit(other);
            ADD_FAILURE() << "the second edit should wait and give up";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), "Do databázy práve zapisuje iný používateľ; skúste znova o chvíľu.");
        }
        // The wait has to end between 900 ms and the statement time-out of 2 s. If the time-out
        // came first, the user would read a driver error instead of the sentence about another
        // user.
        EXPECT_GE(t.elapsed(), 900) << "it waited for the lock";
        EXPECT_LT(t.elapsed(), 2000) << "and gave up before the statement's own time-out";
        EXPECT_TRUE(first.commit());
    }
    EXPECT_NO_THROW(edit(other)) << "once the first operation ended";
    QList<int> results;
    for (const QJsonObject& e : server->events("applock")) results << e["result"].toInt();
    // In order: the first operation gets the lock, the second edit gives up with -1, and its
    // repetition gets the lock at once.
    EXPECT_EQ(results, (QList<int>{0, -1, 0}));
    int updates = 0;
    // The comparison adds 1 for each matching request, so a total of 1 is the repeated edit alone.
    for (const QJsonObject& r : server->requests()) updates += r["sql"].toString() == kUpdate;
    EXPECT_EQ(updates, 1) << "the refused edit sent nothing";
}

TEST_F(TdsRefusals, ADeadlockVictimEndsItsOperationAndNothingRunsOnItsOwn) {
    // The update's rule answers once, with error 1205 and then the server's own rollback. SELECT *
    // FROM PO has a rule as well, so its refusal inside the scope comes from the module and not
    // from an unknown statement.
    start("[" + versionRule(4) + "," +
          TdsResponder::rule(kUpdate, R"([{"error": "Transaction (Process ID 52) was deadlocked on lock resources with another process and has been chosen as the deadlock victim. Rerun the transaction.", "number": 1205, "class": 13}, {"rollback": true}])", 1) +
          "," + TdsResponder::rule("SELECT * FROM PO", "[" + TdsResponder::result(kMaxColumns, "[[1]]") + "]") + "]");
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    {
        OperationScope scope(db->ADOConnection1);
        // The bare ? is sent as a cast parameter, which is why this statement meets the rule for
        // kUpdate.
        EXPECT_THROW(db->Exec(db->ADOQuery13, "UPDATE HODN_001 SET HODN = ? WHERE ID_HODN = 7", {kText}), DbError);
        // The server has rolled the work back: what the operation would run now would commit
        // on its own, so it is refused.
        EXPECT_FALSE(db->Query(11, "SELECT * FROM PO"));
        // commit() reports the failure instead of throwing, and the reason stays readable in
        // scopeFailure().
        EXPECT_FALSE(scope.commit());
        EXPECT_TRUE(db->ADOConnection1.scopeFailure().contains("deadlock"));
    }
    // The first request belongs to the connection that lost its transaction, so this is all that
    // was sent on it, including what the end of the scope might have added.
    const QList<QJsonObject> first = on(server->requests()[0]["conn"].toInt());
    EXPECT_EQ(first.last()["sql"].toString(), kUpdate) << "no rollback the server would answer with 3903";
    // The next operation runs on a new connection.
    ASSERT_TRUE(db->Query(11, "SELECT * FROM PO"));
    EXPECT_EQ(server->events("login").size(), 2);
    // Transaction 0 means that the statement runs outside any transaction: nothing of the failed
    // operation is carried over to the new connection.
    EXPECT_EQ(server->requests().last()["transaction"].toInt(), 0);
}

TEST_F(TdsRefusals, ALinkLostInsideAnOperationFailsItWhole) {
    // The rule that drops the link stands before the general INSERT rule and works once. The first
    // addition breaks at HODN_010; in the second the same insert falls through to the general rule
    // and succeeds.
    start("[" + versionRule(4) + "," +
          R"({"match": "select MAX\\(b.HODN2\\).*", "reply": [)" + TdsResponder::result(R"([["MAX_H2", "int"]])", "[[2]]") + "]}," +
          R"({"match": "select MAX\\(.*", "reply": [)" + TdsResponder::result(kMaxColumns, "[[100000005]]") + "]}," +
          R"({"match": "INSERT INTO HODN_010 .*", "times": 1, "reply": [{"drop": true}]},)" +
          R"({"match": "INSERT INTO .*", "reply": [{"count": 1}]}])");
    Store store(*db);
    ParameterAdding adding(store.writers);
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    EXPECT_FALSE(adding.Pridaj_Parameter(100000001, "16"));
    EXPECT_TRUE(db->ADOConnection1.scopeFailure().startsWith("Spojenie so serverom sa prerušilo"))
        << db->ADOConnection1.scopeFailure().toStdString();
    // Requests are told apart by connection number, and the first request was made on the
    // connection that is later lost.
    const int lostConn = server->requests()[0]["conn"].toInt();
    EXPECT_TRUE(on(lostConn).last()["sql"].toString().startsWith("INSERT INTO HODN_010")) << "nothing after the loss";
    // The next addition reconnects and ends whole.
    EXPECT_TRUE(adding.Pridaj_Parameter(100000001, "16"));
    EXPECT_EQ(server->events("login").size(), 2);
    QStringList second;
    for (const QJsonObject& r : server->requests())
        if (r["conn"].toInt() != lostConn && r["event"].toString() == "tm") second << r["sql"].toString();
    // The commit comes before the closing rollback, so the rollback takes back nothing of the
    // addition.
    EXPECT_EQ(second, (QStringList{"TM_BEGIN_XACT", "TM_COMMIT_XACT", "TM_ROLLBACK_XACT"}));
}

// An import the server refuses halfway ends whole and says why: a full transaction log in the
// server's words, a key another writer took (a program without the module's lock) in the module's.
TEST_F(TdsRefusals, AnImportTheServerRefusesEndsWholeAndSaysWhy) {
    // Two columns, because these reads return several maxima at once, each row pairing a highest
    // value with the ID it belongs to.
    const QByteArray maxId = R"([["MAX", "int"], ["ID", "int"]])";
    const struct Case {
        const char* error;
        const char* refusal;
    } cases[] = {
        {R"({"error": "The transaction log for database 'KATALOG' is full due to 'LOG_BACKUP'.", "number": 9002, "class": 17})",
         "The transaction log for database 'KATALOG' is full due to 'LOG_BACKUP'. (chyba 9002) Nič nebolo importované."},
        {R"({"error": "Violation of PRIMARY KEY constraint 'PK_H010'. Cannot insert duplicate key in object 'dbo.HODN_010'.", "number": 2627, "class": 14})",
         "Nový identifikátor bol medzitým obsadený: iný používateľ práve zapisoval; skúste znova. Nič nebolo importované."},
    };
    // Both rounds import the same single colour and differ only in the error that answers the
    // INSERT. Error 9002 is passed on in the server's words, while 2627 is replaced by the
    // module's own sentence.
    for (const Case& c : cases) {
        start("[" + versionRule(4) + "," +
              R"({"match": "select MAX\\(ID_TYP_HODN\\).*", "reply": [)" +
              TdsResponder::result(maxId, "[[50, 1], [200, 2], [10, 3], [20, 4], [100000076, 5]]") + "]}," +
              R"({"match": "select MAX\\(ID_PARAM\\) AS MAX, 1 AS ID .*", "reply": [)" +
              TdsResponder::result(maxId, "[[100000100, 1], [3, 2]]") + "]}," +
              TdsResponder::rule("select * from SYS_FARB ORDER BY C_FARBY",
                                 "[" + TdsResponder::result(R"j([["C_FARBY", "int"], ["NAZOV", "nvarchar(50)"], ["RED", "int"],
                                                                ["GREEN", "int"], ["BLUE", "int"], ["RAL", "int"]])j",
                                                            "[[7, " + jsonText(kText) + ", 1, 2, 3, 0]]") + "]") +
              "," + R"({"match": "INSERT INTO .*", "reply": [)" + c.error + "]}]");
        // Set after start(), because the prefix comes from the responder that was just started.
        settings.SQLI = server->prefix() + "PREVODY";
        Store store(*db);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
        Importy importy(*db, store);
        EXPECT_FALSE(importy.Import_Farieb());
        // Only the end is compared, which leaves the beginning of the message open.
        EXPECT_TRUE(importy.outcome().message.endsWith(QString::fromUtf8(c.refusal))) << importy.outcome().message.toStdString();
        QStringList ends;
        // Collects how transactions ended, on both databases' connections; the begins are of no
        // interest here.
        for (const QJsonObject& r : server->requests())
            if (r["event"].toString() == "tm" && r["sql"].toString() != "TM_BEGIN_XACT") ends << r["sql"].toString();
        EXPECT_FALSE(ends.contains("TM_COMMIT_XACT")) << "neither database commits";
        QStringList locks;
        for (const QJsonObject& e : server->events("applock")) locks << e["resource"].toString();
        // The comparison fixes the order too: the lock of the database imported from is taken
        // before the lock of the open BKD.
        EXPECT_EQ(locks, (QStringList{"DM_ID:PREVODY", "DM_ID:KATALOG"})) << "both databases' writers are held off";
        db->CloseBDS_BKD_IMP();
    }
}

TEST_F(TdsRefusals, AnEarlyCancelInEitherFramingEndsOnlyTheStatement) {
    // The two values choose how the responder acknowledges a cancel. Whichever it uses, the
    // outcome has to be the same.
    for (const char* framing : {"done", "reply-then-done"}) {
        start("[" + versionRule(4) + R"(, {"sql": "SELECT * FROM POMALA", "attention": ")" + framing +
                  R"(", "reply": [{"delay": 10}, {"count": 1}]}, )" +
                  TdsResponder::rule("SELECT * FROM PO", "[" + TdsResponder::result(kMaxColumns, "[[1]]") + "]") + "]",
              1);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
        QElapsedTimer t;
        t.start();
        EXPECT_THROW(db->Exec(db->ADOQuery13, "SELECT * FROM POMALA"), DbError) << framing;
        // The time-out is 1 s and the reply would take 10 s, so staying under 3 s shows that the
        // cancel ended the wait.
        EXPECT_LT(t.elapsed(), 3000) << framing;
        EXPECT_EQ(server->events("attention").size(), 1) << framing;
        EXPECT_TRUE(db->Query(11, "SELECT * FROM PO")) << framing;
        // The value 1 belongs to this statement's own result, so nothing left over from the
        // cancelled one was read in its place.
        EXPECT_EQ(db->ADOQuery11.field(0).toInt(), 1) << framing;
    }
}

// What a restore can meet on a real server, as the responder plays it (the restore itself reads
// it through the layer as any statement): progress between silences, 3101 before any progress, a
// protected file, and a restore silent for longer than the time-out.
TEST_F(TdsRefusals, ARestoreAsTheServerAnswersIt) {
    // The rule has to carry the text that arrives at the server, not the text given to Exec.
    const QString restore = asSent(Dialect::restoreDatabase());
    // The time-out is 1 s. In the first case four steps of 25 percent at 0.3 s take about 1.2 s,
    // longer than the time-out, yet no single silence reaches it. In the last case the server is
    // silent for 10 s. In the second, 3101 has to be found although 3013 follows it.
    const struct Case {
        const char* reply;
        const char* error;  // empty: the statement succeeds
    } cases[] = {
        {R"([{"progress": {"step": 25, "interval": 0.3}}, {"info": "RESTORE DATABASE successfully processed 350 pages.", "number": 3014}])", ""},
        {R"([{"error": "Exclusive access could not be obtained because the database is in use.", "number": 3101}, {"error": "RESTORE DATABASE is terminating abnormally.", "number": 3013}])",
         "(chyba 3101)"},
        {R"([{"progress": {"step": 50, "interval": 0.1}}, {"error": "The operating system returned the error '5(Access is denied.)' while attempting 'RestoreContainer::ValidateTargetForCreation' on 'D:\\DATA\\KATALOG.mdf'.", "number": 4030}])",
         "(chyba 4030)"},
        {R"([{"delay": 10}, {"info": "RESTORE DATABASE successfully processed 350 pages.", "number": 3014}])", "Timeout expired"},
    };
    for (const Case& c : cases) {
        start("[" + versionRule(4) + "," + TdsResponder::rule(restore, c.reply) + "]", 1);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
        // Stays empty when nothing is thrown, which is how success is told from failure below.
        QString error;
        try {
            db->Exec(db->ADOQuery13, Dialect::restoreDatabase(), {QStringLiteral("KATALOG"), QStringLiteral("D:\\zálohy\\KATALOG_1.bak")});
        } catch (const DbError& e) {
            error = e.text();
        }
        if (*c.error) {
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.reply << ": " << error.toStdString();
        } else {
            EXPECT_TRUE(error.isEmpty()) << "each message resets the time-out: " << error.toStdString();
        }
        // Checked for failures too: the name and the path arrive as parameters, with the
        // backslashes and the á unchanged.
        EXPECT_EQ(params(server->requests().last()), (QStringList{"KATALOG", "D:\\zálohy\\KATALOG_1.bak"}));
    }
}

// Under a Latin1 collation (code page 1252: no ľ, ...) a text bound the way Qt binds it by itself
// is refused by FreeTDS before it leaves; the module's texts arrive whole, and it says once that
// the database cannot hold Slovak letters in its varchar data.
TEST_F(TdsRefusals, TextsTravelAsUnicodeUnderALatin1Collation) {
    // Four cast parameters, the form in which the plain VALUES(?,?,?,?) below reaches the server.
    const QString insert = "INSERT INTO T (A,B,C,D) VALUES(" + QStringList(4, "CAST(? AS nvarchar(max))").join(',') + ")";
    // The last arguments are a statement time-out of 5 s, a responder life of 60 s and the
    // collation its varchar data uses.
    start("[" + versionRule(4) + "," + TdsResponder::rule(insert, R"([{"count": 1}])") + "," +
              TdsResponder::rule("SELECT * FROM TEXTY",
                                 "[" + TdsResponder::result(R"j([["N", "nvarchar(40)"], ["V", "varchar(40)"]])j",
                                                            "[[" + jsonText(kText) + "," + jsonText(kText) + "]]") + "]") +
              "," + TdsResponder::rule("SELECT ?", R"([{"count": 0}])") + "]",
          5, 60, "Latin1_General_CI_AS");
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("Databáza KATALOG má zoradenie s kódovou stránkou 1252")) << ui.messages[0].toStdString();
    // Closed and opened again to show that the warning is not repeated for the same database.
    db->CloseBDS_BKD_IMP();
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    EXPECT_EQ(ui.messages.size(), 1) << "said once";

    // The four values are a text with ľ, an empty text, a null text and one with an apostrophe,
    // which needs no doubling because it is a parameter.
    db->Exec(db->ADOQuery13, "INSERT INTO T (A,B,C,D) VALUES(?,?,?,?)", {kText, QString(""), QString(), "it's"});
    const QJsonObject sent = server->requests().last();
    EXPECT_EQ(params(sent), (QStringList{kText, "", "", "it's"}));
    // params() gives "" for both the empty and the null text, so the JSON values themselves are
    // looked at to tell them apart.
    EXPECT_TRUE(sent["params"].toArray()[2].isNull()) << "a null text stays NULL";
    EXPECT_FALSE(sent["params"].toArray()[1].isNull()) << "an empty text is not NULL";

    ASSERT_TRUE(db->Query(11, "SELECT * FROM TEXTY"));
    EXPECT_EQ(db->ADOQuery11.field("N").toString(), kText);
    // Both columns were given the same text. Only the varchar one passes through code page 1252,
    // where ľ becomes a question mark and the other letters survive.
    EXPECT_EQ(db->ADOQuery11.field("V").toString(), "Žltá ?adová okenná") << "what a varchar of code page 1252 holds";

    // Goes straight to the QtSql connection, past DbQuery, so the ? is sent without the cast.
    QSqlQuery narrow(db->ADOConnection1.database());
    narrow.setForwardOnly(true);
    ASSERT_TRUE(narrow.prepare("SELECT ?"));
    narrow.bindValue(0, kText);
    // The responder has a rule for this statement, so the failure does not come from an unknown
    // statement but from converting the text.
    EXPECT_FALSE(narrow.exec()) << "Qt's own binding would lose the text" << QJsonDocument(server->requests().last()).toJson().toStdString();
    EXPECT_TRUE(narrow.lastError().text().contains("converting characters")) << narrow.lastError().text().toStdString();
}

}  // namespace
