// Backups and restores on the embedded engine: the file names, the set of five databases with its
// collected messages, the ZALOHA record, the restore questions and a real round trip.
#include "session/Davka.h"
#include "settings/IniFile.h"
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/SidecarLock.h"
#include "db/Zalohy.h"
#include "store/schema/Schema.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SqlFile.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

// Compared as a whole string wherever a run succeeds, for the complete set as well as for a single
// database, so both paths must end with exactly this wording.
const QString kOk = QStringLiteral("Zálohovanie prebehlo v poriadku.");
const QString kNoNikde = QStringLiteral("Databáza neexistuje: NIKDE");
// The mix of a comment line, a blank line, spaces around one equals sign, a second section and
// CRLF endings is deliberate input: tests compare the file byte for byte after a run, so a rewrite
// that normalised any of it would fail.
const QByteArray kCentral =
    "; centralny INI systemu\r\n[DATABAZY]\r\nSQLK=x\r\nBDS=SYS\r\nZALOHA=1. 1. 2020\r\nBOD = BOD \r\n"
    "\r\n[INE]\r\nKLUC=hodnota\r\n";

// A failed ASSERT_TRUE leaves only this helper, which is why it returns void; the calling test
// goes on. Truncate replaces existing content, and the bytes reach the disk when f closes at the
// end of the function, before the caller reads the file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads the same as an empty one. The tests therefore compare the
// result with non-empty content, where a missing file shows up as a mismatch.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A temporary server folder with five database files, a backup folder and a central INI. Member
// order matters: z works on db, and db on s and ui, so destruction runs from z back to tmp, which
// removes the folder last. The tests change s and ui in place after SetUp and the objects see the
// new values, so neither may be swapped for another object.
struct ZalohyTest : ::testing::Test {
    QTemporaryDir tmp;
    QDir dir;
    QString backups;
    ModuleSettings s;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Zalohy> z;
    QList<uint16_t> selected;  // IDs Kontrola_BKD was asked for

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        dir = QDir(tmp.path());
        dir.mkdir("servery");
        dir.mkdir("zalohy");
        backups = dir.filePath("zalohy") + "/";
        const QString server = dir.filePath("servery");
        // The number after the name is the structure version stored in the file, which a restore
        // checks. SYS holds the list of BKDs, here one row with ID 1, matching s.BKD below; the
        // name is stored with spaces around it.
        fixture::makeDatabase(server, "SYS", 3,
                              fixture::bdsSchema() << "INSERT INTO BKDS (ID_BKD, DATABAZA) VALUES (1, ' KATALOG ')");
        // Two rows are the mark of the original content. The restore tests delete one or both from
        // the live file, and a count of 2 afterwards can only come from the backup.
        fixture::makeDatabase(server, "KATALOG", 4,
                              fixture::bkdSchema() << "INSERT INTO PARAM_01 (ID_PARAM, ID_MAJ_PARAM, ID_TYP_PARAM, ID_HODN) "
                                                      "VALUES (100000001, 0, 1, 0), (100000002, 100000001, 1, 0)");
        // These three have just a table T, which belongs to neither the BDS nor the BKD schema, so
        // restores treat them as databases whose structure the module does not own.
        for (const char* name : {"OBJ", "UCT", "ZAK"})
            fixture::makeDatabase(server, name, 1, {"CREATE TABLE T (A INTEGER)"});
        // A prefix that a database name is appended to, as the restore test does when it builds
        // SQLI from SQLK and PREVODY.
        s.SQLK = fixture::embeddedPrefix(server);
        s.SYSUSER = "sys";
        s.DBUSER = "admin";
        s.ZALOHY = backups;
        s.CONFIG = dir.filePath("central.ini");
        writeFile(s.CONFIG, kCentral);
        s.BDS = "SYS";
        s.BKD = 1;
        s.BKD_DATABAZA = "KATALOG";
        s.BOD = "OBJ";
        s.BDU = "UCT";
        s.BDZ = "ZAK";
        db = std::make_unique<Databases>(s, ui);
        z = std::make_unique<Zalohy>(*db, ui);
        // A fixed day makes the date written to ZALOHA predictable; date() below formats the same
        // day for the comparison.
        z->dnes = [] { return QDate(2024, 5, 3); };
        // Plays the part of the store's BKD selection. It notes each requested ID and opens
        // KATALOG for ID 1 only; for another ID the && stops before Open_BKD, so nothing is opened
        // and the caller gets false.
        z->Kontrola_BKD = [this](uint16_t id, uint16_t mutacia) {
            EXPECT_EQ(mutacia, 0);
            selected << id;
            return id == 1 && db->Open_BKD("KATALOG", id, false);
        };
        db->ADOConnection1.setRecording(true);
    }
    // Sorted by name, so the list shows which files exist but not the order they were made in; for
    // the order, use backupStatements().
    QStringList backupFiles() const { return QDir(backups).entryList({"*.bak"}, QDir::Files, QDir::Name); }
    // The connection keeps what it recorded until clearRecorded(), so the result covers all BACKUP
    // statements of the test so far, not just those of the last call.
    QList<SentStatement> backupStatements() const {
        QList<SentStatement> out;
        for (const SentStatement& st : db->ADOConnection1.recorded())
            if (st.sql.startsWith("BACKUP")) out << st;
        return out;
    }
    // Formatted with the system locale just as the INI record is, so the expected text follows the
    // machine's settings instead of being a fixed string.
    static QString date() { return QLocale::system().toString(QDate(2024, 5, 3), QLocale::ShortFormat); }
};

