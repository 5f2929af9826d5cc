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

// The test compares this with the whole list of messages, so a success text shown twice, or beside
// another message, fails it as well.
const QString kOk = QStringLiteral("Zálohovanie prebehlo v poriadku.");
// The names of BKDS, read before a restore to tell a known database from a new one.
const QString kBkdsList = QStringLiteral("SELECT DATABAZA FROM BKDS ORDER BY ID_BKD");

// BACKUP ... WITH STATS = 10 as the server answers it: a message every tenth, then the summary;
// `error` replaces everything after the third message by the server's failure.
QByteArray backupReply(double seconds, bool error = false) {
    // The replies are a JSON array put together by hand, one object per message or pause.
    // `seconds` is split into ten equal pauses, one after each percentage, so 1.0 gives ten of 0.1
    // s and the summary arrives only after a full second. Zero leaves the pauses out.
    QByteArrayList items;
    for (int i = 1; i <= 10; ++i) {
        // The check stands before the append, so a failing reply holds 10, 20 and 30 percent, then
        // the error, and no summary. It also holds only three of the ten pauses: 0.3 s asked for
        // comes to about 0.09 s.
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

// RESTORE HEADERONLY naming the database the backup was made of.
QByteArray headerRule(const QString& database) {
    // The database name goes into the JSON text as it is, so it must not contain a quote or a
    // backslash. The restore compares this name with its target, which makes the argument decide
    // whether a test restores a database onto itself or under another name.
    return TdsResponder::rule(TdsTest::asSent(Dialect::backupHeader()),
                              "[" + TdsResponder::result(R"j([["BackupName", "nvarchar(128)"], ["DatabaseName", "nvarchar(128)"]])j",
                                                         "[[\"x BackUp\", \"" + database.toUtf8() + "\"]]") + "]");
}

// The fixture gives the tests a backup folder, a central configuration file and a Zalohy working
// against the responder. A test first calls startWith with its rules, then runs an operation on z,
// then reads what the user was shown from ui and what reached the server from server. Tests with
// several cases call startWith again for each one.
struct TdsZalohy : TdsTest {
    QTemporaryDir tmp;
    // Empty until startWith has run, and ends with a slash from then on, because the expected
    // paths are formed by plain concatenation: folder + "SYS" + "_1.bak".
    QString folder;
    // Declared last, so it is destroyed before the temporary folder and before the members of the
    // base class it was built from.
    std::unique_ptr<Zalohy> z;

    // Returns void because the fatal ASSERT macros of GoogleTest can only be used in such
    // functions. Each call makes a new Zalohy, so anything set on z itself has to be set after the
    // call.
    void startWith(const QByteArray& rules) {
        ASSERT_TRUE(tmp.isValid());
        start(rules);
        folder = tmp.path() + "/";
        settings.ZALOHY = folder;
        settings.CONFIG = tmp.filePath("central.ini");
        QFile ini(settings.CONFIG);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // An old date put there as a marker: a successful run must replace it, and a failed one
        // must leave it as it is. Both tests read it back through central().
        ini.write("[DATABAZY]\r\nZALOHA=1. 1. 2020\r\n");
        ini.close();
        // The five databases backupAll works through. They are set here in the order in which the
        // first backup test expects their backups to arrive: SYS, KATALOG, OBJ, UCT, ZAK. SYS is
        // also the database the restore logs in to when it reads BKDS.
        settings.BDS = "SYS";
        settings.BKD_DATABAZA = "KATALOG";
        settings.BOD = "OBJ";
        settings.BDU = "UCT";
        settings.BDZ = "ZAK";
        z = std::make_unique<Zalohy>(*db, ui);
        // A fixed today, so that the date written to the configuration can be compared exactly on
        // whatever day the test runs.
        z->dnes = [] { return QDate(2024, 5, 3); };
    }
    // Reads the file anew on each call. A file that cannot be opened gives empty bytes, which
    // fails the tests that look for a ZALOHA line.
    QByteArray central() const {
        QFile f(settings.CONFIG);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Picks the backups out by their full statement text, in order of arrival. The texts are equal
    // for all databases, since name, path and title travel as bound values; the tests tell the
    // backups apart by params().
    QList<QJsonObject> backups() const {
        QList<QJsonObject> out;
        for (const QJsonObject& r : server->requests())
            if (r["sql"].toString() == asSent(Dialect::backupDatabase())) out << r;
        return out;
    }
};

TEST_F(TdsZalohy, SuccessIsShownOnlyAfterEveryProgressMessage) {
    const QString backup = asSent(Dialect::backupDatabase());
    // The first rule answers once, with the slow reply, and is then used up; the second answers
    // the remaining four backups at once. So the whole second measured below belongs to the backup
    // of SYS.
    startWith("[" + TdsResponder::rule(backup, backupReply(1.0), 1) + "," +
              TdsResponder::rule(backup, backupReply(0.0)) + "]");
    QElapsedTimer t;
    t.start();
    const Outcome r = z->backupAll();
    EXPECT_GE(t.elapsed(), 1000) << "the first backup's messages take a second";
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ui.messages, QStringList{kOk});
    // The expected date is formatted with the system locale, as the recorded one is, so the test
    // does not depend on the regional settings of the machine.
    EXPECT_TRUE(central().contains("ZALOHA=" + QLocale::system().toString(QDate(2024, 5, 3), QLocale::ShortFormat).toUtf8()))
        << central().constData();

    const QList<QJsonObject> sent = backups();
    ASSERT_EQ(sent.size(), 5) << server->statements().join("\n").toStdString();
    const QStringList names = {"SYS", "KATALOG", "OBJ", "UCT", "ZAK"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(params(sent[i]), (QStringList{names[i], folder + names[i] + "_1.bak", names[i] + " BackUp"}));
        // An attention is the TDS request that cancels a running statement. One here would mean
        // the backup was abandoned with part of its messages unread, which on a real server stops
        // the backup.
        EXPECT_EQ(server->attentionsAfter(sent[i]), 0) << "backup " << i << " was cancelled";
    }
    const QList<QJsonObject> logins = server->events("login");
    ASSERT_FALSE(logins.isEmpty());
    EXPECT_EQ(logins[0]["database"].toString(), "MASTER") << "no BKD open: the backups run on MASTER";
    EXPECT_EQ(logins[0]["user"].toString(), "spravca");
}

TEST_F(TdsZalohy, AnErrorAmongTheMessagesFailsThatBackupAndRecordsNoDate) {
    const QString backup = asSent(Dialect::backupDatabase());
    // Only the backup of SYS gets the failing reply; KATALOG, OBJ, UCT and ZAK succeed. The single
    // message shown at the end therefore has to report the failure although the last four went
    // well.
    startWith("[" + TdsResponder::rule(backup, backupReply(0.3, true), 1) +
              "," + TdsResponder::rule(backup, backupReply(0.0)) + "]");
    const Outcome r = z->backupAll();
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
    // Three statements: drop the user, grant the access, add the role. They run in this order, and
    // the tests below answer them one by one through users[0] to users[2].
    const QStringList users = asSent(Dialect::reattachUser());
    startWith("[" + headerRule("KATALOG_3") + "," +
              TdsResponder::rule(asSent(Dialect::verifyBackup()), R"([{"info": "The backup set on file 1 is valid.", "number": 3262}])") +
              "," + TdsResponder::rule(asSent(Dialect::restoreDatabase()), progress) + "," +
              TdsResponder::rule(users[0], R"([{"info": "User has been dropped from current database.", "number": 15337}])") +
              "," + TdsResponder::rule(users[1]) + "," + TdsResponder::rule(users[2]) + "]");
    const QString file = tmp.filePath("KATALOG_3.bak");
    // An empty file is enough: the header, the check and the restore are all answered by the
    // responder, which gets only the path as a bound value.
    QFile bak(file);
    ASSERT_TRUE(bak.open(QIODevice::WriteOnly));
    bak.close();
    // The scripted answers to the two things restoreChosen asks for: the file to read and the name
    // of the database to restore to. The name equals the one in the header, and the statements
    // expected below include no file list.
    ui.files = {file};
    ui.values = {QStringLiteral("KATALOG_3")};

    const Outcome r = z->restoreChosen(tmp.path());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ui.messages, QStringList{"Databáza: KATALOG_3 bola úspešne načítaná."});
    EXPECT_FALSE(ui.progressVisible);
    EXPECT_FALSE(db->ADOConnection1.connected()) << "a restore leaves the connection closed";

    QList<QJsonObject> sent = server->requests();
    EXPECT_EQ(strings(server->statements()),
              strings(QStringList{kBkdsList, asSent(Dialect::backupHeader()), asSent(Dialect::verifyBackup()),
                                  asSent(Dialect::restoreDatabase())} + users));
    ASSERT_EQ(sent.size(), 7);
    // Drops the BKDS query and the header, so that sent[0] is the check of the backup, sent[1] the
    // restore and sent[2] to sent[4] the user procedures.
    sent.remove(0, 2);
    EXPECT_EQ(params(sent[0]), QStringList{file});
    EXPECT_EQ(params(sent[1]), (QStringList{"KATALOG_3", file}));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(params(sent[i]), QStringList{"modul"}) << "the system login, bound";
    for (const QJsonObject& s : sent) EXPECT_EQ(server->attentionsAfter(s), 0);
    QList<QJsonObject> logins = server->events("login");
    ASSERT_EQ(logins.size(), 3);
    EXPECT_EQ(logins[0]["database"].toString(), "SYS") << "BKDS read with the system login";
    EXPECT_EQ(logins[0]["user"].toString(), "modul");
    // With the system login gone, logins[0] is the one to MASTER and logins[1] the one to the
    // restored database. The connection numbers below are compared on that basis.
    logins.removeFirst();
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
        // The number of statements up to and including the last one sent. A failed check gives 3:
        // BKDS, header, check. A failed restore gives 5: those three, the restore and the query
        // for the database's state. A failed grant gives 6: the three, the restore, the drop and
        // the grant, without the role.
        int statements;
        QString reason;
    };
    const QList<Case> cases = {
        {R"([{"error": "The media family on device '/zalohy/KATALOG_1.bak' is incorrectly formed.", "number": 3241}])", "[]", "[]",
         3, "The media family on device '/zalohy/KATALOG_1.bak' is incorrectly formed. (chyba 3241)"},
        {"[]", R"([{"info": "10 percent processed.", "number": 3211}, {"error": "Exclusive access could not be obtained because the database is in use.", "number": 3101}])",
         "[]", 5, "Exclusive access could not be obtained because the database is in use. (chyba 3101)\nDatabáza KATALOG je teraz v "
                  "stave RESTORING. Nedá sa používať, kým sa do nej znova úspešne nenačíta záloha."},
        {"[]", "[]", R"([{"info": "Granted database access to 'modul'.", "number": 15006}, {"error": "User, group, or role 'modul' already exists in the current database.", "number": 15023}])",
         6, "User, group, or role 'modul' already exists in the current database. (chyba 15023)"},
    };
    for (const Case& c : cases) {
        startWith("[" + headerRule("KATALOG") + "," + TdsResponder::rule(asSent(Dialect::verifyBackup()), c.verifyReply) + "," +
                  TdsResponder::rule(asSent(Dialect::restoreDatabase()), c.restoreReply) + "," + TdsResponder::rule(users[0]) +
                  "," + TdsResponder::rule(users[1], c.grantReply) + "," + TdsResponder::rule(users[2]) + "," +
                  TdsResponder::rule(asSent(Dialect::databaseState()),
                                     "[" + TdsResponder::result(R"j([["state_desc", "nvarchar(60)"]])j", R"([["RESTORING"]])") + "]") + "]");
        ui.messages.clear();
        const Outcome r = z->Restore_DB("/zalohy/KATALOG_1.bak", "KATALOG");
        EXPECT_FALSE(r) << c.reason.toStdString();
        EXPECT_FALSE(ui.progressVisible);
        EXPECT_TRUE(ui.messages.isEmpty()) << "the caller tells the reason after its message";
        // Only the end is compared: the server's text with its error number and, after a failed
        // restore, the warning that the database is left in the state RESTORING.
        EXPECT_TRUE(r.reason.endsWith(c.reason)) << r.reason.toStdString();
        EXPECT_EQ(server->statements().size(), c.statements) << "nothing runs after the failure";
        EXPECT_FALSE(db->ADOConnection1.connected());
    }
}

