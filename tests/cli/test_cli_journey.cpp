// The mistakes a new administrator makes on the command line, each told with what to do next and
// with nothing written; comparing two catalogues; and Ctrl+C in the middle of a list of imports.
// Real processes on demo installations of their own.
#include "tests/cli/CliProcess.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SqliteFixture.h"
#include "tools/demo/DemoData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {

// Runs the command-line program as a child process and judges it from outside: by its exit code,
// by the text it prints and by dumps of the databases. Each test gets a Journey fixture holding an
// installation; run() waits for a command to end and returns its Result, while start() leaves the
// process running so that a test can act on it meanwhile. The tests that expect no writes take
// dumps() first and compare them afterwards. Tests also damage or replace database files, so the
// steps inside one depend on their order.
const QString kHolder = QStringLiteral(DM_DB_HOLDER);

// Replaces the whole content; without Truncate the tail of a longer old file would remain. The
// file is closed on return, so the next process reads the new bytes. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void overwrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A second module holding a database open, ended by its own PID when the test lets go of it.
struct Holder {
    QProcess p;
    // Waits for the line "ready", so that a command started afterwards meets a connection that is
    // already open. The checks are EXPECT because a fatal gtest assertion cannot be used in a
    // constructor.
    Holder(const QString& folder, const QString& name) {
        p.setProgram(kHolder);
        p.setArguments({folder, name});
        p.start();
        EXPECT_TRUE(p.waitForReadyRead(10000));
        EXPECT_EQ(p.readLine().trimmed(), "ready");
    }
    ~Holder() {
        // The end of its standard input is the holder's cue to leave; it gets ten seconds for
        // that.
        p.closeWriteChannel();
        if (!p.waitForFinished(10000)) {
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
        }
    }
};

struct Journey : ::testing::Test {
    std::unique_ptr<DemoInstallation> installation;
    QString folder, ini;

    void SetUp() override { use(DemoInstallation::Options().withoutSession()); }
    // May be called again inside a test: it replaces the installation and refreshes folder and ini
    // with it, so paths built from the earlier folder must not be used afterwards.
    void use(const DemoInstallation::Options& options) {
        installation = std::make_unique<DemoInstallation>(options);
        folder = installation->path();
        ini = installation->moduleIni();
    }
    QString db(const QString& name) const { return folder + "/" + name + ".sqlite"; }

    void start(QProcess& p, const QStringList& args) const { startCli(p, ini, args); }
    Result run(const QStringList& args) const {
        QProcess p;
        start(p, args);
        return finish(p);
    }
    // Keyed by database name, so that one comparison of two maps covers the content of every
    // database listed.
    std::map<QString, QStringList> dumps(const QStringList& names) const {
        std::map<QString, QStringList> out;
        for (const QString& n : names) out[n] = fixture::dump(db(n));
        return out;
    }
};