// The lowest free number wins, not the highest plus one: with 1, 2 and 4 taken the answer is 3,
// and Y_1000 does not keep Y from starting at 1. Asking twice gives the same X_3, so this function
// only proposes a name and reserves nothing.
TEST(ZalohyNazvy, NextFreeFileNameInTheFolder) {
    QTemporaryDir tmp;
    const QString folder = tmp.path();
    for (const char* existing : {"X_1.bak", "X_2.bak", "X_4.bak", "Y_1000.bak"}) writeFile(folder + "/" + existing, "");
    EXPECT_EQ(nextBackupPath(folder + "/", "X"), folder + "/X_3.bak");
    EXPECT_EQ(nextBackupPath(folder, "X"), folder + "/X_3.bak") << "the folder without a separator";
    EXPECT_EQ(nextBackupPath(folder, "Y"), folder + "/Y_1.bak");
    // The separator is taken from the folder text itself. A path with backslashes is joined with a
    // backslash even where the local separator is a slash, because the path is meant for the
    // server's machine.
    EXPECT_EQ(joinBackupFolder("D:\\Zalohy", "X_1.bak"), "D:\\Zalohy\\X_1.bak") << "a server path keeps its separator";
    EXPECT_EQ(joinBackupFolder("D:\\Zalohy\\", "X_1.bak"), "D:\\Zalohy\\X_1.bak");
    // A refused name gives the same empty path as running out of numbers, so a caller has a single
    // failure value to test for.
    for (const char* name : {"", "..", "a/b", "..\\x", "c:x"})
        EXPECT_EQ(nextBackupPath(folder, name), QString()) << "a name leading out of the folder: " << name;

    for (int n = 1; n <= 1000; ++n) writeFile(folder + "/Z_" + QString::number(n) + ".bak", "");
    EXPECT_EQ(nextBackupPath(folder, "Z"), QString()) << "all 1000 names are taken";

    // The last four characters are dropped whatever they are, provided the name is longer than
    // that: X_3.bak gives X_3 and BKD.BAK gives BKD, abcde shrinks to a, while abcd has exactly
    // four and stays whole.
    for (auto [path, proposal] : {std::pair{"/z/X_3.bak", "X_3"}, {"/z/abcd", "abcd"}, {"/z/abcde", "a"},
                                  {"/z/BKD.BAK", "BKD"}})
        EXPECT_EQ(proposedDatabaseName(path), proposal) << path;
}

// Backup_DB reports the two kinds of failure differently. When no file name is left it shows a
// message itself; when the database engine fails it just returns false and leaves the message to
// its caller.
TEST_F(ZalohyTest, BackupOfOneDatabaseTakesTheNextNumberAndNeverOverwrites) {
    writeFile(backups + "OBJ_1.bak", "stara");
    writeFile(backups + "OBJ_2.bak", "stara");
    ASSERT_TRUE(z->Backup_DB("OBJ", backups));
    EXPECT_TRUE(QFileInfo(backups + "OBJ_3.bak").size() > 0);
    EXPECT_EQ(readFile(backups + "OBJ_1.bak"), "stara");
    ASSERT_EQ(backupStatements().size(), 1);
    // The parameters are bound in this order: the database, the target file, the name of the
    // backup set. OBJ_1 and OBJ_2 exist, so the target is number 3.
    EXPECT_EQ(backupStatements()[0].params, (QVariantList{"OBJ", backups + "OBJ_3.bak", "OBJ BackUp"}));
    EXPECT_EQ(ui.log, (QStringList{"progress text: Vytváranie zálohy databázy: OBJ"}));

    // Numbers 1 and 2 were written above and 3 came from the backup, so filling 4 to 1000 uses up
    // the whole range.
    for (int n = 4; n <= 1000; ++n) writeFile(backups + "OBJ_" + QString::number(n) + ".bak", "");
    EXPECT_FALSE(z->Backup_DB("OBJ", backups));
    EXPECT_EQ(ui.messages, (QStringList{"Nebolo možné vytvoriť názov záložného súboru databázy: OBJ"}));
    EXPECT_FALSE(z->Backup_DB("NIKDE", backups)) << "a database the server lacks";
    EXPECT_EQ(ui.messages.size(), 1) << "a database error gives no message of its own";
}

TEST_F(ZalohyTest, CompleteRunBacksUpAllFiveInOrderAndRecordsTheDate) {
    const Outcome r = z->backupAll();
    EXPECT_TRUE(r.ok);
    // Alphabetical because of backupFiles(); the real sequence, BDS, BKD, BOD, BDU, BDZ, is
    // checked from the statements that follow.
    EXPECT_EQ(backupFiles(), (QStringList{"KATALOG_1.bak", "OBJ_1.bak", "SYS_1.bak", "UCT_1.bak", "ZAK_1.bak"}));
    QStringList order;
    for (const SentStatement& st : backupStatements()) order << st.params.value(0).toString();
    EXPECT_EQ(order, (QStringList{"SYS", "KATALOG", "OBJ", "UCT", "ZAK"})) << "one BACKUP statement each, in order";
    // The first backup opens the configured BKD through Kontrola_BKD and leaves it open, so the
    // other four find a connection and do not ask again.
    EXPECT_EQ(selected, (QList<uint16_t>{1})) << "the configured BKD is selected once";
    EXPECT_EQ(ui.log.first(), "progress: Správa dát | Vytváranie záloh databáz");
    // The progress display has to be gone before the message box opens, hence the check on the
    // last two log entries and their order.
    EXPECT_EQ(ui.log.mid(ui.log.size() - 2), (QStringList{"progress hide", "message: " + kOk}));
    EXPECT_EQ(ui.messages, QStringList{kOk});

    // The expected file is built from the original bytes with one replacement, so the comparison
    // also covers the comment, the spacing and the section after DATABAZY.
    QByteArray expected = kCentral;
    expected.replace("ZALOHA=1. 1. 2020", "ZALOHA=" + date().toUtf8());
    EXPECT_EQ(readFile(s.CONFIG), expected) << "only the ZALOHA line changes";

    // A second run writes the next numbers.
    z->backupAll();
    EXPECT_TRUE(QFile::exists(backups + "SYS_2.bak"));
    EXPECT_TRUE(QFile::exists(backups + "ZAK_2.bak"));
}

