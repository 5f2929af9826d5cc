// datovy_modul_cli as scripts run it: real processes on a demo installation of their own, their
// exit codes and messages; and the faults a real office meets, with real processes killed, run
// at once, holding a database open, or writing to a full disk.
#include "tests/cli/CliProcess.h"
#include "tests/support/ChildEnvironment.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FailureRows.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SqlFile.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

// DM_CLI and DM_DB_HOLDER have to be defined by the build as string literals, since QStringLiteral
// takes nothing else; the tests therefore run the programs at the paths fixed when this file was
// compiled.
const QString kCli = QStringLiteral(DM_CLI);
const QString kHolder = QStringLiteral(DM_DB_HOLDER);

// Fixture shared by the process tests. GoogleTest constructs it anew for each TEST_F, so backups,
// triggers and edited INI files of one test do not reach the next. The paths below are taken from
// the installation once, at construction.
struct Cli : ::testing::Test {
    // The installation's own copy of the demo; the processes run on it, the test has no session.
    DemoInstallation installation{DemoInstallation::Options().withoutSession()};
    // Members are initialised in the order they are declared: installation has to stand before
    // folder and ini, and folder before backups, or a path would be read from an object that does
    // not exist yet.
    QString folder = installation.path();
    QString ini = installation.moduleIni();
    // The closing slash lets tests append a file name directly, as in backups + "BOD_1.bak". The
    // same spelling is searched for in the module INI when a test redirects ZALOHY=.
    QString backups = folder + "/zalohy/";

    QString db(const QString& name) const { return folder + "/" + name + ".sqlite"; }
    // Hidden files are listed too, so that the pattern ".*" can show temporary files whose names
    // begin with a dot. Sorting by name lets a test compare the result with a fixed list.
    QStringList files(const QString& pattern) const {
        return QDir(backups).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Starts the command without waiting, so a test can run several at once or kill one; run() is
    // the same followed by finish(). Tests that need another program, environment or --ini set up
    // their QProcess themselves.
    void start(QProcess& p, const QStringList& args) const { startCli(p, ini, args); }
    Result run(const QStringList& args) const {
        QProcess p;
        start(p, args);
        return finish(p);
    }
};

// The commands run one after another on a single installation, so each case sees what the earlier
// ones left behind, and the checks after the loop describe the sum of them all.
TEST_F(Cli, EveryCommandRunsOnTheDemo) {
    struct Case {
        QStringList args;
        const char* out;  // a line of standard output
    };
    // The order matters: restore reads BOD_1.bak, which the plain backup in the second case makes,
    // and truncate comes last so that the empty PARAM_01 checked below is its result.
    const Case cases[] = {
        {{"list"}, "BKD 1: BKD_DEMO"},
        {{"backup"}, "Zálohovanie prebehlo v poriadku."},
        {{"backup", "BOD"}, "Zálohovanie prebehlo v poriadku."},
        {{"restore", "BOD", "zalohy/BOD_1.bak"}, "Databáza: BOD bola úspešne načítaná."},
        {{"skeleton", "BKD_NOVA"}, "Objekty vytvorené."},
        {{"--bkd", "BKD_DEMO", "--yes", "import", "farby", "mriezky", "skla-vyplne", "vystuze"},
         "Zoznam výstuží importovaný."},
        {{"--bkd-id", "1", "--mutacia", "1", "--answer", "1=nie", "adjust", "5"}, "Dáta boli upravené."},
        {{"--bkd-id", "2", "adjust", "3"}, "Dáta boli upravené."},
        {{"truncate", "BKD_NOVA", "--yes"}, "Databázy premazané."},
    };
    // A case passes when its text is a whole line of the output or the very beginning of it. The
    // first form finds a closing message after lines of progress, the second a first line that
    // goes on after the expected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QStringList args = c.args;
        // The installation's folder is known only at run time, so the backup's path in the table
        // is relative: "zalohy/BOD_1.bak" becomes folder + "/zalohy/BOD_1.bak". Index 2 fits
        // because the case is restore, database, file.
        if (args.first() == "restore") args[2] = folder + "/" + args[2];
        const Result r = run(args);
        EXPECT_EQ(r.code, 0) << show(r);
        EXPECT_TRUE(r.out.split('\n').contains(QString::fromUtf8(c.out)) || r.out.startsWith(QString::fromUtf8(c.out)))
            << show(r);
    }
    // BOD was backed up by the plain backup and again by name, hence numbers 1 and 2. BKD_NOVA is
    // absent because a plain backup takes in the configured BKD and not the others.
    EXPECT_EQ(files("*.bak"), (QStringList{"BDS_1.bak", "BDU_1.bak", "BDZ_1.bak", "BKD_DEMO_1.bak", "BOD_1.bak", "BOD_2.bak"}));
    EXPECT_TRUE(SqlFile(db("BKD_NOVA")).column("SELECT count(*) FROM PARAM_01") == QStringList{"0"}) << "truncated";
    EXPECT_TRUE(QString::fromUtf8([&] { QFile f(folder + "/centralny.INI"); f.open(QIODevice::ReadOnly); return f.readAll(); }())
                    .contains("ZALOHA="));

    for (const char* flag : {"--help", "--version"}) {
        const Result r = run({flag});
        EXPECT_EQ(r.code, 0) << flag;
        EXPECT_TRUE(r.out.contains("datovy_modul_cli")) << flag;
    }
}