TEST_F(Journey, MistakesAreToldWithWhatToDoAndWriteNothing) {
    const QString nova = db("BKD_NOVA");
    struct Case {
        const char* name;
        // A factory and not a Holder, so that the second process starts only when its own case is
        // reached.
        std::function<std::unique_ptr<Holder>()> before;  // what the administrator got wrong
        QStringList args;
        QString message;  // on standard error
    };
    const auto none = [] { return std::unique_ptr<Holder>(); };
    // Two steps: the outer call fixes the database name, the inner one, run by the loop, starts
    // the holder.
    const auto held = [this](const char* name) {
        return [this, name] { return std::make_unique<Holder>(folder, QString::fromLatin1(name)); };
    };
    const QString busy = "má otvorenú iné spojenie";
    // Each message is only a part of what standard error must contain; the last case looks just
    // for the hint about --force.
    const Case cases[] = {
        {"a database not in BKDS", none, {"--bkd", "BKD_XYZ", "--yes", "import", "farby"},
         "Databáza BKD_XYZ nie je v zozname BKD databáz."},
        {"a number not in BKDS", none, {"--bkd-id", "9", "adjust", "1"},
         "Databázu BKD č. 9 sa nepodarilo otvoriť.\nDatabáza č. 9 nie je v zozname BKD databáz (tabuľka BKDS)."},
        {"imports before the basic data objects", none, {"--bkd", "BKD_NOVA", "--yes", "import", "farby"},
         "Nastala chyba pri importovaní farieb.\nObjekt 76 databázy BKD_NOVA neukazuje na žiadny uzol (tabuľka "
         "OBJEKTY, stĺpec PARAM): vytvorte základné dátové objekty („Vytvor zákl. dátové objekty“) alebo objekt "
         "ukotvite a spustite import znova. Nič nebolo importované."},
        {"truncate under an open module", held("BKD_NOVA"), {"truncate", "BKD_NOVA", "--yes"},
         "Databázu BKD_NOVA " + busy},
        {"skeleton under an open module", held("BKD_NOVA"), {"skeleton", "BKD_NOVA"}, "Databázu BKD_NOVA " + busy},
        {"import under an open module", held("BKD_DEMO"), {"--bkd", "BKD_DEMO", "--yes", "import", "farby"},
         "Import napriek tomu spustí voľba --force."},
    };
    const QStringList all{"BDS", "BKD_DEMO", "BKD_NOVA", "PREVODY"};
    const auto before = dumps(all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives to the end of the iteration, so the command and the dump after it both run while
        // the database is held, and the next case starts without this holder.
        const auto holder = c.before();
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 1) << show(r);
        EXPECT_TRUE(r.err.contains(c.message)) << show(r);
        EXPECT_EQ(dumps(all), before) << "nothing was written";
    }

    // A file the BKDS names but the folder lacks, and a damaged one: the open says which and what to do.
    const QString kept = folder + "/nova.keep";
    // Moved aside, not deleted: the intact copy is needed again for the damaged file below.
    ASSERT_TRUE(QFile::rename(nova, kept));
    Result r = run({"skeleton", "BKD_NOVA"});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_TRUE(r.err.contains("Databázu BKD č. 2 sa nepodarilo otvoriť.\nSúbor databázy neexistuje: " + nova)) << show(r);
    // SQLite by default creates a file that does not exist when it opens one, which would hide the
    // loss behind an empty database.
    EXPECT_FALSE(QFile::exists(nova)) << "no empty database made in its place";

    QFile::copy(kept, nova);
    {
        // Every page after the first two overwritten: the header holds, the tables do not.
        QFile f(nova);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // 8192 is two pages of 4096 bytes. The length stays the same, so only the content of the
        // later pages is wrong.
        for (qsizetype i = 8192; i < bytes.size(); ++i) bytes[i] = 0x55;
        // readAll left the position at the end; without going back, the bytes would be appended
        // after the intact ones.
        f.seek(0);
        f.write(bytes);
    }
    // Kept so that these bytes can be put back once the next kind of damage has been tried.
    const QByteArray damaged = [&] { QFile f(nova); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    for (const QStringList& args : {QStringList{"skeleton", "BKD_NOVA"}, QStringList{"--bkd", "BKD_NOVA", "--yes", "import", "farby"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        r = run(args);
        EXPECT_EQ(r.code, 1) << show(r);
        EXPECT_TRUE(r.err.contains("Databáza BKD_NOVA je poškodená; obnovte ju zo zálohy.")) << show(r);
    }
    // The other kind of damage: here not even the header is that of a database, yet the advice
    // must be the same.
    overwrite(nova, "nie je to databáza, ale dosť dlhý text, aby ho SQLite čítal ako hlavičku súboru...........");
    r = run({"skeleton", "BKD_NOVA"});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_TRUE(r.err.contains("Databáza BKD_NOVA je poškodená; obnovte ju zo zálohy.")) << show(r);
    overwrite(nova, damaged);
    // BKD_NOVA is left out because it is damaged on purpose; the other two must still read as at
    // the start.
    EXPECT_EQ(dumps({"BKD_DEMO", "PREVODY"}), (std::map<QString, QStringList>{{"BKD_DEMO", before.at("BKD_DEMO")},
                                                                            {"PREVODY", before.at("PREVODY")}}));

    // --force is for imports alone, and runs them under the other connection.
    {
        // The same situation that was refused above without --force. This import does write to
        // BKD_DEMO, so it has to come after the last comparison with the first dumps.
        Holder holder(folder, "BKD_DEMO");
        r = run({"--bkd", "BKD_DEMO", "--force", "--yes", "import", "farby"});
        EXPECT_EQ(r.code, 0) << show(r);
        EXPECT_TRUE(r.out.contains("Farby importované.")) << show(r);
    }
    // Exit code 2 marks a wrongly used command, against 1 for the refusals above.
    r = run({"--force", "truncate", "BKD_NOVA", "--yes"});
    EXPECT_EQ(r.code, 2) << show(r);
    EXPECT_TRUE(r.err.contains("Voľba --force patrí k príkazu import.")) << show(r);
}

// Without a terminal an unanswered question stops the command before it writes, quoting it.
TEST_F(Journey, AnUnansweredQuestionIsQuoted) {
    const QStringList all{"BKD_DEMO", "BKD_NOVA", "PREVODY"};
    const auto before = dumps(all);
    // In the first case the question belongs to the second import, mriezky, so unchanged dumps
    // also show that farby was not imported before the stop. In the second, 1=ano settles question
    // 1 and the command must stop at question 2.
    const struct {
        QStringList args;
        const char* question;
    } cases[] = {
        {{"--bkd", "BKD_DEMO", "import", "farby", "mriezky"},
         "otázka 1 („Import mriežok: Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?“) nemá odpoveď"},
        {{"truncate", "BKD_NOVA", "--answer", "1=ano"},
         "otázka 2 („Mazanie databázy: Všetky záznamy vo všetkých tabuľkách vybranej databázy budú zrušené - Naozaj si "
         "prajete premazať databázu: BKD_NOVA“) nemá odpoveď"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.question))) << show(r);
    }
    EXPECT_EQ(dumps(all), before);
}