// The run goes through all five roles and joins the errors into one message. A missing name adds
// one sentence ending in a space; an engine failure adds its sentence, then a new line with the
// database name and the reason. One failure is enough to keep the date from being written.
TEST_F(ZalohyTest, MissingNamesAndFailedBackupsAreCollectedAndNoDateIsWritten) {
    struct Case {
        const char* what;
        std::function<void(ModuleSettings&)> change;
        QString errors;
        // Five less the number of roles that fail: one cleared name leaves 4 files, two cleared
        // names leave 3.
        int backedUp;
    };
    const Case cases[] = {
        {"BOD empty", [](ModuleSettings& m) { m.BOD.clear(); },
         "Chýba názov BOD databázy, preto nebola zálohovaná. ", 4},
        {"BKD list not read", [](ModuleSettings& m) { m.BKD_DATABAZA.clear(); },
         "Chýba názov BKD databázy, preto nebola zálohovaná. ", 4},
        {"BDS and BDZ empty", [](ModuleSettings& m) { m.BDS.clear(); m.BDZ.clear(); },
         "Chýba názov BDS databázy, preto nebola zálohovaná. Chýba názov BDZ databázy, preto nebola zálohovaná. ", 3},
        {"BDU unknown to the server", [](ModuleSettings& m) { m.BDU = "NIKDE"; },
         "Nastala chyba pri načítavaní databázy: NIKDE, preto nebola zálohovaná. \nNIKDE: " + kNoNikde, 4},
    };
    // Each case edits the very settings that db works with, so they are put back from this copy
    // first; otherwise the names cleared by earlier cases would add their errors to later ones.
    const ModuleSettings original = s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the connections and removing the files gives each case a fresh start, so that
        // the file count below belongs to this case alone.
        db->CloseBDS_BKD_IMP();
        for (const QString& f : backupFiles()) QFile::remove(backups + f);
        // Assigned into the existing object instead of creating a new one, because db and z keep
        // using this ui.
        ui = ScriptedInteraction();
        s = original;
        c.change(s);
        const Outcome r = z->backupAll();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(ui.messages, QStringList{"Pri zálohovaní sa vyskytli tieto chyby: " + c.errors})
            << ui.messages.join(" | ").toStdString();
        EXPECT_EQ(backupFiles().size(), c.backedUp) << "a failure does not stop the others";
        EXPECT_EQ(readFile(s.CONFIG), kCentral);
        EXPECT_FALSE(ui.progressVisible);
    }
}

TEST_F(ZalohyTest, BackupFolderMustExist) {
    writeFile(dir.filePath("subor"), "x");
    // Three ways of not being a folder: no path at all, a path that does not exist, and a path
    // that leads to an ordinary file.
    for (const QString& folder : {QString(), dir.filePath("nie je"), dir.filePath("subor")}) {
        ui = ScriptedInteraction();
        s.ZALOHY = folder;
        EXPECT_FALSE(z->backupAll().ok);
        // The folder is checked before the database name is asked for, which is why prompts stays
        // empty. Each of the two calls shows its own message, so the same text appears twice.
        EXPECT_EQ(z->backupChosen().message, "Neexistuje cesta: " + folder);
        EXPECT_EQ(ui.messages, (QStringList{"Neexistuje cesta: " + folder, "Neexistuje cesta: " + folder}));
        EXPECT_TRUE(ui.prompts.isEmpty());
    }
    EXPECT_TRUE(backupStatements().isEmpty());

    // Without the trailing separator the folder is as good.
    ui = ScriptedInteraction();
    s.ZALOHY = dir.filePath("zalohy");
    EXPECT_TRUE(z->backupAll().ok);
    EXPECT_EQ(backupFiles().size(), 5);
}

TEST_F(ZalohyTest, AFolderTheServerCannotWriteIsAFailedBackup) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Read and search rights stay, so the folder still passes the existence check and the failure
    // comes from the write itself.
    QFile::setPermissions(dir.filePath("zalohy"), QFile::ReadOwner | QFile::ExeOwner);
    const Outcome r = z->backupAll();
    // Restored before the checks, since the temporary folder has to be writable again for its
    // content to be removed.
    QFile::setPermissions(dir.filePath("zalohy"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("Pri zálohovaní sa vyskytli tieto chyby: Nastala chyba pri načítavaní databázy: SYS"));
}

// The ZALOHA record is secondary to the backup: if it cannot be written the user gets a notice
// first and the success message after it, and the outcome stays ok.
TEST_F(ZalohyTest, CentralIniThatVanishedOrIsReadOnlyGetsItsMessageAndTheBackupStillSucceeds) {
    QFile::remove(s.CONFIG);
    EXPECT_TRUE(z->backupAll().ok);
    EXPECT_EQ(ui.messages, (QStringList{"Nebolo možné vykonať záznam o vykonaní zálohy.", kOk}));
    EXPECT_FALSE(QFile::exists(s.CONFIG)) << "no central INI is made up";

    // A plain return and not a skip, because the first half of the test has already been checked.
    if (geteuid() == 0) return;  // root writes read-only files
    writeFile(s.CONFIG, kCentral);
    QFile::setPermissions(s.CONFIG, QFile::ReadOwner);
    ui = ScriptedInteraction();
    EXPECT_TRUE(z->backupAll().ok);
    EXPECT_EQ(ui.messages, (QStringList{"Nebolo možné vykonať záznam o vykonaní zálohy.", kOk}));
    EXPECT_EQ(readFile(s.CONFIG), kCentral);
}