// Exit code 3 sets a run that finished without importing a row apart from a failure (1) and from
// bad usage (2).
TEST_F(Cli, AnImportThatSkippedEveryRowExitsWithThree) {
    // Hardware lists whose rows name no raster cell: every row is skipped, nothing is written.
    SqlFile(db("PREVODY")).run({"UPDATE SYS_KOV2 SET C_ZOZN = 0"});
    const QStringList demo = fixture::dump(db("BKD_DEMO"));
    // The count goes into the expected message, so the test does not depend on how many rows the
    // demo has. With no rows at all nothing could be skipped, which is why zero stops the test
    // here.
    const int rows = SqlFile(db("PREVODY")).column("SELECT count(*) FROM SYS_KOV2").value(0).toInt();
    ASSERT_GT(rows, 0);
    const Result r = run({"--bkd", "BKD_DEMO", "--yes", "import", "kovanie-rastrov"});
    EXPECT_EQ(r.code, 3) << show(r);
    EXPECT_TRUE((r.out + r.err).contains(QStringLiteral("Preskočené riadky: %1. Nič nebolo importované, všetky riadky "
                                                        "boli preskočené.")
                                             .arg(rows)))
        << show(r);
    EXPECT_EQ(fixture::dump(db("BKD_DEMO")), demo);
}