TEST_F(Journey, CompareMatchesNodesByCaptionPathAndType) {
    const QString expected = demoCataloguePath();
    const QString written = folder + "/demo.catalogue";

    // Equal: the database and its catalogue, whatever the identifiers.
    Result r = run({"catalogue", "--bkd", "BKD_DEMO", "--out", written});
    ASSERT_EQ(r.code, 0) << show(r);
    // The database stands once on the left and once on the right, so both argument orders of
    // database and catalogue file are covered.
    for (const QStringList& args : {QStringList{"compare", "BKD_DEMO", expected}, QStringList{"compare", written, "BKD_DEMO"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        r = run(args);
        EXPECT_EQ(r.code, 0) << show(r);
        EXPECT_TRUE(r.out.contains("sa zhodujú.")) << show(r);
    }
    r = run({"catalogue", "--bkd-id", "1"});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(r.out.contains("N\t100000002\t100000001\t4\tFarby\tColours\tFarby\n")) << show(r);

    // Differing: each node only one side has, and an object anchored elsewhere.
    r = run({"compare", "BKD_DEMO", "BKD_NOVA"});
    EXPECT_EQ(r.code, 1) << show(r);
    // Split so that the checks below match whole lines, not parts of longer ones. A minus marks
    // what the first argument has, a plus what the second has; object 99, anchored differently,
    // therefore gives one line of each.
    const QStringList lines = r.out.split('\n');
    EXPECT_TRUE(lines.contains("- Všeobecné dáta / Farby [4]: Farby")) << show(r);
    EXPECT_TRUE(lines.contains("- objekt 99 → Všeobecné dáta / Poloha kovania na výrobku")) << show(r);
    EXPECT_TRUE(lines.contains("+ objekt 99 → 0")) << show(r);
    EXPECT_TRUE(r.out.contains("Katalógy sa líšia v ")) << show(r);

    // Unreadable or wrong: 2, and why.
    overwrite(folder + "/zly.catalogue", "N\t1\tchýbajú polia\n");
    // Done only now, since the comparison above needed BKD_NOVA intact.
    overwrite(db("BKD_NOVA"), QByteArray(8192, 'x'));
    struct Case {
        QStringList args;
        const char* message;
    };
    // All of these end with 2, which keeps a comparison that could not be made apart from one that
    // found differences and ended with 1.
    const Case cases[] = {
        {{"compare", "BKD_DEMO", "BKD_XYZ"}, "Databáza BKD_XYZ nie je v zozname BKD databáz."},
        {{"compare", "BKD_DEMO", folder + "/zly.catalogue"}, "Súbor nie je katalóg databázy: "},
        {{"compare", "BKD_NOVA", "BKD_DEMO"}, "je poškodená; obnovte ju zo zálohy."},
        {{"compare", "BKD_DEMO"}, "Nesprávny počet argumentov príkazu compare."},
        {{"catalogue"}, "Príkaz catalogue potrebuje databázu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        r = run(c.args);
        EXPECT_EQ(r.code, 2) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << show(r);
    }
}

// Ctrl+C while the second import of a command runs: the first stays, the second is rolled back,
// and the command says so with exit code 130. The reference is the same installation after the
// first import alone.
TEST_F(Journey, CtrlCKeepsTheImportsDoneAndRollsBackTheCurrentOne) {
    QTemporaryDir big;
    ASSERT_TRUE(big.isValid());
    demo::DemoOptions options;
    options.scale = 20000;  // imports that take a while, so that the interrupt lands inside one
    QString error;
    ASSERT_TRUE(demo::writeDemoFolder(big.path(), QString(), options, true, &error)) << error.toStdString();

    // The reference run: farby alone on a copy of the big folder. The second copy below starts
    // from the same data, so the dumps can be compared.
    use(DemoInstallation::Options().copyOf(big.path()).withoutSession());
    ASSERT_EQ(run({"--bkd", "BKD_DEMO", "--yes", "import", "farby"}).code, 0);
    const QStringList names{"BKD_DEMO", "PREVODY"};
    const auto afterFirst = dumps(names);

    // A fresh copy replaces the one already imported into; afterFirst is held in memory and
    // outlives it.
    use(DemoInstallation::Options().copyOf(big.path()).withoutSession());
    QProcess p;
    // Started without waiting for its end, because run() would return only after both imports.
    start(p, {"--bkd", "BKD_DEMO", "--yes", "import", "farby", "mriezky"});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    // Ends when the second import is announced, after 60 seconds, or when the process is gone. The
    // output is collected in err because the announcement may arrive split between two reads.
    while (!err.contains("Prebieha import mriežok") && waited.elapsed() < 60000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
    }
    // Fatal, so that the signal is not sent before the second import has begun.
    ASSERT_TRUE(err.contains("Prebieha import mriežok")) << err.toStdString();
    ::kill(pid_t(p.processId()), SIGINT);
    Result r = finish(p);
    // The loop has already taken this part of standard error out of the process; put back in
    // front, it makes the text complete for the checks and for show().
    r.err.prepend(QString::fromUtf8(err));
    // 130 is 128 + 2, the shell convention for a command ended by SIGINT, whose number is 2.
    EXPECT_EQ(r.code, 130) << show(r);
    EXPECT_TRUE(r.out.contains("Farby importované.")) << show(r);
    EXPECT_TRUE(r.err.contains("Príkaz bol prerušený (Ctrl+C). Uložené importy: farby. Import mriezky nebol uložený"))
        << show(r);
    EXPECT_EQ(dumps(names), afterFirst) << "the interrupted import left both databases as the first one did";
}

}  // namespace