TEST_F(ZalohyTest, WithoutTheConfiguredBkdTheBackupRunsOnMaster) {
    // The fixture's hook opens nothing for ID 7, so the connection falls back to MASTER. A BACKUP
    // statement names its database in a parameter and does not depend on which one is current.
    s.BKD = 7;  // no such BKD
    ASSERT_TRUE(z->Backup_DB("SYS", backups));
    EXPECT_EQ(selected, (QList<uint16_t>{7}));
    EXPECT_EQ(db->ADOConnection1.databaseName(), "MASTER");
    EXPECT_TRUE(db->AktBKD.name.isEmpty());

    // Calling an empty std::function throws, so Backup_DB has to test the hook before using it;
    // without one it goes on as if the selection had failed.
    z->Kontrola_BKD = nullptr;  // the store not attached
    EXPECT_TRUE(z->Backup_DB("OBJ", backups));

    // An open BKD is used as it is, and left open.
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
    selected.clear();
    // This hook would both record a call and refuse it, so an empty list proves that an open BKD
    // is used without asking.
    z->Kontrola_BKD = [this](uint16_t id, uint16_t) { selected << id; return false; };
    EXPECT_TRUE(z->Backup_DB("UCT", backups));
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(db->ADOConnection1.databaseName(), "KATALOG");
    EXPECT_EQ(db->AktBKD.name, "KATALOG");
}

TEST_F(ZalohyTest, BackupOfOneDatabaseAsksForItsName) {
    // One answer is used up per prompt, in order: cancelled, blank, a name with spaces around it,
    // an unknown database. The four backupChosen() calls below depend on this order.
    ui.values = {std::nullopt, QString("  "), QString(" OBJ "), QString("NIKDE")};
    z->backupChosen();  // cancelled
    z->backupChosen();  // blank
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(backupFiles().isEmpty());
    ASSERT_EQ(ui.prompts.size(), 2);
    EXPECT_EQ(ui.prompts[0].layout, 2);
    EXPECT_EQ(ui.prompts[0].selector, 150);
    EXPECT_EQ(ui.prompts[0].initial, QString());
    EXPECT_EQ(ui.prompts[0].lines, (QStringList{"", "Zadaj názov databázy", "SYS, KATALOG, OBJ, UCT, ZAK ..."}));

    ui.log.clear();
    EXPECT_TRUE(z->backupChosen().ok);
    EXPECT_EQ(backupFiles(), QStringList{"OBJ_1.bak"});
    // The first entry is skipped because it was logged before the progress display appeared; the
    // rest must match in full, with the display hidden before the message.
    EXPECT_EQ(ui.log.mid(1), (QStringList{"progress: Správa dát | Vytváranie zálohy databázy: OBJ",
                                          "progress text: Vytváranie zálohy databázy: OBJ", "progress hide",
                                          "message: " + kOk}));
    EXPECT_FALSE(z->backupChosen().ok);
    // Backup_DB is silent about an engine failure, so this text comes from backupChosen(), which
    // appends the engine's reason after a line break.
    EXPECT_EQ(ui.messages.last(), "Nastala chyba pri načítavaní databázy: NIKDE. \n" + kNoNikde)
        << "the engine's reason on the line after: " << ui.messages.last().toStdString();
    EXPECT_EQ(readFile(s.CONFIG), kCentral) << "one database leaves no ZALOHA record";
}

TEST_F(ZalohyTest, RestoreRoundTripOnTheEmbeddedEngine) {
    ASSERT_TRUE(z->Backup_DB("KATALOG", backups));
    // A restore is allowed only while the module has no database open, and the live file is
    // changed directly in the next step.
    db->CloseBDS_BKD_IMP();
    const QString server = dir.filePath("servery");
    // Called for an existing file, makeDatabase runs the statements on it. The live PARAM_01 is
    // now empty while KATALOG_1.bak still holds two rows.
    fixture::makeDatabase(server, "KATALOG", 4, {"DELETE FROM PARAM_01"});
    writeFile(backups + "KATALOG_2.bak", "nie je to zaloha");
    ui = ScriptedInteraction();

    ui.files = {backups + "KATALOG_1.bak"};
    ui.values = {QString(" KATALOG ")};
    EXPECT_TRUE(z->restoreChosen("/fallback").ok);
    // The file dialog starts in the configured backup folder, without its trailing separator; the
    // argument of restoreChosen() is used only when that folder is not set.
    EXPECT_EQ(ui.log.first(), "file: " + dir.filePath("zalohy"));
    ASSERT_EQ(ui.prompts.size(), 1);
    EXPECT_EQ(ui.prompts[0].lines, (QStringList{"", "Zadaj názov databázy"}));
    // The proposal is the file name less its extension, so the backup number stays in it and the
    // user has to type the real database name, which is then trimmed.
    EXPECT_EQ(ui.prompts[0].initial, "KATALOG_1");
    EXPECT_EQ(ui.messages, QStringList{"Databáza: KATALOG bola úspešne načítaná."});
    EXPECT_EQ(ui.log.mid(2, 2), (QStringList{"progress: Správa dát | Vykonávanie načítania databázy: KATALOG",
                                             "progress hide"}));
    EXPECT_FALSE(db->ADOConnection1.connected()) << "a restore leaves the connection closed";
    EXPECT_TRUE(db->AktBKD.name.isEmpty());
    EXPECT_EQ(SqlFile(server + "/KATALOG.sqlite").column("SELECT count(*) FROM PARAM_01"), QStringList{"2"});
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false)) << "the restored database opens with its version";

    // Once a BKD is open the restore is refused, and the handler reports the failure too.
    ui = ScriptedInteraction();
    ui.files = {backups + "KATALOG_1.bak"};
    ui.values = {QString("KATALOG")};
    EXPECT_FALSE(z->restoreChosen("/fallback").ok);
    // Two messages in this order: the refusal by the restore itself, then the general failure from
    // the handler that called it. The second has no reason line, since no database error took
    // place.
    EXPECT_EQ(ui.messages,
              (QStringList{"Načítanie databázy môžete vykonávať len pred vstupom do databáz. Príkaz nebude "
                           "vykonaný. Ak ho chcete vykonať zatvorte a otvorte znovu modul.",
                           "Nastala chyba pri načítavaní databázy: KATALOG"}));
    EXPECT_FALSE(ui.progressVisible);
    db->CloseBDS_BKD_IMP();

    // A file that is not a backup, or a name that cannot be a database, fails with the reason
    // and the failure message, and changes nothing.
    for (const char* name : {"KATALOG", "a;Folder=/etc"}) {
        ui = ScriptedInteraction();
        // Each case has a single cause of failure: KATALOG is a valid name paired with a file that
        // is no backup, and the other name is invalid but paired with the good KATALOG_1.bak.
        ui.files = {backups + (QString(name) == "KATALOG" ? "KATALOG_2.bak" : "KATALOG_1.bak")};
        ui.values = {QString(name)};
        EXPECT_FALSE(z->restoreChosen("/fallback").ok);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].startsWith("Nastala chyba pri načítavaní databázy: " + QString(name) + "\n"))
            << ui.messages[0].toStdString();
        EXPECT_FALSE(ui.progressVisible);
        EXPECT_FALSE(db->ADOConnection1.connected());
    }
    EXPECT_EQ(SqlFile(server + "/KATALOG.sqlite").column("SELECT count(*) FROM PARAM_01"), QStringList{"2"});
}