// Well-formed commands that cannot do their work. The INI with a missing backup folder is a copy,
// so the cases that use the fixture's own INI still have a working one.
TEST_F(Cli, FailuresExitWithOneAndTheModulesMessage) {
    QFile::copy(ini, folder + "/bez_zaloh.INI");
    {
        QFile f(folder + "/bez_zaloh.INI");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // If the ZALOHY= line were not spelled exactly like this, replace() would change nothing
        // and the two /nikde/ cases would fail because their backups succeed.
        QByteArray text = f.readAll().replace("ZALOHY=" + backups.toUtf8(), "ZALOHY=/nikde/");
        // The new path is shorter than the old one, so without emptying the file first the end of
        // the old text would remain behind the new. The block's end closes the file and thereby
        // flushes it before any process reads it.
        f.resize(0);
        f.write(text);
    }
    const QStringList nova = fixture::dump(db("BKD_NOVA"));
    // The name follows the pattern of a real backup of that folder, so the refusal has to come
    // from the contents. It is closed before the cases run, as buffered bytes would not be visible
    // to another process.
    QFile garbage(backups + "zle_1.bak");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("nie je to záloha");
    garbage.close();
    struct Case {
        QStringList args;
        const char* out;
    };
    const Case cases[] = {
        {{"--ini", folder + "/nie.INI", "list"}, "Nebolo možné nájsť inicializačný súbor modulu. Program sa nespustí."},
        {{"--ini", folder + "/bez_zaloh.INI", "backup"}, "Neexistuje cesta: /nikde/"},
        {{"--ini", folder + "/bez_zaloh.INI", "backup", "BOD"}, "Neexistuje cesta: /nikde/"},
        {{"backup", "NIKDE"}, "Nastala chyba pri načítavaní databázy: NIKDE. "},
        {{"restore", "BOD", folder + "/nie.bak"}, "Súbor zálohy neexistuje: "},
        {{"--yes", "restore", "BOD", backups + "zle_1.bak"}, "Nastala chyba pri načítavaní databázy: BOD"},
        {{"--bkd", "NIKDE", "--yes", "import", "farby"}, "Databáza NIKDE nie je v zozname BKD databáz."},
        {{"--bkd-id", "9", "adjust", "1"}, "Databázu BKD č. 9 sa nepodarilo otvoriť."},
        {{"--bkd-id", "1", "--mutacia", "7", "adjust", "1"}, "Databázu BKD č. 1 s jazykovou mutáciou 7 sa nepodarilo otvoriť."},
        {{"skeleton", "BKD_DEMO"}, "Nastala chyba pri vytváraní objektov."},  // it holds data already
        {{"truncate", "BKD_NOVA", "--no"}, "Databáza nebola premazaná."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        p.setProgram(kCli);
        p.setProcessEnvironment(childEnvironment());
        // Cases that name their own --ini are passed as they are; the others get the fixture's INI
        // in front. That is why the process is set up here and not through run().
        p.setArguments(c.args.first() == "--ini" ? c.args : QStringList{"--ini", ini} + c.args);
        p.start();
        // Standard input ends at once, so a command that asks something cannot sit waiting for an
        // answer.
        p.closeWriteChannel();
        const Result r = finish(p);
        EXPECT_EQ(r.code, 1) << show(r);
        // A failure is told on standard error, never among the messages of success.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.out))) << show(r);
        EXPECT_FALSE(r.out.contains(QString::fromUtf8(c.out))) << show(r);
    }
    EXPECT_EQ(fixture::dump(db("BKD_NOVA")), nova) << "the declined truncate left it alone";
}

// Code 2 is for a command line that is wrong in itself. Here --bkd-id 0 is refused as usage,
// whereas --bkd-id 9 in the test of failures is well formed and ends with 1, because no such BKD
// can be opened.
TEST_F(Cli, BadUsageExitsWithTwoBeforeAnythingRuns) {
    const QList<QStringList> cases = {
        {},
        {"frob"},
        {"backup", "A", "B"},
        {"restore", "BOD"},
        {"list", "navyse"},
        {"--bkd", "BKD_DEMO", "adjust", "8"},
        {"--bkd", "BKD_DEMO", "adjust", "x"},
        {"adjust", "3"},
        {"import", "farby"},
        {"--bkd-id", "1", "import", "nic"},
        {"--bkd", "BKD_DEMO", "--bkd-id", "1", "import", "farby"},
        {"--bkd", "BKD_DEMO", "truncate", "BKD_NOVA"},
        {"--bkd-id", "0", "list"},
        {"--mutacia", "-1", "list"},
        {"--answer", "x=ano", "list"},
        {"--answer", "1=mozno", "list"},
        {"--yes", "--no", "list"},
        {"--nic", "list"},
        {"list", "--ini"},
        {"demo"},
        {"demo", "a", "b"},
        {"--module-ini", "x.INI", "list"},
        {"--new", "backup"},
        {"--all-bkd", "backup", "BOD"},
        {"--all-bkd", "restore", "BOD", "x_1.bak"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << show(r);
        // Empty standard output shows that no command got as far as reporting anything; the
        // complaint stands on standard error under the program's name.
        EXPECT_TRUE(r.out.isEmpty()) << show(r);
        EXPECT_TRUE(r.err.startsWith("datovy_modul_cli: ")) << show(r);
    }
}

// The mistakes a backup and a restore must not let through: the BKDs beyond the configured one
// left out of "all databases", another database's backup put in place without a word, a backup
// of the wrong kind, a database nobody knows created, a copy of an open database.
TEST_F(Cli, BackupsCoverEveryBkdAndRestoresRefuseTheWrongBackup) {
    // The installation has no backups yet, so each database gets number 1. BKD_NOVA in the list is
    // what --all-bkd adds to a plain backup.
    const Result all = run({"backup", "--all-bkd"});
    ASSERT_EQ(all.code, 0) << show(all);
    EXPECT_EQ(files("*.bak"), (QStringList{"BDS_1.bak", "BDU_1.bak", "BDZ_1.bak", "BKD_DEMO_1.bak", "BKD_NOVA_1.bak",
                                           "BOD_1.bak"}));
    // The same from the module INI's [ZALOHY] VSETKY_BKD=1.
    {
        QFile f(ini);
        // Appending keeps the rest of the INI. The leading line break keeps the section header off
        // the last line should that one not be terminated, and the block closes the file before
        // the next process reads it.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\r\n[ZALOHY]\r\nVSETKY_BKD=1\r\n");
    }
    const Result again = run({"backup"});
    ASSERT_EQ(again.code, 0) << show(again);
    EXPECT_TRUE(files("*.bak").contains("BKD_NOVA_2.bak")) << files("*.bak").join(' ').toStdString();

    // The copy carries the right database's name and contents, so the -wal file beside it is the
    // one thing to refuse. SQLite keeps commits there that have not reached the main file, so such
    // a copy may lack the latest data.
    QFile::copy(db("BKD_NOVA"), backups + "BKD_NOVA_7.bak");
    {
        QFile wal(backups + "BKD_NOVA_7.bak-wal");
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.write(QByteArray(4096, 'w'));
    }
    const QString demo = backups + "BKD_DEMO_1.bak";
    struct Case {
        QStringList args;
        int code;
        const char* err;        // part of standard error
        const char* untouched;  // the database that must stay as it was; empty: none
    };
    // The first two cases differ in the answer alone: unanswered, the question about another BKD's
    // backup stops with 2; answered no, it ends with 1. The next three show that --yes does not
    // get a backup of the wrong kind through.
    const Case cases[] = {
        {{"restore", "BKD_NOVA", demo}, 2, "je záloha databázy BKD_DEMO, nie databázy BKD_NOVA", "BKD_NOVA"},
        {{"--no", "restore", "BKD_NOVA", demo}, 1, "Databáza BKD_NOVA nebola načítaná.", "BKD_NOVA"},
        {{"--yes", "restore", "PREVODY", demo}, 1, "nie je záloha databázy PREVODY: chýba tabuľka", "PREVODY"},
        {{"--yes", "restore", "BOD", demo}, 1, "je záloha databázy BKD, nie databázy BOD", "BOD"},
        {{"--yes", "restore", "BDS", demo}, 1, "nie je záloha databázy BDS: chýba tabuľka BKDS", "BDS"},
        {{"restore", "BKD_XYZ", demo}, 1, "s voľbou --new", ""},
        {{"restore", "BKD_NOVA", backups + "BKD_NOVA_7.bak"}, 1, "je kópia otvorenej databázy", "BKD_NOVA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // An empty name means there is no database to compare. The dump is taken anew for each
        // case, just before the command, so a change is blamed on the case that made it.
        const QStringList before = *c.untouched ? fixture::dump(db(c.untouched)) : QStringList();
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << show(r);
        if (*c.untouched) {
            EXPECT_EQ(fixture::dump(db(c.untouched)), before) << "nothing was written";
        }
        EXPECT_FALSE(QFileInfo::exists(db("BKD_XYZ"))) << "no database the module does not know";
    }

    // Answered: another BKD's backup in place, and a new database with --new.
    Result r = run({"--yes", "restore", "BKD_NOVA", demo});
    EXPECT_EQ(r.code, 0) << show(r);
    // With the question answered, the target has to hold exactly what the backup holds; the same
    // is then checked for BKD_XYZ, which was refused above without --new.
    EXPECT_EQ(fixture::dump(db("BKD_NOVA")), fixture::dump(demo));
    r = run({"restore", "--new", "BKD_XYZ", demo});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_EQ(fixture::dump(db("BKD_XYZ")), fixture::dump(demo));

    r = run({"--help"});
    for (const char* option : {"--all-bkd", "--new", "--yes"}) EXPECT_TRUE(r.out.contains(option)) << option;
}

// demo FOLDER as a new user runs it: a clean environment whose home has no configuration yet.
TEST(CliDemo, WritesAFirstInstallationAndNeverReplacesAModuleIni) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString home = tmp.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    // Runs demo with an environment built from nothing: PATH, a HOME inside the temporary
    // directory and, if given, XDG_CONFIG_HOME. The configuration of whoever runs the tests is
    // thus neither found nor touched.
    const auto demo = [&](const QStringList& args, const QString& xdg = QString()) {
        QProcess p;
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH"));
        env.insert("HOME", home);
        if (!xdg.isEmpty()) env.insert("XDG_CONFIG_HOME", xdg);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home);
        p.setProgram(kCli);
        p.setArguments(QStringList{"demo"} + args);
        p.start();
        p.closeWriteChannel();
        return finish(p);
    };
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The comparison is exact, so any right for the group or others fails it. Qt reports the
    // owner's rights and those of the current user separately, so a file of mode 0600 belonging to
    // the user shows all four flags.
    const auto privateFile = [](const QString& path) {
        return QFileInfo(path).permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    };

    // By default the module INI goes to ~/.config, the databases and the central INI to the folder.
    const QString userIni = home + "/.config/datovy_modul/datovy_modul.INI";
    // This folder does not exist yet, so the first run has to create it. Once filled, it serves at
    // the end of the test as the folder that is not empty.
    const QString data = tmp.filePath("data");
    Result r = demo({data});
    ASSERT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(r.out.contains(userIni)) << show(r);
    for (const char* name : {"BDS", "BKD_DEMO", "BKD_NOVA", "PREVODY", "BOD", "BDU", "BDZ"})
        EXPECT_TRUE(QFileInfo(data + "/" + name + ".sqlite").isFile()) << name;
    EXPECT_TRUE(privateFile(userIni)) << "the module INI holds the logins";
    EXPECT_TRUE(privateFile(data + "/centralny.INI"));
    // It is an installation the programs run on.
    QProcess list;
    list.setProgram(kCli);
    list.setProcessEnvironment(childEnvironment());
    // The written INI is named outright, so this checks its contents and not the search for it.
    list.setArguments({"--ini", userIni, "list"});
    list.start();
    list.closeWriteChannel();
    const Result listed = finish(list);
    EXPECT_EQ(listed.code, 0) << show(listed);
    EXPECT_TRUE(listed.out.contains("BKD 1: BKD_DEMO")) << show(listed);

    // An existing module INI is refused by name, before anything is written.
    const QByteArray before = bytes(userIni);
    r = demo({tmp.filePath("second")});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_TRUE(r.err.contains(userIni)) << show(r);
    // The folder was free to use, so its absence shows that the INI was checked before the
    // databases were written.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("second")));
    EXPECT_EQ(bytes(userIni), before);

    // XDG_CONFIG_HOME comes before ~/.config; --module-ini chooses the place outright.
    r = demo({tmp.filePath("third")}, tmp.filePath("xdg"));
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(privateFile(tmp.filePath("xdg/datovy_modul/datovy_modul.INI"))) << show(r);
    // Without XDG_CONFIG_HOME the default place is again the INI refused above; success therefore
    // shows that --module-ini replaces the default and is not tried after it.
    r = demo({tmp.filePath("fourth"), "--module-ini", tmp.filePath("vlastny.INI")});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(privateFile(tmp.filePath("vlastny.INI"))) << show(r);

    // A folder that is not empty is refused, and no module INI is left behind for it.
    r = demo({data, "--module-ini", tmp.filePath("nie.INI")});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_TRUE(r.err.contains(data)) << show(r);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("nie.INI")));
}