// A restore the server keeps silent for twice the statement time-out: BACKUP and RESTORE carry
// the time-out CAS_OBNOVY of their own (0: none), and the progress window shows the elapsed time
// (and the server's percentage, where the driver hands it over while the statement runs).
TEST_F(TdsZalohy, ARestoreSilentPastTheStatementTimeOutIsNeverCutOff) {
    const QStringList users = asSent(Dialect::reattachUser());
    const struct Case {
        // With 0 the restore may stay silent for its 2.4 s and succeeds. With 1 it is cut off
        // after a second, which shows that the setting really reaches the statement.
        int casObnovy;
        bool ok;
    } cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.casObnovy);
        startWith("[" + headerRule("KATALOG") + "," +
                  TdsResponder::rule(asSent(Dialect::verifyBackup()), R"([{"progress": {"step": 50, "interval": 0.3}}])") + "," +
                  TdsResponder::rule(asSent(Dialect::restoreDatabase()),
                                     R"([{"delay": 2.4}, {"info": "RESTORE DATABASE successfully processed 350 pages.", "number": 3014}])") +
                  "," + TdsResponder::rule(users[0]) + "," + TdsResponder::rule(users[1]) + "," + TdsResponder::rule(users[2]) + "]");
        // The statement time-out of one second is shorter than the silence of 2.4 s, so a restore
        // that used it instead of CAS_OBNOVY would fail in the first case too.
        db->ADOConnection1.setTimeouts(5, 1);
        settings.CAS_OBNOVY = c.casObnovy;
        const Outcome r = z->Restore_DB("/zalohy/KATALOG_1.bak", "KATALOG");
        EXPECT_EQ(r.ok, c.ok) << r.reason.toStdString();
        const QString restore = asSent(Dialect::restoreDatabase());
        int restores = 0;
        for (const QJsonObject& q : server->requests())
            if (q["sql"].toString() == restore) {
                ++restores;
                // A restore cut off by its time-out is cancelled on the server with one attention;
                // one that ends by itself sends none.
                EXPECT_EQ(server->attentionsAfter(q), c.ok ? 0 : 1);
            }
        // A restore that timed out must not be sent a second time.
        EXPECT_EQ(restores, 1);
        if (!c.ok) {
            EXPECT_TRUE(r.reason.contains("Timeout")) << r.reason.toStdString();
            continue;
        }
        // FreeTDS hands a statement's messages over only when its reply ends (SQLExecDirect
        // returns with all of them), so during the silence the user sees the time going on.
        EXPECT_TRUE(ui.log.contains("progress text: Vykonávanie načítania databázy: KATALOG – uplynulo 0:01"))
            << ui.log.join('\n').toStdString();
        // The silence of 2.4 s is long enough for both 0:01 and 0:02 to be shown, so the time is
        // seen to move on and not just to appear once.
        EXPECT_TRUE(ui.log.contains("progress text: Vykonávanie načítania databázy: KATALOG – uplynulo 0:02"))
            << ui.log.join('\n').toStdString();
    }
}