TEST_F(ZalohyTest, RestoreCancelledShowsNothing) {
    // An empty file is enough here, because the content is not looked at before a database name
    // has been confirmed.
    writeFile(backups + "X_3.bak", "");
    struct Case {
        const char* what;
        QStringList files;
        QList<std::optional<QString>> values;
        int prompts;
    };
    // The last number tells how far the dialog got. No file or a missing file ends it before the
    // name prompt, giving 0; cancelling or leaving the name blank ends it at the prompt, giving 1.
    // The path with spaces around it still reaches the prompt, so it is trimmed.
    const Case cases[] = {
        {"file dialog cancelled", {}, {}, 0},
        {"file gone", {backups + "Y_1.bak"}, {}, 0},
        {"name dialog cancelled", {" " + backups + "X_3.bak "}, {std::nullopt}, 1},
        {"blank name", {backups + "X_3.bak"}, {QString("   ")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui = ScriptedInteraction();
        ui.files = c.files;
        ui.values = c.values;
        EXPECT_FALSE(z->restoreChosen("/fallback").ok);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_FALSE(ui.log.join('\n').contains("progress"));
        // Has to be an ASSERT, because the next check reads prompts[0].
        ASSERT_EQ(ui.prompts.size(), c.prompts);
        if (c.prompts) {
            EXPECT_EQ(ui.prompts[0].initial, "X_3");
        }
    }
    s.ZALOHY.clear();
    ui = ScriptedInteraction();
    z->restoreChosen("/fallback");
    EXPECT_EQ(ui.log, QStringList{"file: /fallback"}) << "without a backup folder: the executable's folder";
}

TEST_F(ZalohyTest, BatchRunLearnsTheBkdFromTheListAndBacksUpEverything) {
    s.BKD_DATABAZA.clear();
    // The second row and the trailing spaces make the lookup prove itself: the name must come from
    // the row whose ID equals s.BKD, here 1, and be trimmed before use.
    fixture::makeDatabase(dir.filePath("servery"), "SYS", 3,
                          {"INSERT INTO BKDS (ID_BKD, DATABAZA) VALUES (2, 'INY')",
                           "UPDATE BKDS SET DATABAZA = 'KATALOG  ' WHERE ID_BKD = 1"});
    Outcome r = Davkove_Spracovanie(101, *db, *z);
    EXPECT_TRUE(r.ok);
    // Tells the caller that the user has already seen the message, so it need not be reported
    // again. The last part of this test has the opposite case: shown is false and the text is in
    // message.
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(s.BKD_DATABAZA, "KATALOG") << "the matching row, trimmed";
    EXPECT_EQ(ui.messages, QStringList{kOk});
    EXPECT_EQ(backupFiles().size(), 5);

    // An empty BKD list: the backup still runs and reports the BKD as missing.
    fixture::makeDatabase(dir.filePath("servery"), "SYS", 3, {"DELETE FROM BKDS"});
    s.BKD_DATABAZA.clear();
    ui = ScriptedInteraction();
    r = Davkove_Spracovanie(101, *db, *z);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ui.messages, QStringList{"Pri zálohovaní sa vyskytli tieto chyby: Chýba názov BKD databázy, "
                                       "preto nebola zálohovaná. "});

    // Modes above 101 do nothing.
    ui = ScriptedInteraction();
    r = Davkove_Spracovanie(150, *db, *z);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(ui.log.isEmpty());

    // No BKD list to read: the run ends without a message box but with a failed outcome.
    fixture::makeDatabase(dir.filePath("servery"), "SYS", 3, {"DROP TABLE BKDS"});
    r = Davkove_Spracovanie(101, *db, *z);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.shown);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}


// The faults an office meets: damaged files, databases in use, files deleted underneath.

QString serverFile(const QDir& dir, const QString& name) { return dir.filePath("servery/" + name + ".sqlite"); }