// The questions of a run have to be known to be answered before its first step writes. Both
// databases are dumped beforehand and compared after all the cases.
TEST_F(Cli, UnansweredQuestionsWithoutATerminalStopBeforeAnythingIsWritten) {
    const QStringList demoBefore = fixture::dump(db("BKD_DEMO"));
    const QStringList novaBefore = fixture::dump(db("BKD_NOVA"));
    // Answers go by the question's number within the run. In the second case 1=ano covers the one
    // question of mriezky and leaves that of skla-vyplne open; in the last, truncate asks twice
    // and has an answer to the first alone.
    const QList<QStringList> cases = {
        {"--bkd", "BKD_DEMO", "import", "farby", "mriezky"},           // farby asks nothing, mriezky once
        {"--bkd", "BKD_DEMO", "--answer", "1=ano", "import", "mriezky", "skla-vyplne"},
        {"--bkd", "BKD_DEMO", "adjust", "5"},
        {"truncate", "BKD_NOVA", "--answer", "1=ano"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << show(r);
        EXPECT_TRUE(r.err.contains("nemá odpoveď")) << show(r);
    }
    EXPECT_EQ(fixture::dump(db("BKD_DEMO")), demoBefore);
    EXPECT_EQ(fixture::dump(db("BKD_NOVA")), novaBefore);

    // Every question answered: the run goes through, and the log tells what was answered.
    const Result r = run({"--bkd", "BKD_DEMO", "--answer", "1=ano", "import", "farby", "mriezky"});
    EXPECT_EQ(r.code, 0) << show(r);
    // The number counts questions, not imports: mriezky is the second kind named, yet its question
    // is number 1 because farby asks none.
    EXPECT_TRUE(r.err.contains("Otázka 1: Import mriežok: Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ? áno"))
        << show(r);
}

// The environment of a command run on a terminal of script(1): the terminal's kind alone.
QProcessEnvironment terminalOf(const QString& term) {
    // A default QProcessEnvironment is empty, so nothing of the test runner's own terminal
    // settings gets through. A null term leaves TERM set to an empty value.
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", QDir::tempPath());
    env.insert("TERM", term);
    return env;
}

TEST_F(Cli, QuestionsAreAskedOnATerminalAndProgressIsABar) {
    if (QStandardPaths::findExecutable("script").isEmpty()) GTEST_SKIP() << "no script(1) to give the command a terminal";
    QProcess p;
    p.setProcessEnvironment(terminalOf("xterm"));
    p.setProgram("script");
    p.setProcessEnvironment(childEnvironment());
    // script(1) gives the command a pseudo-terminal: -c names the command, -e passes on its exit
    // code, -q drops script's own messages, and the transcript goes to /dev/null. With && the
    // backup runs only after a successful truncate, so code 0 stands for both.
    p.setArguments({"-qec", kCli + " --ini " + ini + " truncate BKD_NOVA && " + kCli + " --ini " + ini + " backup BKD_DEMO",
                    "/dev/null"});
    p.start();
    // Truncate asks two questions, so two lines are sent: the short answer a and the full ano,
    // which shows that both are understood.
    p.write("a\nano\n");
    p.closeWriteChannel();
    const Result r = finish(p);
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(r.out.contains("Otázka 2: Mazanie databázy:")) << show(r);
    EXPECT_TRUE(r.out.contains("Databázy premazané.")) << show(r);
    // A carriage return goes back to the start of the line and ESC [K erases to its end, so the
    // next bar, or the final message, does not stand on the remains of a longer one.
    EXPECT_TRUE(r.out.contains("\r\033[K[")) << "the progress line is redrawn in place";
    EXPECT_TRUE(r.out.contains("\r\033[KZálohovanie prebehlo v poriadku.")) << "and cleared before the message";
    EXPECT_TRUE(SqlFile(db("BKD_NOVA")).column("SELECT count(*) FROM PARAM_01") == QStringList{"0"});

    // A terminal that knows no escapes (or names none) gets plain lines of progress.
    for (const QString& term : {QStringLiteral("dumb"), QString()}) {
        SCOPED_TRACE(term.toStdString());
        QProcess plain;
        plain.setProcessEnvironment(terminalOf(term));
        plain.setProgram("script");
        plain.setArguments({"-qec", kCli + " --ini " + ini + " backup BKD_DEMO", "/dev/null"});
        plain.start();
        plain.closeWriteChannel();
        const Result d = finish(plain);
        EXPECT_EQ(d.code, 0) << show(d);
        EXPECT_TRUE(d.out.contains("Správa dát: Vytváranie zálohy databázy: BKD_DEMO")) << show(d);
        EXPECT_FALSE(d.out.contains("\033[")) << "no escape sequence: " << show(d);
    }
}

TEST_F(Cli, HelpFitsEightyColumnsAndAFailedWriteOfStandardOutputFails) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.code, 0) << show(help);
    EXPECT_EQ(run({"-h"}).out, help.out) << "-h is --help";
    // size() counts UTF-16 units and not bytes, so an accented letter that takes two bytes in
    // UTF-8 still counts as one column.
    for (const QString& line : help.out.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
    EXPECT_TRUE(help.out.contains("sklad (1 otázka)")) << "the kinds are listed, wrapped: " << show(help);

    // The messages cannot be written: the command fails and says so where it still can.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"--version"}, QStringList{"list"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        // Every write to /dev/full fails as on a full disk. It has to be set before the start,
        // because the process gets its standard output then; standard error stays readable for the
        // message.
        p.setStandardOutputFile("/dev/full");
        start(p, args);
        const Result r = finish(p);
        EXPECT_EQ(r.code, 1) << show(r);
        EXPECT_TRUE(r.err.contains("zápis na štandardný výstup zlyhal")) << show(r);
    }
}

