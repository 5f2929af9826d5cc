// Imports end whole: a run refused or failing at any row, or a process killed in the middle of
// one, leaves the BKD and PREVODY exactly as they were; identifiers that name nothing in the
// BKD refuse the run with the row and value; rows the rules leave out are counted.
#include "db/Databases.h"
#include "db/OperationScope.h"
#include "session/FunctionTable.h"
#include "imports/Importy.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ChildEnvironment.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/SqlFile.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <memory>

namespace {

// Checks that an import either takes effect as a whole or leaves no trace in the BKD and in
// PREVODY. A test typically opens the new BKD, builds its skeleton, prepares PREVODY through
// change(), dumps the databases and runs an import that is made to fail; equal dumps afterwards
// show that nothing stayed. The dump must follow the preparation, or the test's own changes would
// look like leftovers. Failures are brought about by a trigger, by bad references, by a commit
// hook and by killing a child process. Success cases show what the rules let through and that
// later runs still work.
const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;

// The installation of these tests: the demo with PREVODY before any import.
struct Installation : ImportBed {
    Installation() : ImportBed(DemoFolder::freshPrevody()) {}
    bool openNova() { return open(kNova); }
};

}  // namespace

TEST(ImportIntegrity, ARunStoppedAtItsFirstMiddleOrLastRowLeavesBothDatabasesAsTheyWere) {
    // Colours write back into SYS_FARB after each item; a failing RGB child at row n stops them.
    const int rows = int(SqlFile(DemoFolder::freshPrevody().database(kPrevody)).column("SELECT count(*) FROM SYS_FARB")
                             .value(0)
                             .toInt());
    // With three rows or more the positions below are distinct: 3 rows give 1, 2 and 3, while 2
    // rows would give 1, 2 and 2.
    ASSERT_GE(rows, 3);
    for (const int failing : {1, rows / 2 + 1, rows}) {
        SCOPED_TRACE(failing);
        Installation in;
        ASSERT_TRUE(in.openNova());
        ASSERT_TRUE(in.importy->Kostra_BKD());
        // The trigger runs before the insert, so the count plus 1 is the size the table is about
        // to have. With N = 3 and two rows present the third insert is aborted. The comparison is
        // >= so that a later insert cannot slip past the limit either.
        in.change(kNova, {QStringLiteral("CREATE TABLE STOP_AT (N INTEGER)"),
                             QStringLiteral("INSERT INTO STOP_AT VALUES (%1)").arg(failing),
                             QStringLiteral("CREATE TRIGGER rgb_fails BEFORE INSERT ON HODN_030 WHEN (SELECT count(*) "
                                            "FROM HODN_030) + 1 >= (SELECT N FROM STOP_AT) BEGIN SELECT RAISE(ABORT, "
                                            "'disk full'); END")});
        // Taken after the trigger and its table were added, so they belong to the expected state.
        const QStringList before = in.both();
        // Assigned in place, because the installation's objects work with this very interaction;
        // it drops whatever the preparation left in it.
        in.ui = ScriptedInteraction();
        EXPECT_FALSE(in.importy->Import_Farieb());
        EXPECT_EQ(in.both(), before);
        // The three lines are the caller's failure text, the import's own statement that nothing
        // was imported, and the text raised by the trigger.
        EXPECT_EQ(functiontable::told(in.importy->outcome(), "OK.", "Chyba.").text(),
                  QStringLiteral("Chyba.\nNič nebolo importované.\ndisk full"));
        EXPECT_FALSE(OperationScope::active());
    }
}