// Each damaged or foreign file is tried on a target and must be turned down with its own reason,
// leaving the target's content as it was and no temporary file in the server folder.
TEST_F(ZalohyTest, RestoreRefusesAnythingButACompleteBackupOfItsKindAndChangesNothing) {
    ASSERT_TRUE(z->Backup_DB("KATALOG", backups));
    ASSERT_TRUE(z->Backup_DB("SYS", backups));
    ASSERT_TRUE(z->Backup_DB("OBJ", backups));
    db->CloseBDS_BKD_IMP();
    const QByteArray katalog = readFile(backups + "KATALOG_1.bak");
    // The backup has to be longer than the pieces cut from it below, so that half of it and its
    // first three pages of 4096 bytes are both really incomplete.
    ASSERT_GT(katalog.size(), 4 * 4096);
    writeFile(backups + "empty_1.bak", "");
    writeFile(backups + "half_1.bak", katalog.left(katalog.size() / 2));
    writeFile(backups + "pages_1.bak", katalog.left(4096 * 3));  // cut at a page boundary
    writeFile(backups + "garbage_1.bak", QByteArray(50000, 'x'));
    // A copy, so changing its first byte leaves katalog as it was read.
    QByteArray header = katalog;
    header[0] = 'X';  // one byte of the header: no SQLite file any more
    writeFile(backups + "header_1.bak", header);
    fixture::makeDatabase(dir.path(), "tables0", 4);  // a database without any table
    QFile::copy(dir.filePath("tables0.sqlite"), backups + "tables0_1.bak");
    // All the tables of a BKD are present and only the structure version differs from the 4 of the
    // live database, so the version check alone has to refuse it.
    fixture::makeDatabase(dir.path(), "version9", 9, fixture::bkdSchema());
    QFile::copy(dir.filePath("version9.sqlite"), backups + "version9_1.bak");
    // Copies of open databases: the newest commits are in the WAL or a hot journal beside them.
    QFile::copy(backups + "KATALOG_1.bak", backups + "live_1.bak");
    // The .bak file itself is a complete backup; the file lying next to it is the only reason for
    // refusal. The same holds for the journal case below.
    writeFile(backups + "live_1.bak-wal", QByteArray(4096, 'w'));
    QFile::copy(backups + "KATALOG_1.bak", backups + "hot_1.bak");
    // Eight header bytes and 504 more make 512. What counts is that the header is not zeroed, in
    // contrast to the journal written at the end of this test, which is accepted.
    writeFile(backups + "hot_1.bak-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\1'));
    // The import database: its own tables only (the demo's are built by the schema elsewhere).
    fixture::makeDatabase(dir.filePath("servery"), "PREVODY", 1, {"CREATE TABLE SYS_FARB (A INTEGER)"});
    // Setting SQLI makes PREVODY the import database, so a restore into it looks for that
    // database's own table SYS_FARB.
    s.SQLI = s.SQLK + "PREVODY";

    struct Case {
        const char* file;
        const char* target;
        const char* reason;  // part of the layer's message
    };
    // The target decides which check applies. KATALOG, SYS and PREVODY must find their own tables
    // in the file. OBJ and ZAK have no known structure, so there the file is recognised by its
    // content and refused when it is a BDS or BKD backup.
    const Case cases[] = {
        {"empty_1.bak", "KATALOG", "neobsahuje žiadne tabuľky"},
        {"half_1.bak", "KATALOG", "nie je úplná záloha"},
        {"pages_1.bak", "KATALOG", "nie je úplná záloha"},
        {"garbage_1.bak", "KATALOG", "nie je úplná záloha"},
        {"header_1.bak", "KATALOG", "nie je úplná záloha"},
        {"tables0_1.bak", "OBJ", "neobsahuje žiadne tabuľky"},
        {"SYS_1.bak", "KATALOG", "chýba tabuľka PARAM_01"},    // another database's backup
        {"KATALOG_1.bak", "SYS", "chýba tabuľka BKDS"},
        {"version9_1.bak", "KATALOG", "verziu štruktúry 9"},
        {"empty_1.bak", "OBJ", "neobsahuje žiadne tabuľky"},
        {"KATALOG_1.bak", "OBJ", "je záloha databázy BKD, nie databázy OBJ"},  // a schema the module does not own
        {"SYS_1.bak", "ZAK", "je záloha databázy BDS, nie databázy ZAK"},
        {"KATALOG_1.bak", "PREVODY", "nie je záloha databázy PREVODY: chýba tabuľka SYS_FARB"},
        {"live_1.bak", "KATALOG", "je kópia otvorenej databázy: vedľa neho je live_1.bak-wal"},
        {"hot_1.bak", "KATALOG", "je kópia otvorenej databázy: vedľa neho je hot_1.bak-journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " into " + c.target);
        const QStringList before = fixture::dump(serverFile(dir, c.target));
        ui = ScriptedInteraction();
        ui.answers = {true};  // another database's backup: put in place when it passes the checks
        db->ADOConnection1.clearRecorded();
        const Outcome r = z->restoreNamed(backups + c.file, c.target);
        EXPECT_FALSE(r.ok);
        // One message: the restore's own sentence first, the layer's reason on the line after.
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].startsWith("Nastala chyba pri načítavaní databázy: " + QString(c.target) + "\n"))
            << ui.messages[0].toStdString();
        // Everything after the first line break is searched, so a reason that slipped into the
        // first sentence would not count.
        EXPECT_TRUE(ui.messages[0].section('\n', 1).contains(QString::fromUtf8(c.reason))) << ui.messages[0].toStdString();
        EXPECT_EQ(fixture::dump(serverFile(dir, c.target)), before) << "the database is untouched";
        // The .obnova files are the temporary files of a restore; a refused one has to remove its
        // own.
        EXPECT_TRUE(QDir(dir.filePath("servery")).entryList({"*.obnova"}, QDir::Files).isEmpty());
        EXPECT_FALSE(ui.progressVisible);
    }

    // A complete database of no kind the module knows may replace a database whose schema it
    // does not own; a journal whose header is zeroed is a finished one.
    ASSERT_TRUE(z->Backup_DB("UCT", backups));
    db->CloseBDS_BKD_IMP();
    writeFile(backups + "UCT_1.bak-journal", QByteArray(512, '\0'));
    ui = ScriptedInteraction();
    ui.answers = {true};
    EXPECT_TRUE(z->restoreNamed(backups + "UCT_1.bak", "OBJ").ok) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(SqlFile(serverFile(dir, "OBJ")).column("SELECT count(*) FROM T"), QStringList{"0"});
}