// A copy of the executable is put into the installation's folder and run without --ini, so the
// module INI has to be found from where the program lies. Listing BKD_NOVA shows that it was this
// installation's.
TEST_F(Cli, TheModuleIniIsFoundBesideTheExecutable) {
    const QString copy = folder + "/datovy_modul_cli";
    ASSERT_TRUE(QFile::copy(kCli, copy));
    QFile::setPermissions(copy, QFile::permissions(kCli));
    QProcess p;
    p.setProgram(copy);
    p.setProcessEnvironment(childEnvironment());
    p.setArguments({"list"});
    p.start();
    p.closeWriteChannel();
    const Result r = finish(p);
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(r.out.contains("BKD 2: BKD_NOVA")) << show(r);
}

// All six processes are started before the first is waited for, so they compete for the same next
// number. Six files at the end mean that no run took another's number or overwrote its backup.
TEST_F(Cli, ConcurrentBackupsAllSucceedUnderDistinctNumbers) {
    constexpr int kRuns = 6;
    // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        start(*runs.back(), {"backup", "BKD_DEMO"});
    }
    for (auto& p : runs) {
        const Result r = finish(*p);
        EXPECT_EQ(r.code, 0) << show(r);
    }
    const QStringList made = files("BKD_DEMO_*.bak");
    EXPECT_EQ(made.size(), kRuns) << made.join(' ').toStdString();
    const QStringList source = fixture::dump(db("BKD_DEMO"));
    for (const QString& f : made) EXPECT_EQ(fixture::dump(backups + f), source) << f.toStdString();
    EXPECT_TRUE(files(".*").isEmpty()) << "no temporary file is left";
}