// A restore under a name the module does not know creates a database only when confirmed, and
// then moves every file of the backup (RESTORE FILELISTONLY) to <name>_<logical name> in the
// server's default folders; onto a database that exists, the files go onto its current ones.
TEST_F(TdsZalohy, ARestoreUnderAnotherNameMovesTheFilesWhereTheServerKeepsThem) {
    // Two data files and a log, with Windows paths the target server does not have. Only the
    // logical name, the type and the extension may carry over into the new paths.
    const QByteArray fileList = "[" + TdsResponder::result(
        R"j([["LogicalName", "nvarchar(128)"], ["PhysicalName", "nvarchar(260)"], ["Type", "nvarchar(1)"]])j",
        R"([["KATALOG", "D:\\DATA\\KATALOG.mdf", "D"], ["KATALOG_log", "D:\\DATA\\KATALOG_log.ldf", "L"], ["KATALOG_2", "D:\\DATA\\KATALOG_2.ndf", "D"]])") + "]";
    const QByteArray noFiles = "[" + TdsResponder::result(
        R"j([["LogicalName", "nvarchar(128)"], ["PhysicalName", "nvarchar(260)"], ["Type", "int"]])j", "[]") + "]";
    // One file fewer than the backup holds. KATALOG and KATALOG_log take the places of STARY and
    // STARY_log; KATALOG_2 has no counterpart and goes beside the current data file as
    // STARY_KATALOG_2.ndf.
    const QByteArray currentFiles = "[" + TdsResponder::result(
        R"j([["LogicalName", "nvarchar(128)"], ["PhysicalName", "nvarchar(260)"], ["Type", "int"]])j",
        R"([["STARY", "/data/STARY.mdf", 0], ["STARY_log", "/log/STARY_log.ldf", 1]])") + "]";
    // One folder ends with a slash and the other does not, so both ways of joining a file name to
    // it are covered.
    const QByteArray defaults = "[" + TdsResponder::result(R"j([["DATA_PATH", "nvarchar(260)"], ["LOG_PATH", "nvarchar(260)"]])j",
                                                           R"([["/var/opt/mssql/data/", "/var/opt/mssql/log"]])") + "]";
    const QByteArray bkds = "[" + TdsResponder::result(R"j([["DATABAZA", "nvarchar(50)"]])j", R"([["KATALOG"], ["STARY"]])") + "]";
    const QStringList users = asSent(Dialect::reattachUser());
    const QString file = "/zalohy/KATALOG_1.bak";
    const struct Case {
        const char* target;
        std::optional<bool> nova;  // the command line's --new; unset: asked
        bool answer;
        const char* question;      // the start of the question asked; empty: none
        // Pairs of logical name and new path, in the order of the backup's file list.
        QStringList moves;         // empty: nothing restored
    } cases[] = {
        {"KATALOG_3", std::nullopt, true, "Vytvoriť novú databázu KATALOG_3?",
         {"KATALOG", "/var/opt/mssql/data/KATALOG_3_KATALOG.mdf", "KATALOG_log", "/var/opt/mssql/log/KATALOG_3_KATALOG_log.ldf",
          "KATALOG_2", "/var/opt/mssql/data/KATALOG_3_KATALOG_2.ndf"}},
        {"KATALOG_3", std::nullopt, false, "Vytvoriť novú databázu KATALOG_3?", {}},
        {"KATALOG_3", false, true, "", {}},
        {"KATALOG_3", true, true, "",
         {"KATALOG", "/var/opt/mssql/data/KATALOG_3_KATALOG.mdf", "KATALOG_log", "/var/opt/mssql/log/KATALOG_3_KATALOG_log.ldf",
          "KATALOG_2", "/var/opt/mssql/data/KATALOG_3_KATALOG_2.ndf"}},
        {"STARY", std::nullopt, true, "Súbor KATALOG_1.bak je záloha databázy KATALOG, nie databázy STARY.",
         {"KATALOG", "/data/STARY.mdf", "KATALOG_log", "/log/STARY_log.ldf", "KATALOG_2",
          "/data/STARY_KATALOG_2.ndf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.nova ? (*c.nova ? " --new" : " without --new") : " asked"));
        const bool exists = QString(c.target) == "STARY";
        startWith("[" + TdsResponder::rule(kBkdsList, bkds) + "," + headerRule("KATALOG") + "," +
                  TdsResponder::rule(asSent(Dialect::verifyBackup())) + "," +
                  TdsResponder::rule(asSent(Dialect::backupFileList()), fileList) + "," +
                  TdsResponder::rule(asSent(Dialect::databaseFiles()), exists ? currentFiles : noFiles) + "," +
                  TdsResponder::rule(Dialect::defaultFilePaths(), defaults) + "," +
                  TdsResponder::rule(asSent(Dialect::restoreDatabase(3))) + "," + TdsResponder::rule(users[0]) + "," +
                  TdsResponder::rule(users[1]) + "," + TdsResponder::rule(users[2]) + "]");
        // Has to follow startWith, which has just replaced z.
        z->novaDatabaza = c.nova;
        // Clears the log of the case before, from which the questions are read below. Assigning
        // keeps the same object, the one z was given in startWith.
        ui = ScriptedInteraction();
        ui.answers = {c.answer};
        const Outcome r = z->Restore_DB(file, c.target);
        EXPECT_EQ(r.ok, !c.moves.isEmpty()) << r.text().toStdString();
        QStringList questions;
        for (const QString& l : ui.log)
            if (l.startsWith("question: ")) questions << l.mid(10);
        if (*c.question) {
            ASSERT_EQ(questions.size(), 1) << ui.log.join("\n").toStdString();
            EXPECT_TRUE(questions[0].startsWith(QString::fromUtf8(c.question))) << questions[0].toStdString();
        } else {
            EXPECT_TRUE(questions.isEmpty());
        }
        QList<QJsonObject> restores;
        // Checks are collected along with restores: a refusal must come before either, and an
        // accepted restore gives exactly two requests, the check first.
        for (const QJsonObject& q : server->requests())
            if (q["sql"].toString().contains("RESTORE DATABASE") || q["sql"].toString().contains("VERIFYONLY")) restores << q;
        if (c.moves.isEmpty()) {
            EXPECT_TRUE(restores.isEmpty()) << "nothing is verified or restored";
            EXPECT_FALSE(r.text().isEmpty()) << "the refusal says why";
            if (c.nova) {
                EXPECT_TRUE(r.text().contains("--new")) << r.text().toStdString();
            }
            continue;
        }
        ASSERT_EQ(restores.size(), 2);
        EXPECT_EQ(restores[1]["sql"].toString(), asSent(Dialect::restoreDatabase(3)));
        // Eight bound values: the target, the backup file and three pairs. The 3 in
        // restoreDatabase(3) is the number of files in fileList, and the two must change together.
        EXPECT_EQ(params(restores[1]), QStringList({c.target, file}) + c.moves);
    }
}

// A restored database without a user named after the system login: nothing to drop (15008), the
// access is granted all the same and the restore succeeds.
TEST_F(TdsZalohy, ARestoredDatabaseWithoutTheSystemUserGetsItsAccessGranted) {
    const QStringList users = asSent(Dialect::reattachUser());
    startWith("[" + headerRule("KATALOG") + "," + TdsResponder::rule(asSent(Dialect::verifyBackup())) + "," +
              TdsResponder::rule(asSent(Dialect::restoreDatabase())) + "," +
              TdsResponder::rule(users[0], R"([{"error": "User 'modul' does not exist in the current database.", "number": 15008}])") +
              "," + TdsResponder::rule(users[1], R"([{"info": "Granted database access to 'modul'.", "number": 15006}])") + "," +
              TdsResponder::rule(users[2]) + "]");
    // Error 15008 is forgiven only as the answer to the drop; an error from the grant, such as
    // 15023 in the test above, fails the restore.
    const Outcome r = z->Restore_DB("/zalohy/KATALOG_1.bak", "KATALOG");
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    const QStringList sent = server->statements();
    EXPECT_EQ(strings(sent.mid(sent.size() - 3)), strings(users)) << "the grant and the role follow the refused drop";
}

// Every BACKUP keeps its file (RETAINDAYS); a file the server already holds a kept backup in is
// refused (4030) and the backup goes on to the next number, whether the module sees the folder
// (its claim of the refused name removed) or not.
TEST_F(TdsZalohy, ABackupTheServerRefusesToOverwriteTakesTheNextNumber) {
    const QString backup = asSent(Dialect::backupDatabase());
    // The refusal is the first of two errors. The 3013 after it also ends an ordinary failed
    // backup, which is not tried again, so the next number has to be chosen by the 4030 and not by
    // the last error.
    const QByteArray kept =
        R"([{"error": "The medium on device 'X' expires on Jan  1 2125 12:00AM and cannot be overwritten.", "number": 4030},
            {"error": "BACKUP DATABASE is terminating abnormally.", "number": 3013}])";
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "folder seen here" : "folder only on the server");
        // The refusal is given twice, then the backup succeeds: KATALOG_1.bak and KATALOG_2.bak
        // are refused and KATALOG_3.bak is written, three requests in all.
        startWith("[" + TdsResponder::rule(backup, kept, 2) + "," + TdsResponder::rule(backup, backupReply(0.0)) + "]");
        // Read after startWith, which sets folder. The Windows path stands for a folder that only
        // the server can see.
        const QString target = visible ? folder : QStringLiteral("D:\\zalohy\\");
        const Outcome r = z->Backup_DB("KATALOG", target);
        EXPECT_TRUE(r.ok) << r.reason.toStdString();
        const QList<QJsonObject> sent = backups();
        ASSERT_EQ(sent.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString path = joinBackupFolder(target, QStringLiteral("KATALOG_%1.bak").arg(i + 1));
            EXPECT_EQ(params(sent[i]), (QStringList{"KATALOG", path, "KATALOG BackUp"}));
            if (visible) {
                // The responder writes no files, so a file found here is the module's own claim of
                // the name: gone for numbers 1 and 2, kept for 3.
                EXPECT_EQ(QFileInfo::exists(path), i == 2) << "only the name the backup went to stays claimed";
            }
        }
        EXPECT_TRUE(sent[0]["sql"].toString().contains("RETAINDAYS = 36500"));
    }
}

}  // namespace
