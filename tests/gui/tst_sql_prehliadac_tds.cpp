// The SQL browser's grid on SQL Server through the real driver stack against the TDS responder:
// a long result streamed block by block, a new command or the panel's end cancelling the old
// result cleanly, CONECT choosing the database the grid reads, and a connection lost mid-result.
#include "SqlBrowserBed.h"
#include "sqlbrowser/ResultGrid.h"
#include "tests/support/TdsResponder.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// Runs the panel against a local TDS responder that answers known statements with generated rows
// and logs logins, requests, cancellations and disconnects. startWith() sets up the rules, the
// session and the panel and connects to KATALOG; the tests then compare what the grid shows with
// what the server saw. The log entries of one connection share a "conn" value, which is how
// request(), loginOf() and ended() tie a statement to its login and its end.
const QString kFailed = QStringLiteral("Nastala chyba pri vykonaní príkazu.");
const QString kLong = QStringLiteral("SELECT N, TXT FROM RIADKY ORDER BY N");
const QString kShort = QStringLiteral("SELECT N, TXT FROM MALA");
constexpr int kRows = 100000;

// Builds the JSON answer for one result of the given length, where {n} stands for the row number:
// row 3 reads "riadok 3". A dropAfter of 0 or more makes the server cut the connection after that
// many rows; the default -1 leaves the key out.
QByteArray generated(int rows, int dropAfter = -1) {
    return R"j([{"result": {"columns": [["N", "int"], ["TXT", "nvarchar(40)"]], "generate": {"count": )j" +
           QByteArray::number(rows) + R"(, "row": ["{n}", "riadok {n}"]})" +
           (dropAfter >= 0 ? ", \"drop_after\": " + QByteArray::number(dropAfter) : QByteArray()) + "}}]";
}
}  // namespace

class TestSqlPrehliadacTds : public QObject, SqlBrowserBed {
    Q_OBJECT

    std::unique_ptr<TdsResponder> server;

    // extraRules are placed inside a JSON array after a comma, so several rules must be joined by
    // commas, with none at the start.
    void startWith(const QByteArray& extraRules = {}) {
        server = std::make_unique<TdsResponder>(
            "[" + TdsResponder::rule(kLong, generated(kRows)) + "," + TdsResponder::rule(kShort, generated(3)) +
                (extraRules.isEmpty() ? QByteArray() : "," + extraRules) + "]",
            60);
        QVERIFY2(server->ready(), qPrintable(server->error()));
        settings = ModuleSettings();
        settings.SQLK = server->prefix();
        settings.DBUSER = "spravca";
        settings.DBPASS = "tajne;heslo";
        startSession();
        db->ADOConnection1.setTimeouts(5, 5);
        showPanel([] { return AppModeT(11); });
        run("CONECT KATALOG");
        QCOMPARE(ui.messages, QStringList{"Conect na: KATALOG vykonaný."});
        // Removes the message of the CONECT above, so that tests can expect an empty list or just
        // their own messages.
        ui.messages.clear();
    }
    // The request of a text and the login of its connection.
    QJsonObject request(const QString& sql) const {
        for (const QJsonObject& r : server->requests())
            if (r["sql"].toString() == sql) return r;
        // An empty object means that the text never reached the server; the first match wins if it
        // was sent more than once.
        return {};
    }
    QJsonObject loginOf(const QJsonObject& r) const {
        for (const QJsonObject& l : server->events("login"))
            if (l["conn"] == r["conn"]) return l;
        return {};
    }
    bool ended(const QJsonObject& r) const {
        // The disconnect may be logged some time after the client has closed, so this waits for it
        // instead of looking once.
        return server->waitFor([&](const QList<QJsonObject>& log) {
            for (const QJsonObject& e : log)
                if (e["event"].toString() == "disconnect" && e["conn"] == r["conn"]) return true;
            return false;
        });
    }

private slots:
    void cleanup() {
        // The session goes first, so that its connections can still say goodbye to a running
        // server.
        closeSession();
        server.reset();
    }