TEST_F(ZalohyTest, TheBackupSetIsVerifiedBeforeTheRestoreIsSent) {
    ASSERT_TRUE(z->Backup_DB("OBJ", backups));
    db->CloseBDS_BKD_IMP();
    writeFile(backups + "zle_1.bak", "nie je to zaloha");
    // Keeps the first two words of each recorded statement, so the test compares the kind and
    // order of statements and ignores names and options.
    const auto sent = [this] {
        QStringList out;
        for (const SentStatement& st : db->ADOConnection1.recorded()) out << st.sql.section(' ', 0, 1);
        return out;
    };
    db->ADOConnection1.clearRecorded();
    EXPECT_TRUE(z->Restore_DB(backups + "OBJ_1.bak", "OBJ"));
    // Verification comes first, then the restore, and only then is the database user dropped,
    // granted access again and put into its role, since users are stored inside the database and
    // arrive with the backup.
    EXPECT_EQ(sent(), (QStringList{"RESTORE VERIFYONLY", "RESTORE DATABASE", "EXEC sp_dropuser", "EXEC sp_grantdbaccess",
                                   "EXEC sp_addrolemember"}));
    db->ADOConnection1.clearRecorded();
    ui.answers = {true};
    EXPECT_FALSE(z->Restore_DB(backups + "zle_1.bak", "OBJ"));
    EXPECT_EQ(sent(), QStringList{"RESTORE VERIFYONLY"}) << "a damaged set never reaches RESTORE";
}

TEST_F(ZalohyTest, RestoreNeedsExclusiveAccessToTheDatabase) {
    ASSERT_TRUE(z->Backup_DB("SYS", backups));
    ASSERT_TRUE(z->Backup_DB("KATALOG", backups));
    db->CloseBDS_BKD_IMP();
    // The live file now has one row and the backup two, so an unchanged dump and a completed
    // restore cannot be mistaken for each other.
    fixture::makeDatabase(dir.filePath("servery"), "KATALOG", 4, {"DELETE FROM PARAM_01 WHERE ID_PARAM = 100000002"});
    const QStringList katalog = fixture::dump(serverFile(dir, "KATALOG"));
    const QString inUse = QStringLiteral("výhradný prístup");

    // The module's own system database connection, as in mode 21.
    ASSERT_TRUE(db->OpenBDS("SYS", 21));
    const QStringList sys = fixture::dump(serverFile(dir, "SYS"));
    EXPECT_FALSE(z->restoreNamed(backups + "SYS_1.bak", "SYS").ok);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(inUse)) << ui.messages[0].toStdString();
    EXPECT_EQ(fixture::dump(serverFile(dir, "SYS")), sys);

    // Another module on the same data (its own connections), then a program outside the module
    // that reads the file directly.
    ScriptedInteraction otherUi;
    // Has its own connections but shares the settings, so it opens the same file as db would.
    Databases other(s, otherUi);
    ASSERT_TRUE(other.Open_BKD("KATALOG", 1, false));
    ui = ScriptedInteraction();
    EXPECT_FALSE(z->restoreNamed(backups + "KATALOG_1.bak", "KATALOG").ok);
    EXPECT_TRUE(ui.messages.value(0).contains(inUse));
    // The refused attempt must leave the other holder's connection working.
    ASSERT_TRUE(other.Query(11, "SELECT count(*) AS N FROM PARAM_01")) << "the other module goes on";
    other.CloseBDS_BKD_IMP();

    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(serverFile(dir, "KATALOG")).constData(), &outside), SQLITE_OK);
    // In WAL mode a connection keeps its shared lock on the file for as long as it is open, even
    // after the SELECT has ended. In the rollback journal modes the lock would be gone by now and
    // the restore would meet nobody. This program takes no SidecarLock, so the lock of SQLite
    // itself has to be noticed.
    ASSERT_EQ(sqlite3_exec(outside, "PRAGMA journal_mode=WAL; SELECT count(*) FROM PARAM_01", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ui = ScriptedInteraction();
    EXPECT_FALSE(z->restoreNamed(backups + "KATALOG_1.bak", "KATALOG").ok);
    EXPECT_TRUE(ui.messages.value(0).contains(inUse)) << ui.messages.value(0).toStdString();
    sqlite3_close(outside);
    EXPECT_EQ(fixture::dump(serverFile(dir, "KATALOG")), katalog);

    // Nobody holds it any more: the restore goes through.
    ui = ScriptedInteraction();
    EXPECT_TRUE(z->restoreNamed(backups + "KATALOG_1.bak", "KATALOG").ok);
    EXPECT_EQ(SqlFile(serverFile(dir, "KATALOG")).column("SELECT count(*) FROM PARAM_01"), QStringList{"2"});
}

// On a POSIX system an open connection keeps working on a file that was unlinked or renamed over,
// so reads would be stale and writes lost without an error. The layer has to notice that the path
// no longer leads to the file it opened.
TEST_F(ZalohyTest, ADatabaseFileDeletedOrReplacedUnderAConnectionFailsItsNextStatement) {
    const QString katalog = serverFile(dir, "KATALOG");
    ASSERT_TRUE(QFile::copy(katalog, dir.filePath("kopia.sqlite")));
    for (const char* what : {"deleted", "replaced"}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false));
        ASSERT_TRUE(db->Query(11, "SELECT count(*) AS N FROM PARAM_01"));
        if (QString(what) == "deleted") {
            ASSERT_TRUE(QFile::remove(katalog));
        } else {
            // Copied under a second name first, because QFile::copy does not overwrite. The rename
            // then puts a different file at the same path in one step while the connection still
            // holds the old one.
            ASSERT_TRUE(QFile::copy(dir.filePath("kopia.sqlite"), katalog + ".nova"));
            ASSERT_EQ(::rename(QFile::encodeName(katalog + ".nova").constData(), QFile::encodeName(katalog).constData()), 0);
        }
        EXPECT_FALSE(db->Query(11, "SELECT count(*) AS N FROM PARAM_01"));
        // Query() reports failure by returning false, whereas Exec() throws DbError, so the write
        // is checked through the exception and its text.
        try {
            db->Exec(db->ADOQuery13, "INSERT INTO PARAM_01 (ID_PARAM, ID_MAJ_PARAM, ID_TYP_PARAM, ID_HODN) VALUES (9, 0, 1, 0)");
            ADD_FAILURE() << "a write into a file nobody will read was accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains("odstránený alebo nahradený")) << e.text().toStdString();
        }
        db->CloseBDS_BKD_IMP();
        // After the deletion nothing is left at the path and the next round needs a database
        // there; after the replacement the new file is already in place.
        if (!QFile::exists(katalog)) QFile::copy(dir.filePath("kopia.sqlite"), katalog);
    }
    ASSERT_TRUE(db->Open_BKD("KATALOG", 1, false)) << "the file there now opens as usual";
    EXPECT_TRUE(db->Query(11, "SELECT count(*) AS N FROM PARAM_01"));
}

