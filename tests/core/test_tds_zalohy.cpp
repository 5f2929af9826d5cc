// Backups and restores on SQL Server through the real driver stack against the TDS responder:
// every progress message of a statement is read before success is shown, an error among them
// fails the backup, and a restore runs on MASTER before the user procedures of the database.
#include "db/Dialect.h"
#include "db/Zalohy.h"
#include "tests/core/TdsTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kOk = QStringLiteral("Zálohovanie prebehlo v poriadku.");

// BACKUP ... WITH STATS = 10 as the server answers it: a message every tenth, then the summary;
// `error` replaces everything after the third message by the server's failure.
QByteArray backupReply(double seconds, bool error = false) {
    QByteArrayList items;
    for (int i = 1; i <= 10; ++i) {
        if (error && i == 4) {
            items << R"({"error": "BACKUP DATABASE is terminating abnormally.", "number": 3013})";
            return "[" + items.join(", ") + "]";
        }
        items << R"({"info": ")" + QByteArray::number(i * 10) + R"( percent processed.", "number": 3211})";
        if (seconds > 0) items << R"({"delay": )" + QByteArray::number(seconds / 10) + "}";
    }
    items << R"({"info": "BACKUP DATABASE successfully processed 329 pages in 0.108 seconds.", "number": 3014})";
    return "[" + items.join(", ") + "]";
}

struct TdsZalohy : TdsTest {
    QTemporaryDir tmp;
    QString folder;
    std::unique_ptr<Zalohy> z;

    void startWith(const QByteArray& rules) {
        ASSERT_TRUE(tmp.isValid());
        start(rules);
        folder = tmp.path() + "/";
        settings.ZALOHY = folder;
        settings.CONFIG = tmp.filePath("central.ini");
        QFile ini(settings.CONFIG);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DATABAZY]\r\nZALOHA=1. 1. 2020\r\n");
        ini.close();
        settings.BDS = "SYS";
        settings.BKD_DATABAZA = "KATALOG";
        settings.BOD = "OBJ";
        settings.BDU = "UCT";
        settings.BDZ = "ZAK";
        z = std::make_unique<Zalohy>(*db, ui);
        z->dnes = [] { return QDate(2024, 5, 3); };
    }
    QByteArray central() const {
        QFile f(settings.CONFIG);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QList<QJsonObject> backups() const {
        QList<QJsonObject> out;
        for (const QJsonObject& r : server->requests())
            if (r["sql"].toString() == asSent(Dialect::backupDatabase())) out << r;
        return out;
    }
};

TEST_F(TdsZalohy, SuccessIsShownOnlyAfterEveryProgressMessage) {
    const QString backup = asSent(Dialect::backupDatabase());
    startWith("[" + TdsResponder::rule(backup, backupReply(1.0), 1) + "," +
              TdsResponder::rule(backup, backupReply(0.0)) + "]");
    QElapsedTimer t;
    t.start();
    const Outcome r = z->Zalohuj_Vsetky();
    EXPECT_GE(t.elapsed(), 1000) << "the first backup's messages take a second";
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ui.messages, QStringList{kOk});
    EXPECT_TRUE(central().contains("ZALOHA=" + QLocale::system().toString(QDate(2024, 5, 3), QLocale::ShortFormat).toUtf8()))
        << central().constData();

    const QList<QJsonObject> sent = backups();
    ASSERT_EQ(sent.size(), 5) << server->statements().join("\n").toStdString();
    const QStringList names = {"SYS", "KATALOG", "OBJ", "UCT", "ZAK"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(params(sent[i]), (QStringList{names[i], folder + names[i] + "_1.bak", names[i] + " BackUp"}));
        EXPECT_EQ(server->attentionsAfter(sent[i]), 0) << "backup " << i << " was cancelled";
    }
    const QList<QJsonObject> logins = server->events("login");
    ASSERT_FALSE(logins.isEmpty());
    EXPECT_EQ(logins[0]["database"].toString(), "MASTER") << "no BKD open: the backups run on MASTER";
    EXPECT_EQ(logins[0]["user"].toString(), "spravca");
}

TEST_F(TdsZalohy, AnErrorAmongTheMessagesFailsThatBackupAndRecordsNoDate) {
    const QString backup = asSent(Dialect::backupDatabase());
    startWith("[" + TdsResponder::rule(backup, backupReply(0.3, true), 1) +
              "," + TdsResponder::rule(backup, backupReply(0.0)) + "]");
    const Outcome r = z->Zalohuj_Vsetky();
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("Pri zálohovaní sa vyskytli tieto chyby: Nastala chyba pri načítavaní "
                                          "databázy: SYS, preto nebola zálohovaná. \nSYS: "))
        << "the server's reason on the line after, named by its database: " << ui.messages[0].toStdString();
    EXPECT_TRUE(central().contains("ZALOHA=1. 1. 2020")) << "no date after a failed backup";
    EXPECT_EQ(backups().size(), 5) << "a failure does not stop the other backups";
}