    void gridReadsTheDatabaseConectNamed() {
        startWith();
        run(kShort);
        QCOMPARE(model().rowCount(), 3);
        QCOMPARE(cell(2, 1), QString("riadok 3"));
        const QJsonObject select = request(kShort);
        QCOMPARE(loginOf(select)["database"].toString(), QString("KATALOG"));
        QCOMPARE(loginOf(select)["user"].toString(), QString("spravca"));
        // The first login is that of the session's own connection, made in startWith(); the SELECT
        // must have come over another.
        QVERIFY2(select["conn"] != server->events("login").first()["conn"], "a connection of its own");
        QVERIFY(ui.messages.isEmpty());
    }

    void longResultStreamsBlockByBlock() {
        startWith();
        run(kLong);
        BlockCursor& cursor = panel->ADOQueryEDITOR.cursor();
        QCOMPARE(model().rowCount(), cursor.limits().blockRows);
        QVERIFY(model().canFetchMore({}));
        scrollThroughTheResult();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(model().rowCount(), kRows);
        QCOMPARE(cell(kRows - 1, 1), QString("riadok %1").arg(kRows));
        QCOMPARE(cursor.executions(), 1);
        // An attention is the TDS signal that cancels a running request. A result read to its end
        // needs none.
        QCOMPARE(server->attentionsAfter(request(kLong)), 0);
        QVERIFY(ui.messages.isEmpty());
    }

    void newCommandMidResultCancelsTheOldOne() {
        startWith();
        run(kLong);
        QCOMPARE(model().rowCount(), panel->ADOQueryEDITOR.cursor().limits().blockRows);
        // Kept before the next command, to identify the connection whose cancellation and closing
        // are checked below.
        const QJsonObject old = request(kLong);
        run(kShort);
        QCOMPARE(model().rowCount(), 3);
        QCOMPARE(cell(0, 1), QString("riadok 1"));
        QVERIFY(ui.messages.isEmpty());
        const QList<QJsonObject> attentions = server->events("attention");
        QVERIFY(!attentions.isEmpty());
        QCOMPARE(attentions.last()["conn"], old["conn"]);
        // The server confirmed the cancellation, so the old request was ended properly and not
        // just cut off.
        QCOMPARE(attentions.last()["acknowledged"].toBool(), true);
        QVERIFY2(ended(old), "the old result's connection is closed");
    }

    void closingThePanelMidResultCancelsIt() {
        startWith();
        run(kLong);
        const QJsonObject old = request(kLong);
        closePanel();
        // Exactly one cancellation, even though several objects are taken down with the panel.
        QCOMPARE(server->attentionsAfter(old), 1);
        QVERIFY(ended(old));
        QVERIFY(ui.messages.isEmpty());
    }

    void connectionLostMidResult() {
        // The first rule breaks off after 100 rows, before a block is full; the second after 2000
        // of 5000, when the grid already shows rows.
        startWith(TdsResponder::rule("SELECT * FROM PRVY_BLOK", generated(1000, 100)) + "," +
                  TdsResponder::rule("SELECT * FROM NESKOR", generated(5000, 2000)));
        // Lost within the first block: the command fails and the grid stays empty.
        run("SELECT * FROM PRVY_BLOK");
        QCOMPARE(ui.messages, QStringList{kFailed});
        QCOMPARE(model().rowCount(), 0);
        // Lost while the grid scrolls on: the rows read stay, the same message follows once.
        ui.messages.clear();
        run("SELECT * FROM NESKOR");
        QVERIFY(ui.messages.isEmpty());
        // Fetches as scrolling would, and stops once the model reports no more rows; the limit of
        // 20 keeps a model that never does so from looping forever.
        for (int i = 0; i < 20 && model().canFetchMore({}); ++i) model().fetchMore({});
        QTRY_COMPARE(ui.messages, QStringList{kFailed});
        // The rows shown lie between the first 256 and the 2000 sent before the cut: what was read
        // stays, and nothing is made up beyond it.
        QVERIFY(model().rowCount() >= 256);
        QVERIFY(model().rowCount() <= 2000);
        QVERIFY(!model().canFetchMore({}));
    }
};

QTEST_MAIN(TestSqlPrehliadacTds)
#include "tst_sql_prehliadac_tds.moc"