// A catalogue large enough (about 16 MB) for a backup to take a while, so that kills land
// inside it.
struct CliLarge : Cli {
    const QString rows = "SELECT count(*) FROM VYPLN";
    // Deletes the rows with an even rowid: 4000 become 2000. Run again without a restore between,
    // it finds no even ones and changes nothing, so it brings a database to the same state whether
    // or not it was restored.
    const QString halve = "DELETE FROM VYPLN WHERE rowid % 2 = 0";
    void SetUp() override {
        Cli::SetUp();
        // 4000 rows of 4000 random bytes each make 16,000,000 bytes.
        installation.sql().run({"CREATE TABLE VYPLN (B BLOB)",
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                "INSERT INTO VYPLN SELECT randomblob(4000) FROM n"});
    }
};

// One undisturbed backup is timed first, then ten are killed at random moments within that time,
// so that the kills fall in different stages of the work.
TEST_F(CliLarge, KilledBackupsLeaveNoPartialFile) {
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(run({"backup", "BKD_DEMO"}).code, 0);
    // The lower limit of 50 ms keeps a very quick run from leaving bounded() a range of zero or
    // next to nothing.
    const qint64 duration = std::max<qint64>(t.elapsed(), 50);
    // With the timed backup gone, the files checked below come from the killed runs alone. There
    // may be none, if each was killed before it had finished.
    QFile::remove(backups + "BKD_DEMO_1.bak");
    const QStringList expected = SqlFile(db("BKD_DEMO")).column(rows);

    for (int i = 0; i < 10; ++i) {
        QProcess p;
        start(p, {"backup", "BKD_DEMO"});
        ASSERT_TRUE(p.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(int(duration))));
        // On Unix kill() sends SIGKILL, which a process cannot catch, so it gets no chance to tidy
        // up after itself.
        p.kill();
        p.waitForFinished();
    }
    // What was published is whole; what was not is no backup at all.
    for (const QString& f : files("*.bak")) {
        EXPECT_EQ(SqlFile(backups + f).column("PRAGMA quick_check"), QStringList{"ok"}) << f.toStdString();
        EXPECT_EQ(SqlFile(backups + f).column(rows), expected) << f.toStdString();
    }
    const Result r = run({"backup", "BKD_DEMO"});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(files(".*").isEmpty()) << "the next backup clears what killed ones left: " << files(".*").join(' ').toStdString();
}

// The backup holds 4000 rows of VYPLN and the database is halved to 2000 afterwards, so a plain
// count tells which of the two states a killed restore left.
TEST_F(CliLarge, KilledRestoresLeaveTheDatabaseWholeAndNoTemporaryFile) {
    ASSERT_EQ(run({"backup", "BKD_DEMO"}).code, 0);
    const QStringList backedUp = SqlFile(db("BKD_DEMO")).column(rows);
    installation.sql().run({halve});
    const QStringList changed = SqlFile(db("BKD_DEMO")).column(rows);
    ASSERT_NE(backedUp, changed);

    QElapsedTimer t;
    t.start();
    QProcess first;
    start(first, {"restore", "BKD_DEMO", backups + "BKD_DEMO_1.bak"});
    ASSERT_EQ(finish(first).code, 0);
    const qint64 duration = std::max<qint64>(t.elapsed(), 50);
    // The timed restore brought back all 4000 rows; halving them again gives the state that the
    // loop calls changed.
    installation.sql().run({halve});

    for (int i = 0; i < 10; ++i) {
        QProcess p;
        start(p, {"restore", "BKD_DEMO", backups + "BKD_DEMO_1.bak"});
        ASSERT_TRUE(p.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(int(duration))));
        p.kill();
        p.waitForFinished();
        // Read as the module reads it, read-write: a process killed inside a checkpoint leaves a
        // WAL that the next connection recovers, which a read-only one may not do.
        const QStringList now = SqlFile(db("BKD_DEMO")).columnAsWriter(rows);
        EXPECT_TRUE(now == changed || now == backedUp) << "the old database or the restored one, nothing between";
        EXPECT_EQ(SqlFile(db("BKD_DEMO")).columnAsWriter("PRAGMA quick_check"), QStringList{"ok"});
        // A restore that was complete before the kill left 4000 rows. Without halving again, the
        // old and the restored database would look the same in the rounds that follow.
        if (now == backedUp) installation.sql().run({halve});
    }
    const Result r = run({"list"});  // the next start
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(QDir(folder).entryList({"*.obnova"}, QDir::Files).isEmpty());
}