TEST_F(ZalohyTest, TemporaryFilesOfDeadRestoresGoWithTheNextConnection) {
    const QString katalog = serverFile(dir, "KATALOG");
    writeFile(katalog + ".obnova", "zvyšok obnovy, ktorú niekto zabil");
    writeFile(serverFile(dir, "OBJ") + ".obnova", "ďalší");
    // Opening SYS clears the leftovers of KATALOG and OBJ as well: the clean-up covers the whole
    // server folder, not just the database being opened.
    ASSERT_TRUE(db->OpenBDS("SYS", 21));
    EXPECT_TRUE(QDir(dir.filePath("servery")).entryList({"*.obnova"}, QDir::Files).isEmpty());

    // A restore in progress keeps its file, and its database cannot be opened meanwhile.
    writeFile(katalog + ".obnova", "obnova práve beží");
    SidecarLock restoring;
    // The lock is taken on the database's path, not on the temporary file. While it is held
    // exclusively the .obnova file counts as in use; with a wait of 0 a busy lock fails at once.
    ASSERT_TRUE(restoring.acquire(katalog, SidecarLock::Mode::Exclusive, 0));
    EXPECT_FALSE(db->Open_BKD("KATALOG", 1, false));
    EXPECT_TRUE(QFile::exists(katalog + ".obnova"));
    restoring.release();
    EXPECT_TRUE(db->Open_BKD("KATALOG", 1, false));
    EXPECT_FALSE(QFile::exists(katalog + ".obnova"));
}

TEST_F(ZalohyTest, ALoneCrAtTheEndOfTheCentralIniNeverSwallowsADatabase) {
    // The last line ends in a bare CR and there is no ZALOHA key, so the date has to be added as a
    // new line. If the CR were not taken as a line end, the value of BDZ and the new key would run
    // together.
    QByteArray central = "[DATABAZY]\r\nSQLK=x\r\nBDS=SYS\r\nBDZ=ZAK\r";
    writeFile(s.CONFIG, central);
    EXPECT_TRUE(z->backupAll().ok);
    IniFile ini;
    ASSERT_TRUE(ini.load(s.CONFIG));
    EXPECT_EQ(ini.value("DATABAZY", "BDZ"), "ZAK");
    EXPECT_EQ(ini.value("DATABAZY", "ZALOHA"), date());
    EXPECT_TRUE(z->backupAll().ok);
    EXPECT_TRUE(QFile::exists(backups + "ZAK_2.bak")) << "BDZ is still backed up";
}

// All three holders live in one process, so the lock has to belong to the object and not to the
// process. Any number of shared holders may coexist, an exclusive one needs the file to itself,
// and releasing makes the object usable again.
TEST(SidecarLocks, SharedHoldersExcludeTheExclusiveOneAndBackAgain) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath("X.sqlite");
    SidecarLock a, b, c;
    ASSERT_TRUE(a.acquire(file, SidecarLock::Mode::Shared, 0));
    ASSERT_TRUE(b.acquire(file, SidecarLock::Mode::Shared, 0));
    // Even with a wait of 30 the attempt fails, as both shared holders keep their locks
    // throughout.
    EXPECT_FALSE(c.acquire(file, SidecarLock::Mode::Exclusive, 30));
    a.release();
    b.release();
    ASSERT_TRUE(c.acquire(file, SidecarLock::Mode::Exclusive, 0));
    EXPECT_FALSE(a.acquire(file, SidecarLock::Mode::Shared, 0));
    c.release();
    EXPECT_TRUE(a.acquire(file, SidecarLock::Mode::Shared, 0));
}

TEST(ZalohyNazvy, ClaimedNamesAreDistinctEvenWhenClaimedAtOnce) {
    QTemporaryDir tmp;
    writeFile(tmp.filePath("X_2.bak"), "stara");
    // Sized in advance so that each thread writes only its own element and the vector does not
    // reallocate; the results are read only after all threads have been joined.
    std::vector<QString> claimed(8);
    {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < claimed.size(); ++i)
            threads.emplace_back([&, i] {
                bool ok = false;
                claimed[i] = claimBackupPath(tmp.path(), "X", ok);
                if (!ok) claimed[i].clear();
            });
        for (std::thread& t : threads) t.join();
    }
    QStringList names;
    for (const QString& c : claimed) names << QFileInfo(c).fileName();
    names.sort();
    // Number 2 is taken from the start, so eight threads share out 1 and 3 to 9 with no name
    // handed out twice. Sorting as text works because all the numbers have one digit.
    EXPECT_EQ(names, (QStringList{"X_1.bak", "X_3.bak", "X_4.bak", "X_5.bak", "X_6.bak", "X_7.bak", "X_8.bak", "X_9.bak"}));
    EXPECT_EQ(readFile(tmp.filePath("X_2.bak")), "stara");
    // Preset to true so that the check below proves that a refused name sets it to false.
    bool ok = true;
    EXPECT_EQ(claimBackupPath(tmp.path(), "../X", ok), QString());
    EXPECT_FALSE(ok);
}

// Two lists are kept apart, one in the schema and one used by the restore check. The comparison
// includes the order, so a table added to one has to be added to the other at the same position.
TEST(BkdTables, TheTablesARestoredBkdMustHoldAreTheSchemasBaseSet) {
    QStringList names;
    for (const schema::TableDef& t : schema::bkdTables()) names << t.name;
    EXPECT_EQ(names, bkdTableNames());
}

}  // namespace