TEST(ImportIntegrity, IdentifiersThatNameNothingRefuseTheRunBeforeAnythingIsWritten) {
    const QString skla = QString::number(demo::node::kSkla);
    struct Case {
        const char* what;
        // A pointer to a member function lets one loop drive different imports.
        Outcome (Importy::*import)();
        QStringList prevody;  // changes to the fresh PREVODY
        // Replies to the import's questions in order. For the glass the first one decides whether
        // colours are converted and the second whether articles are; the grids ask about colours
        // alone.
        QList<bool> answers;
        bool ok;
        QString refusal;
    };
    // The value 0 means none for a colour or an article and passes, but a glass group is required,
    // so 0 is refused there. Cases that spoil the last row show that the good rows before it are
    // not kept. After Yes the converted value is checked, after No the number as the source holds
    // it. A node that exists but is of the wrong kind is refused as well.
    const Case cases[] = {
        {"glass group that does not exist", &Importy::Import_Vyplni,
         {"UPDATE SKL_VYPL SET C_SKUPINY = 200009999 WHERE rowid = (SELECT max(rowid) FROM SKL_VYPL)"},
         {false, false}, false, "Tabuľka SKL_VYPL, riadok %LAST%: C_SKUPINY = 200009999 nemá v databáze BKD_NOVA "
                                "zodpovedajúci parameter. Nič nebolo importované."},
        {"glass group 0", &Importy::Import_Vyplni, {"UPDATE SKL_VYPL SET C_SKUPINY = 0"}, {false, false}, false,
         "Tabuľka SKL_VYPL, riadok 1: C_SKUPINY = 0 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo "
         "importované."},
        {"glass colour converted before the colours were imported", &Importy::Import_Vyplni,
         {"UPDATE SKL_VYPL SET C_FARBY1 = 0, C_FARBY2 = 0",
          "UPDATE SKL_VYPL SET C_FARBY2 = 2 WHERE rowid = (SELECT min(rowid) FROM SKL_VYPL WHERE C_SKUPINY = " + skla +
              ")"},
         {true, false}, false,
         "Tabuľka SKL_VYPL, riadok 1: C_FARBY2 = 2 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo "
         "importované."},
        {"glass colour converted to another database's node", &Importy::Import_Vyplni,
         {"UPDATE SYS_FARB SET ID_PARAM = 100000999"}, {true, false}, false, "C_FARBY"},
        {"glass article converted before the stock was imported", &Importy::Import_Vyplni,
         {"UPDATE SKL_VYPL SET ARTIKEL = 0", "UPDATE SKL_VYPL SET ARTIKEL = 100101 WHERE rowid = (SELECT min(rowid) "
                                             "FROM SKL_VYPL)"},
         {false, true}, false, "ARTIKEL = 100101 nemá v databáze BKD_NOVA"},
        {"glass colours and articles 0 are none", &Importy::Import_Vyplni,
         {"UPDATE SKL_VYPL SET C_FARBY1 = 0, C_FARBY2 = 0, ARTIKEL = 0"}, {true, true}, true, QString()},
        {"grid colour converted to a node of no table", &Importy::Import_Mriezok,
         {"UPDATE SYS_FARB SET ID_PARAM = 7"}, {true}, false, "Tabuľka MRIEZKY, riadok "},
        {"written as they stand after No: the source's own numbers name nothing", &Importy::Import_Mriezok,
         {"UPDATE SYS_FARB SET ID_PARAM = 7"}, {false}, false,
         "Tabuľka MRIEZKY, riadok 1: C_FARBY1 = 1 nemá v databáze BKD_NOVA zodpovedajúci parameter."},
        {"glass group of another kind: the colours node", &Importy::Import_Vyplni,
         {"UPDATE SKL_VYPL SET C_SKUPINY = 100000002 WHERE rowid = (SELECT max(rowid) FROM SKL_VYPL)"}, {false, false},
         false, "C_SKUPINY = 100000002 je uzol typu 4 „Skupina“, nie skupina materiálov. Nič nebolo importované."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation in;
        ASSERT_TRUE(in.openNova());
        ASSERT_TRUE(in.importy->Kostra_BKD());
        ASSERT_TRUE(in.enterByHand());
        // No stock is imported: the glass names no articles unless a case gives one.
        in.change(kPrevody, {"UPDATE SKL_VYPL SET ARTIKEL = 0"});
        in.change(kPrevody, c.prevody);
        // Rows are numbered from 1 in the messages, so the row count is also the number of the
        // last row.
        const QString last = SqlFile(in.file(kPrevody)).column("SELECT count(*) FROM SKL_VYPL").value(0);
        const QStringList before = in.both();
        in.ui = ScriptedInteraction();
        in.ui.answers = c.answers;
        // Smart pointers have no ->* of their own, hence get(). The inner parentheses are needed
        // because a call binds tighter than ->*.
        EXPECT_EQ(bool((in.importy.get()->*c.import)()), c.ok);
        // A successful import is meant to change the databases, so the comparison below applies to
        // refusals.
        if (c.ok) continue;
        EXPECT_EQ(in.both(), before);
        const QString refusal = in.importy->outcome().message;
        // replace() changes the string it is called on, and the case is const, so a copy is filled
        // in.
        EXPECT_TRUE(refusal.contains(QString(c.refusal).replace("%LAST%", last))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith("Nič nebolo importované.")) << refusal.toStdString();
    }
}

TEST(ImportIntegrity, RowsTheConvertingJoinLeavesOutAreCountedInTheSuccessMessage) {
    Installation in;
    ASSERT_TRUE(in.openNova());
    ASSERT_TRUE(in.importy->Kostra_BKD());
    ASSERT_TRUE(in.importy->Import_Farieb());
    // No colour has the number 999, so the converting join finds no partner for this grid and
    // drops the row. That is not an error, but the user has to be told.
    in.change(kPrevody, {"UPDATE MRIEZKY SET C_FARBY2 = 999 WHERE C_MRIEZKY = (SELECT min(C_MRIEZKY) FROM MRIEZKY)"});
    in.ui.answers = {true};
    ASSERT_TRUE(in.importy->Import_Mriezok());
    EXPECT_EQ(in.importy->outcome().skipped, 1);
    EXPECT_EQ(functiontable::told(in.importy->outcome(), "Mriežky importované.", "x").text(),
              QStringLiteral("Mriežky importované. Preskočené riadky: 1."));
    // Without conversion the grids' own numbers are no colours of this BKD.
    in.ui.answers = {false};
    EXPECT_FALSE(in.importy->Import_Mriezok());
    EXPECT_TRUE(in.importy->outcome().message.startsWith("Tabuľka MRIEZKY, riadok 1: C_FARBY1 = 1 nemá"));
}

TEST(ImportIntegrity, ImportsInsideAnOuterScopeEndTogether) {
    Installation in;
    ASSERT_TRUE(in.openNova());
    ASSERT_TRUE(in.importy->Kostra_BKD());
    ASSERT_TRUE(in.enterByHand());
    in.change(kPrevody, {"UPDATE SKL_VYPL SET ARTIKEL = 0"});
    const QStringList nova = fixture::dump(in.file(kNova));
    {
        // Opened before the imports, so their own scopes lie within it: they report success, yet
        // nothing is final until this one ends.
        OperationScope batch(in.db->ADOConnection1);
        ASSERT_TRUE(in.importy->Import_Farieb());
        in.ui.answers = {false, false};
        EXPECT_TRUE(in.importy->Import_Vyplni());
        batch.rollback();
    }
    // Compares the BKD alone, as the outer scope was opened on its connection.
    EXPECT_EQ(fixture::dump(in.file(kNova)), nova) << "the whole batch went back";
}

TEST(ImportIntegrity, PrevodyIsNeverLeftAheadOfTheBkd) {
    // The BKD's commit fails, or its file is replaced, right before or right after PREVODY's
    // commit: PREVODY ends row for row as before the run, the BKD file in place as it was.
    using P = ImportRun::CommitPoint;
    struct Case {
        P point;
        bool replace;  // replace the file; else the BKD's transaction ends in the engine
        const char* message;
    };
    const Case cases[] = {
        {P::BeforePrevody, false, "Transakcia databázy BKD_NOVA sa predčasne skončila. Nič nebolo importované."},
        {P::BeforePrevody, true,
         "Súbor databázy bol odstránený alebo nahradený: BKD_NOVA. Nič nebolo importované."},
        {P::AfterPrevody, false,
         "Transakcia databázy BKD_NOVA sa predčasne skončila. Zápisy do PREVODY boli vrátené. Nič nebolo "
         "importované."},
        {P::AfterPrevody, true,
         "Súbor databázy bol odstránený alebo nahradený: BKD_NOVA. Zápisy do PREVODY boli vrátené. Nič nebolo "
         "importované."},
    };
    for (const Case& c : cases) {
        // Gives a different number for each pair of point and kind of failure, such as 2 * point +
        // 1 for a replaced file.
        SCOPED_TRACE(int(c.point) * 2 + int(c.replace));
        Installation in;
        ASSERT_TRUE(in.openNova());
        ASSERT_TRUE(in.importy->Kostra_BKD());
        // A colour written back twice keeps its first old value.
        in.change(kPrevody, {"UPDATE SYS_FARB SET ID_PARAM = 7 WHERE C_FARBY = (SELECT min(C_FARBY) FROM SYS_FARB)"});
        const QStringList prevody = fixture::dump(in.file(kPrevody));
        const QStringList nova = fixture::dump(in.file(kNova));
        // Copied after the preparation, so the replacement has the same content as the original.
        // The run must notice that it is another file, not that its data differ.
        const QString copy = in.path() + "/replacement.sqlite";
        ASSERT_TRUE(QFile::copy(in.file(kNova), copy));
        // The hook is called at more than one point of a commit and acts at the one the case
        // names. Its captures are local variables, so it must not outlive this pass of the loop.
        ImportRun::setCommitHook([&](P point) {
            if (point != c.point) return;
            if (c.replace)
                ASSERT_EQ(std::rename(copy.toLocal8Bit().constData(), in.file(kNova).toLocal8Bit().constData()), 0);
            else
                sqlite3_exec(in.db->ADOConnection1.sqliteHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
        });
        in.ui = ScriptedInteraction();
        const bool ok = bool(in.importy->Import_Farieb());
        // The hook is set on the class, not on this run. Left in place it would also hit the
        // repeated import below and later tests, with references to variables that are gone.
        ImportRun::setCommitHook({});
        EXPECT_FALSE(ok);
        EXPECT_EQ(in.importy->outcome().message, QString::fromUtf8(c.message));
        EXPECT_EQ(fixture::dump(in.file(kPrevody)), prevody);
        // In the replacement cases this reads the file moved into place, which shows that the run
        // wrote nothing into it.
        EXPECT_EQ(fixture::dump(in.file(kNova)), nova);
        EXPECT_FALSE(OperationScope::active());
        // The journal is gone with the run: a later run's write-backs are kept.
        if (!c.replace) {
            in.ui = ScriptedInteraction();
            EXPECT_TRUE(in.importy->Import_Farieb());
            // The two counts agree when each colour points to a node number of the BKD, including
            // the one that held 7 before. Had the old values been restored again, they would
            // differ.
            EXPECT_EQ(SqlFile(in.file(kPrevody)).column("SELECT count(*) FROM SYS_FARB WHERE ID_PARAM > 100000000").value(0),
                      SqlFile(in.file(kPrevody)).column("SELECT count(*) FROM SYS_FARB").value(0));
        }
    }
}

// A process that runs the colour import on a large PREVODY and is killed in the middle of it.
TEST(ImportIntegrity, DISABLED_ChildRunsTheColourImport) {
    // The variable is set by the parent test below. The DISABLED_ prefix keeps this body out of
    // ordinary runs, where there would be no folder to work on.
    const QString folder = qEnvironmentVariable("DM_IMPORT_CHILD_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    struct Announcing : ScriptedInteraction {
        void progressText(const QString& text) override {
            std::printf("progress %s\n", text.toUtf8().constData());
            // Output to a pipe is buffered in blocks; without the flush the parent might see the
            // line only after the import had ended.
            std::fflush(stdout);
        }
    } ui;
    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(folder);
    settings.SQLI = fixture::embeddedPrefix(folder) + kPrevody;
    Databases db(settings, ui);
    Store store(db);
    Importy importy(db, store);
    ASSERT_TRUE(db.Open_BKD(kNova, demo::kNewBkdId, true));
    importy.Import_Farieb();
    db.CloseBDS_BKD_IMP();
}

TEST(ImportIntegrity, AProcessKilledDuringAnImportLeavesNothingBehind) {
    Installation in;
    ASSERT_TRUE(in.openNova());
    ASSERT_TRUE(in.importy->Kostra_BKD());
    // The child opens the same files, so this process first lets go of the BKD.
    in.db->CloseBDS_BKD_IMP();
    // Adds 40000 colours numbered 1001 to 41000, enough to keep the import running while the
    // parent notices the progress and kills it. The remainder by 256 keeps RED between 0 and 255.
    in.change(kPrevody,
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) INSERT INTO SYS_FARB (C_FARBY, "
         "NAZOV, RED, GREEN, BLUE, RAL) SELECT 1000 + i, 'Farba ' || i, i % 256, 0, 0, 0 FROM n"});
    const QStringList before = in.both();

    QProcess child;
    QProcessEnvironment env = childEnvironment();
    env.insert("DM_IMPORT_CHILD_FOLDER", in.dir.path());
    child.setProcessEnvironment(env);
    // Starts this same test program again, limited to the one disabled test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=ImportIntegrity.DISABLED_ChildRunsTheColourImport"});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    QByteArray out;
    // Output is collected across reads because the word may arrive in pieces. The loop also ends
    // when the child stops early or after two minutes, so a failed start cannot hang the test.
    while (!out.contains("progress ") && child.state() == QProcess::Running && waited.elapsed() < 120000) {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("progress ")) << out.toStdString();
    child.kill();  // SIGKILL: no destructor, no rollback of its own
    child.waitForFinished();

    // Relies on SQLite's recovery: whoever opens a database next does not see a transaction that
    // was never committed.
    EXPECT_EQ(in.both(), before) << "the killed run left rows behind";
    in.restart();
    ASSERT_TRUE(in.openNova());
    // The colour import asks nothing, so no answers are prepared.
    in.ui.answers = {};
    EXPECT_TRUE(in.importy->Import_Farieb()) << "the databases work on";
}