TEST_F(TdsZalohy, RestoreRunsOnMasterThenReattachesTheUser) {
    const QByteArray progress =
        R"([{"info": "50 percent processed.", "number": 3211}, {"delay": 0.2}, {"info": "100 percent processed.", "number": 3211},
            {"info": "RESTORE DATABASE successfully processed 329 pages in 0.2 seconds.", "number": 3014}])";
    const QStringList users = asSent(Dialect::reattachUser());
    startWith("[" + TdsResponder::rule(asSent(Dialect::verifyBackup()), R"([{"info": "The backup set on file 1 is valid.", "number": 3262}])") +
              "," + TdsResponder::rule(asSent(Dialect::restoreDatabase()), progress) + "," +
              TdsResponder::rule(users[0], R"([{"info": "User has been dropped from current database.", "number": 15337}])") +
              "," + TdsResponder::rule(users[1]) + "," + TdsResponder::rule(users[2]) + "]");
    const QString file = tmp.filePath("KATALOG_3.bak");
    QFile bak(file);
    ASSERT_TRUE(bak.open(QIODevice::WriteOnly));
    bak.close();
    ui.files = {file};
    ui.values = {QStringLiteral("KATALOG_3")};

    const Outcome r = z->Obnov_Jednu(tmp.path());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ui.messages, QStringList{"Databáza: KATALOG_3 bola úspešne načítaná."});
    EXPECT_FALSE(ui.progressVisible);
    EXPECT_FALSE(db->ADOConnection1.connected()) << "a restore leaves the connection closed";

    const QList<QJsonObject> sent = server->requests();
    EXPECT_EQ(strings(server->statements()),
              strings(QStringList{asSent(Dialect::verifyBackup()), asSent(Dialect::restoreDatabase())} + users));
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(params(sent[0]), QStringList{file});
    EXPECT_EQ(params(sent[1]), (QStringList{"KATALOG_3", file}));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(params(sent[i]), QStringList{"modul"}) << "the system login, bound";
    for (const QJsonObject& s : sent) EXPECT_EQ(server->attentionsAfter(s), 0);
    const QList<QJsonObject> logins = server->events("login");
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins[0]["database"].toString(), "MASTER");
    EXPECT_EQ(logins[1]["database"].toString(), "KATALOG_3");
    EXPECT_EQ(sent[1]["conn"], logins[0]["conn"]) << "the restore on MASTER";
    EXPECT_EQ(sent[2]["conn"], logins[1]["conn"]) << "the user procedures in the restored database";
    for (const QJsonObject& l : logins) EXPECT_EQ(l["user"].toString(), "spravca");
}

TEST_F(TdsZalohy, AFailedStepFailsTheRestoreWithTheServersReason) {
    const QStringList users = asSent(Dialect::reattachUser());
    struct Case {
        QByteArray verifyReply, restoreReply, grantReply;
        int statements;
        QString reason;
    };
    const QList<Case> cases = {
        {R"([{"error": "The media family on device '/zalohy/KATALOG_1.bak' is incorrectly formed.", "number": 3241}])", "[]", "[]",
         1, "The media family on device '/zalohy/KATALOG_1.bak' is incorrectly formed. (chyba 3241)"},
        {"[]", R"([{"info": "10 percent processed.", "number": 3211}, {"error": "Exclusive access could not be obtained because the database is in use.", "number": 3101}])",
         "[]", 2, "Exclusive access could not be obtained because the database is in use. (chyba 3101)"},
        {"[]", "[]", R"([{"info": "Granted database access to 'modul'.", "number": 15006}, {"error": "User, group, or role 'modul' already exists in the current database.", "number": 15023}])",
         4, "User, group, or role 'modul' already exists in the current database. (chyba 15023)"},
    };
    for (const Case& c : cases) {
        startWith("[" + TdsResponder::rule(asSent(Dialect::verifyBackup()), c.verifyReply) + "," +
                  TdsResponder::rule(asSent(Dialect::restoreDatabase()), c.restoreReply) + "," + TdsResponder::rule(users[0]) +
                  "," + TdsResponder::rule(users[1], c.grantReply) + "," + TdsResponder::rule(users[2]) + "]");
        ui.messages.clear();
        const Outcome r = z->Restore_DB("/zalohy/KATALOG_1.bak", "KATALOG");
        EXPECT_FALSE(r) << c.reason.toStdString();
        EXPECT_FALSE(ui.progressVisible);
        EXPECT_TRUE(ui.messages.isEmpty()) << "the caller tells the reason after its message";
        EXPECT_TRUE(r.reason.endsWith(c.reason)) << r.reason.toStdString();
        EXPECT_EQ(server->statements().size(), c.statements) << "nothing runs after the failure";
        EXPECT_FALSE(db->ADOConnection1.connected());
    }
}

}  // namespace