// dm_db_holder inserts rows while restores are tried against the same database. Its own tally of
// successful writes, compared with the rows found afterwards, shows whether a refused restore lost
// any.
TEST_F(Cli, ARestoreIsRefusedWhileAnotherModuleHoldsTheDatabaseAndNoEditIsLost) {
    ASSERT_EQ(run({"backup", "BOD"}).code, 0);
    QProcess holder;
    holder.setProgram(kHolder);
    holder.setProcessEnvironment(childEnvironment());
    holder.setArguments({folder, "BOD", "--write"});
    holder.start();
    // The holder prints ready after it has opened the database and created its table, so from here
    // on the restores meet a database that is really in use.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");

    for (int i = 0; i < 3; ++i) {  // during its writes, again and again
        const Result r = run({"restore", "BOD", backups + "BOD_1.bak"});
        EXPECT_EQ(r.code, 1) << show(r);
        EXPECT_TRUE(r.err.contains("Nastala chyba pri načítavaní databázy: BOD\n")) << show(r);
        EXPECT_TRUE(r.err.section("Nastala chyba pri načítavaní databázy: BOD\n", 1).contains("výhradný prístup"))
            << "the reason on the line after the message: " << show(r);
    }
    // End of input is the holder's signal to stop: its read returns 0, it leaves the loop and
    // prints the tally.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    const QString report = QString::fromUtf8(holder.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(report.startsWith("ok=")) << report.toStdString();
    // From "ok=120 failed=0" the first word is "ok=120", and without its first three characters
    // "120".
    const QString written = report.section(' ', 0, 0).mid(3);
    EXPECT_EQ(report.section(' ', 1, 1), "failed=0");
    EXPECT_GT(written.toInt(), 0);
    EXPECT_EQ(SqlFile(db("BOD")).column("SELECT count(*) FROM ZAPISY"), QStringList{written}) << "every edit is kept";

    const Result r = run({"restore", "BOD", backups + "BOD_1.bak"});
    EXPECT_EQ(r.code, 0) << show(r);
    // The backup was made before the holder created ZAPISY, so once the holder is gone and the
    // restore goes through, the table has to be gone too.
    EXPECT_TRUE(SqlFile(db("BOD")).column("SELECT count(*) FROM sqlite_master WHERE name = 'ZAPISY'") == QStringList{"0"});
}

// Runs a shell script in a mount namespace of the test's own (as root, or as the root of a user
// namespace), where it can mount a small tmpfs; exit code 99 from the script means it could not.
Result inMountNamespace(const QString& script) {
    QProcess p;
    p.setProgram("unshare");
    p.setProcessEnvironment(childEnvironment());
    // Root needs a mount namespace alone, made private so that its mounts do not spread to the
    // host. Any other user also gets a user namespace (-U) in which they are mapped to root (-r),
    // as mounting requires it.
    p.setArguments((::geteuid() == 0 ? QStringList{"-m", "--propagation", "private"} : QStringList{"-Urm"}) +
                   QStringList{"sh", "-c", script});
    p.start();
    p.closeWriteChannel();
    return finish(p);
}

// The scripts print "rc=" once the command under test has run. Its absence means they did not get
// that far, for example because unshare itself was refused; the callers then skip the test instead
// of failing it.
bool mountFailed(const Result& r) { return r.code == 99 || r.code < 0 || !r.out.contains("rc="); }

// The script's own exit code is that of its last ls, so each command's code is echoed as a line.
// The tmpfs hides the real backup folder and starts empty, so ls lists just what these two
// commands leave.
TEST_F(Cli, AFullDiskLeavesNoBackupAndNoTemporaryFile) {
    // A tmpfs too small for the copy of BKD_DEMO, over the backup folder.
    const Result r = inMountNamespace(QStringLiteral("mount -t tmpfs -o size=64k tmpfs '%1' || exit 99; "
                                                     "'%2' --ini '%3' backup BKD_DEMO; echo \"rc=$?\"; ls -A '%1'; "
                                                     "'%2' --ini '%3' backup BOD; echo \"rc=$?\"; ls -A '%1'")
                                          .arg(backups, kCli, ini));
    if (mountFailed(r)) GTEST_SKIP() << "no tmpfs can be mounted here: " << show(r);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The failure on standard error with the engine's reason after it; the small database fits:
    // its backup, and nothing of the failed one.
    EXPECT_TRUE(r.err.contains("Nastala chyba pri načítavaní databázy: BKD_DEMO. \n")) << show(r);
    // The first ls prints nothing, so rc=1 is followed directly by the message of the second
    // backup.
    EXPECT_EQ(lines, (QStringList{"rc=1", "Zálohovanie prebehlo v poriadku.", "rc=0", "BOD_1.bak"})) << show(r);
}

TEST_F(Cli, AFullDiskDuringARestoreLeavesTheDatabaseAsItWas) {
    ASSERT_EQ(run({"backup", "BKD_DEMO"}).code, 0);
    // The whole installation on a tmpfs with room for everything but the restore's copy.
    qint64 used = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) used += f.size();
    // Room for the installation's top-level files, one copy of the backup and 64 KiB to spare. The
    // script deletes the backups in zalohy and puts one into the folder itself, so a second copy
    // of that size no longer fits.
    const qint64 room = used + QFileInfo(backups + "BKD_DEMO_1.bak").size() + 64 * 1024;
    const QString count = "SELECT count(*) FROM PARAM_01";
    // Mounting over the folder hides its contents, so they are first copied aside and then back
    // in. The path stays the same, which keeps the paths in the INI files valid. Exit code 98
    // comes before any "rc=" and so counts as a failed mount.
    const Result r = inMountNamespace(
        QStringLiteral("cp -a '%1' '%1.kopia' && mount -t tmpfs -o size=%4 tmpfs '%1' || exit 99; "
                       "cp -a '%1.kopia/.' '%1/' && rm -f '%1'/zalohy/*.bak && "
                       "cp '%1.kopia/zalohy/BKD_DEMO_1.bak' '%1/BKD_DEMO_1.bak' || exit 98; "
                       "sqlite3 '%1/BKD_DEMO.sqlite' '%5'; "
                       "'%2' --ini '%3' restore BKD_DEMO '%1/BKD_DEMO_1.bak'; echo \"rc=$?\"; "
                       "sqlite3 '%1/BKD_DEMO.sqlite' '%5'; sqlite3 '%1/BKD_DEMO.sqlite' 'PRAGMA quick_check'; "
                       "ls -A '%1' | grep -c obnova")
            .arg(folder, kCli, ini)
            .arg(room)
            .arg(count));
    if (mountFailed(r)) GTEST_SKIP() << "no tmpfs can be mounted here: " << show(r);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The five lines are the count before, the exit code, the count after, the result of
    // quick_check and the number of names with obnova; a different number would make the indexes
    // below meaningless.
    ASSERT_EQ(lines.size(), 5) << show(r);
    const QString before = lines[0];
    EXPECT_TRUE(r.err.contains("Nastala chyba pri načítavaní databázy: BKD_DEMO\nKópiu sa nepodarilo zapísať"))
        << "the disk, not the backup, is the reason, on the line after the message: " << show(r);
    EXPECT_EQ(lines[1], "rc=1") << show(r);
    EXPECT_EQ(lines[2], before) << "the database as it was";
    EXPECT_EQ(lines[3], "ok");
    EXPECT_EQ(lines[4], "0") << "no temporary file is left";
}

// Each operation the database refuses fails with its own message on standard error and the
// database's text on the line after it; nothing of it among the messages of success.
TEST_F(Cli, TheDatabasesTextFollowsTheFailureOnStandardError) {
    using failurerows::Refusal;
    for (const failurerows::Row& row : failurerows::rows()) {
        SCOPED_TRACE(row.what);
        // Each row starts from a renewed installation, so the triggers of one do not disturb the
        // next. folder and ini were read when the fixture was built, so renewing has to keep the
        // same path.
        installation.renew();
        QStringList args = row.command;
        for (QString& a : args)
            if (a.startsWith("zalohy/")) a = folder + "/" + a;
        QString err;
        if (row.refusal == Refusal::Trigger) {
            installation.sql().run(row.triggers);
            const Result r = run(args);
            EXPECT_EQ(r.code, 1) << show(r);
            EXPECT_FALSE(r.out.contains(row.message)) << show(r);
            err = r.err;
        } else {
            if (row.refusal == Refusal::DatabaseFolder) {
                // This backup has to be made now, while the folder can still be written to;
                // afterwards the mount makes all of it read-only.
                ASSERT_EQ(run({"backup", "BOD"}).code, 0);
            }
            const QString readOnly = row.refusal == Refusal::BackupFolder ? backups : folder;
            QStringList quoted;
            // The command passes through sh, so each argument is put in single quotes to stay one
            // word; that works as long as none contains such a quote itself.
            for (const QString& a : QStringList{kCli, "--ini", ini} + args) quoted << "'" + a + "'";
            // Only a mount point can be remounted read-only, so the folder is first bound onto
            // itself. This makes even root's writes fail, which file permissions would not do.
            const Result r = inMountNamespace(
                QStringLiteral("mount --bind '%1' '%1' && mount -o remount,ro,bind '%1' '%1' || exit 99; %2; echo \"rc=$?\"")
                    .arg(readOnly, quoted.join(' ')));
            if (mountFailed(r)) GTEST_SKIP() << "no read-only mount can be made here: " << show(r);
            EXPECT_TRUE(r.out.endsWith("rc=1\n")) << show(r);
            EXPECT_FALSE(r.out.contains(row.message)) << show(r);
            err = r.err;
        }
        // The newline belongs to the search: the message has to end its line unchanged, with the
        // reason starting on the next. The +1 below steps over that newline.
        const qsizetype at = err.indexOf(row.message + "\n");
        ASSERT_GE(at, 0) << "the message, unchanged, on standard error: " << err.toStdString();
        const QString reason = err.mid(at + row.message.size() + 1);
        if (row.refusal == Refusal::Trigger) {
            EXPECT_TRUE(reason.startsWith(failurerows::kRaised)) << "the trigger's text on the next line: " << err.toStdString();
        } else {
            // Just the first line after the message is searched, so the folder's name further down
            // would not count.
            EXPECT_TRUE(reason.section('\n', 0, 0).contains(folder)) << "the folder that refused: " << err.toStdString();
        }
    }
}

}  // namespace
