// The SQL browser panel on real SQLite files: the command words, the history and its arrows, the
// messages, and the grid reading a long result in blocks.
#include "SqlBrowserBed.h"
#include "sqlbrowser/ColumnWidths.h"
#include "sqlbrowser/ResultGrid.h"
#include "tests/support/SqlFile.h"
#include "tests/support/SqliteFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Drives the SQL browser panel on SQLite files: a test usually passes a command to run() and then
// checks the grid's model, the messages, the history and the statement counters. Before a test
// init() builds two databases in a new temporary directory, starts a session and shows the panel;
// cleanup() closes the session before the directory goes. Two connections matter throughout: the
// session's ADOConnection1, which CONECT and RESTORE act on, and the query's own reading
// connection, which feeds the grid. Messages, log and status texts pile up during a test, so an
// exact comparison covers everything since they were last cleared.
const QString kDone = QStringLiteral("Príkaz vykonaný.");
const QString kFailed = QStringLiteral("Nastala chyba pri vykonaní príkazu.");
const QString kNotConnected = QStringLiteral("Príkaz sa  nemôžete vykonať, lebo nie ste pripojený do databázy.");
const QString kRestoreRefused = QStringLiteral(
    "Restore môžete vykonávať len pred vstupom do databáz. Príkaz nebude vykonaný. Ak ho chcete "
    "vykonať zatvorte a otvorte znovu modul.");
}  // namespace

class TestSqlPrehliadac : public QObject, SqlBrowserBed {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The panel asks for this value through the lambda passed to showPanel(), so a test can assign
    // another mode after the panel is already up. QtTest runs all tests on one object, which is
    // why init() sets it back to 11.
    AppModeT mode = 11;
    // Texts received by the ZobrazKonekt callback. Tests clear the list after Open_BKD, so that
    // what remains was reported by the command under test.
    QStringList status;

    // The label lands in NAZOV of row 1 and tells which database was read. The three rows also
    // hold an empty text (row 1, POZN) and two NULLs (row 2, NAZOV and row 3, POZN) for the
    // display and copy checks.
    void makeBkd(const QString& name, const QString& label) {
        fixture::makeDatabase(dir->path(), name, 2,
                              {"CREATE TABLE T (ID INTEGER PRIMARY KEY, NAZOV TEXT, POZN TEXT)",
                               "INSERT INTO T VALUES (1, '" + label + "', ''), (2, NULL, 'x'), (3, 'c', NULL)"});
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        settings = ModuleSettings();
        settings.SQLK = fixture::embeddedPrefix(dir->path());
        settings.SYSUSER = "sys";
        // Both passwords contain a semicolon, the character that separates the parts of a
        // connection string, so a login that pasted them in unquoted would be split there.
        settings.SYSPASS = "sys;heslo";
        settings.DBUSER = "admin";
        settings.DBPASS = "admin;heslo";
        // The two lists are matched by index: "Riadky T" at 2 belongs to "SELECT * FROM T" at 2.
        // The blank pair in the middle must keep its place, or later names would pick the wrong
        // command.
        settings.DBVIEWS_NAZOV = QStringList{"Tabuľky", "", "Riadky T"};
        settings.DBVIEWS_PRIKAZ = QStringList{"SELECT name FROM sqlite_master", "", "SELECT * FROM T"};
        status.clear();
        mode = 11;
        makeBkd("BKD1", "prvá");
        makeBkd("BKD2", "druhá");
        startSession();
        db->ZobrazKonekt = [this](const QString& text) { status << text; };
        showPanel([this] { return mode; });
    }
    void cleanup() {
        // The session may still hold database files of the directory open, so it is closed before
        // the directory is deleted.
        closeSession();
        dir.reset();
    }

    void lowerCaseSelectShowsRowsReadOnItsOwnConnection() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        status.clear();
        // Opening BKD1 may itself count statements; from zero, the later check speaks for the
        // SELECT alone.
        db->ADOConnection1.resetStatementCount();
        run("  \n select ID, NAZOV, POZN from T order by ID \t\n");

        QCOMPARE(ui.messages, QStringList());
        QCOMPARE(ui.log, (QStringList{"progress: Databázový prehliadač | Vykonávanie príkazu", "progress hide"}));
        QCOMPARE(model().rowCount(), 3);
        QCOMPARE(model().headerData(1, Qt::Horizontal).toString(), QString("NAZOV"));
        // Row headers count from 1, so section 2 shows 3.
        QCOMPARE(model().headerData(2, Qt::Vertical).toInt(), 3);
        QCOMPARE(cell(0, 1), QString("prvá"));
        // NULL and the empty text look different.
        QCOMPARE(cell(0, 2), QString());
        // Row index 1 is ID 2, whose NAZOV is NULL: it shows a marker text in italics. The empty
        // POZN of ID 1 stays empty and carries no font of its own.
        QCOMPARE(cell(1, 1), ResultModel::nullText());
        QVERIFY(model().index(1, 1).data(Qt::FontRole).value<QFont>().italic());
        QVERIFY(!model().index(0, 2).data(Qt::FontRole).isValid());
        QVERIFY(!(model().flags(model().index(0, 0)) & Qt::ItemIsEditable));
        // The history keeps the command without the surrounding blanks, tabs and line breaks.
        QCOMPARE(panel->history().entries(), QStringList{"select ID, NAZOV, POZN from T order by ID"});

        // The result is read on a connection of its own, opened like the primary one.
        QCOMPARE(db->ADOConnection1.statementCount(), 0);
        QCOMPARE(panel->ADOQueryEDITOR.readingConnection().statementCount(), 1);
        QVERIFY(panel->ADOQueryEDITOR.readingConnection().sameTargetAs(db->ADOConnection1));
        // ... and the module's own statements still run beside it.
        db->Exec(db->ADOQuery13, "UPDATE T SET POZN = 'nové' WHERE ID = 3");
        // Running a SELECT neither changes the current database nor reports a connection: the id
        // given to Open_BKD is still 7.
        QCOMPARE(db->AktBKD.id, uint16_t(7));
        QCOMPARE(status, QStringList());

        // The next command releases the result and its connection.
        run("SELECT count(*) FROM T WHERE POZN = 'nové'");
        // Counting 1 shows that the change made over the primary connection is visible to the new
        // reading connection.
        QCOMPARE(cell(0, 0), QString("1"));
        run("UPDATE T SET POZN = NULL");
        QVERIFY(!panel->ADOQueryEDITOR.readingConnection().connected());
        QCOMPARE(model().rowCount(), 0);
        // One message after three commands: a successful SELECT is silent, and the UPDATE alone
        // reports that it was done.
        QCOMPARE(ui.messages, QStringList{kDone});
    }

    // Spellings of the same command. The word is recognised in any of these cases, with a blank, a
    // tab or nothing before the name, and they must all connect to BKD2.
    void connectWord_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("blank") << "CONECT BKD2";
        QTest::newRow("no blank") << "conectBKD2";
        QTest::newRow("blanks around, lower case") << "  conect   BKD2   ";
        QTest::newRow("mixed case, tab") << "CoNeCt\tBKD2";
    }
    void connectWord() {
        QFETCH(QString, command);
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        // Set by hand, together with the id 7 above, so that the checks below can see the command
        // reset both: the id falls to 0 and the flag to false.
        db->ObjektyNacitane = true;
        status.clear();
        run(command);
        QCOMPARE(ui.messages, QStringList{"Conect na: BKD2 vykonaný."});
        QCOMPARE(db->AktBKD.name, QString("BKD2"));
        QCOMPARE(db->AktBKD.id, uint16_t(0));
        QVERIFY(!db->ObjektyNacitane);
        QCOMPARE(status, QStringList{"Konekt: BKD2"});
        QCOMPARE(db->ADOConnection1.connectionString(), settings.SQLK + "BKD2");
        // Row 1 reads "druhá" in BKD2 and "prvá" in BKD1, so this proves that the grid's reading
        // connection follows the new database too.
        run("SELECT NAZOV FROM T WHERE ID = 1");
        QCOMPARE(cell(0, 0), QString("druhá"));
    }

    void connectMode19UsesSqli() {
        mode = 19;
        QTemporaryDir other;
        fixture::makeDatabase(other.path(), "PREVODY", 1, {"CREATE TABLE SYS_FARB (C_FARBY INTEGER)",
                                                           "INSERT INTO SYS_FARB VALUES (42)"});
        // In mode 19 the connection string is built from SQLI. With SQLK cleared, and PREVODY
        // created in a directory of its own, a connection built from the wrong prefix could not
        // reach the table.
        settings.SQLK.clear();
        settings.SQLI = fixture::embeddedPrefix(other.path());
        run("CONECT PREVODY");
        QCOMPARE(ui.messages, QStringList{"Conect na: PREVODY vykonaný."});
        QCOMPARE(db->ADOConnection1.connectionString(), settings.SQLI + "PREVODY");
        run("select C_FARBY from SYS_FARB");
        QCOMPARE(cell(0, 0), QString("42"));
    }

    // Covers two kinds of failure. A name that is refused leaves the open database untouched,
    // while a name that is accepted but cannot be opened costs the session its old connection,
    // because that one is closed first.
    void failedConnect() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        status.clear();
        // A name that would change the connection string: refused, the open database stays.
        run("conect BKD2;Folder=/etc");
        QCOMPARE(ui.messages, QStringList{kFailed});
        QVERIFY(db->ADOConnection1.connected());
        QCOMPARE(db->AktBKD.name, QString("BKD1"));
        // An empty name, the same.
        run("CONECT   ");
        QCOMPARE(ui.messages.last(), kFailed);
        QCOMPARE(db->AktBKD.name, QString("BKD1"));
        // A database that is not there: the primary connection was closed, so nothing is open.
        run("CONECT NEEXISTUJE");
        QCOMPARE(ui.messages.last(), kFailed);
        QVERIFY(!db->ADOConnection1.connected());
        // The name is emptied and the status shows "---", so the session does not go on claiming
        // BKD1 after its connection has gone.
        QCOMPARE(db->AktBKD.name, QString());
        QCOMPARE(status, QStringList{"Konekt: ---"});
        run("SELECT * FROM T");
        QCOMPARE(ui.messages.last(), kNotConnected);
        // All four commands are in the history, although none succeeded: three CONECT attempts and
        // the SELECT.
        QCOMPARE(panel->history().size(), 4);
    }

    // Nothing has been opened here, so the command has to be stopped before it reaches a
    // connection. The log holds "progress hide" twice: once before the message and once more after
    // it.
    void commandWithoutDatabase() {
        mode = 10;
        run("update T set NAZOV = 'zmena'");
        QCOMPARE(ui.messages, QStringList{kNotConnected});
        // The progress window goes before the message is shown.
        QCOMPARE(ui.log, (QStringList{"progress: Databázový prehliadač | Vykonávanie príkazu", "progress hide",
                                      "message: " + kNotConnected, "progress hide"}));
        QVERIFY(!db->ADOConnection1.connected());
        QCOMPARE(db->ADOConnection1.statementCount(), 0);
        // Reads the file directly, past the session, so the unchanged row 1 confirms what the
        // statement counter says.
        QCOMPARE(SqlFile(QDir(dir->path()).filePath("BKD1.sqlite")).column("SELECT NAZOV FROM T WHERE ID = 1"),
                 QStringList{"prvá"});
        QCOMPARE(panel->history().entries(), QStringList{"update T set NAZOV = 'zmena'"});
        // With a single entry there is nothing before or after it, so both arrows stay disabled.
        QVERIFY(!part<QToolButton>("PRIKAZ_PRED")->isEnabled());
        QVERIFY(!part<QToolButton>("PRIKAZ_DALSI")->isEnabled());
    }

    void restoreOnlyBeforeADatabaseIsOpen() {
        mode = 10;
        // A backup of BKD1 as it is now; then BKD1 changes.
        const QString bkd1 = QDir(dir->path()).filePath("BKD1.sqlite");
        const QString bak = QDir(dir->path()).filePath("BKD1_1.bak");
        QVERIFY(QFile::copy(bkd1, bak));
        // The file already exists, so this changes row 1 of the BKD1 just copied. From here "prvá"
        // exists in the backup alone, and finding it in BKD1 later proves that the restore really
        // took place.
        fixture::makeDatabase(dir->path(), "BKD1", 2, {"UPDATE T SET NAZOV = 'zmenená' WHERE ID = 1"});
        const QString command = "restore DATABASE BKD1 FROM DISK = '" + bak + "' WITH REPLACE";
        db->ADOConnection1.setRecording(true);
        run(command);
        // Right after start it runs on MASTER with the administrator login.
        QCOMPARE(ui.messages, QStringList{kDone});
        QCOMPARE(db->ADOConnection1.databaseName(), QString("MASTER"));
        QCOMPARE(db->ADOConnection1.recorded().size(), 1);
        QCOMPARE(db->ADOConnection1.recorded()[0].sql, command);
        // A second connection opened with the expected prefix, database and login serves as the
        // yardstick: sameTargetAs() then confirms what the session's connection was opened with.
        DbConnection administrator;
        administrator.setConnectionString(settings.SQLK + "MASTER");
        administrator.open(settings.DBUSER, settings.DBPASS);
        QVERIFY(administrator.sameTargetAs(db->ADOConnection1));
        QCOMPARE(SqlFile(bkd1).column("SELECT NAZOV FROM T WHERE ID = 1"), QStringList{"prvá"});
        // Being connected to MASTER for the restore does not count as having a database open, so
        // the current name stays empty.
        QCOMPARE(db->AktBKD.name, QString());

        // Once a database has been opened it is refused and nothing is sent.
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        // Drops what was recorded so far, so that a size of 0 below means the refused command sent
        // nothing.
        db->ADOConnection1.clearRecorded();
        run(command);
        QCOMPARE(ui.messages.last(), kRestoreRefused);
        QCOMPARE(db->ADOConnection1.databaseName(), QString("BKD1"));
        QCOMPARE(db->ADOConnection1.recorded().size(), 0);
    }

    void withAndExecRunWithoutRows() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        run("SELECT * FROM T");
        QCOMPARE(model().rowCount(), 3);
        // This statement would return a row, but a command starting with WITH is run like a
        // change: it reports that it was done, and the three rows of the earlier SELECT leave the
        // grid.
        run("WITH x AS (SELECT 1 AS a) SELECT a FROM x");
        QCOMPARE(ui.messages, QStringList{kDone});
        QCOMPARE(model().rowCount(), 0);
        QVERIFY(!model().isEnabled());
        run("exec sp_addrolemember 'db_owner', 'admin'");
        QCOMPARE(ui.messages, (QStringList{kDone, kDone}));
        QCOMPARE(model().columnCount(), 0);
    }

    // Three rows are loaded first, so that an empty grid afterwards shows the old result was
    // dropped and not merely never replaced.
    void failingStatementLeavesTheGridEmpty() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        run("SELECT * FROM T");
        QCOMPARE(model().rowCount(), 3);
        run("select * from NEEXISTUJE");
        QCOMPARE(ui.messages, QStringList{kFailed});
        QCOMPARE(model().rowCount(), 0);
        QVERIFY(!panel->ADOQueryEDITOR.active());
        QVERIFY(!panel->ADOQueryEDITOR.readingConnection().connected());
        run("DELETE FROM NEEXISTUJE");
        QCOMPARE(ui.messages.last(), kFailed);
        // Failed commands are remembered like successful ones, so all three are in the history.
        QCOMPARE(panel->history().size(), 3);
        // The progress window must be hidden on the failure path as well, or it would stay over
        // the panel.
        QCOMPARE(ui.log.last(), QString("progress hide"));
    }

    void historyAndArrows() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        QVERIFY(!part<QToolButton>("PRIKAZ_PRED")->isEnabled());
        QVERIFY(!part<QToolButton>("PRIKAZ_DALSI")->isEnabled());
        run("SELECT 1");
        // After trimming this equals the latest entry, so it is run but not added a second time.
        run("  SELECT 1\n");
        QCOMPARE(panel->history().entries(), QStringList{"SELECT 1"});
        QCOMPARE(panel->history().position(), 0);
        QVERIFY(!part<QToolButton>("PRIKAZ_PRED")->isEnabled());
        QVERIFY(!part<QToolButton>("PRIKAZ_DALSI")->isEnabled());
        run("SELECT 2");
        run("SELECT 3");
        QCOMPARE(panel->history().position(), 2);
        QVERIFY(part<QToolButton>("PRIKAZ_PRED")->isEnabled());
        QVERIFY(!part<QToolButton>("PRIKAZ_DALSI")->isEnabled());

        // Two steps back lead from position 2 to 0, the first entry. There the back arrow is
        // disabled and the forward arrow enabled; one step forward, at position 1, both are
        // enabled.
        QTest::mouseClick(part<QToolButton>("PRIKAZ_PRED"), Qt::LeftButton);
        QTest::mouseClick(part<QToolButton>("PRIKAZ_PRED"), Qt::LeftButton);
        QCOMPARE(part<QPlainTextEdit>("SQL_PRIKAZ")->toPlainText(), QString("SELECT 1"));
        QVERIFY(!part<QToolButton>("PRIKAZ_PRED")->isEnabled());
        QVERIFY(part<QToolButton>("PRIKAZ_DALSI")->isEnabled());
        QTest::mouseClick(part<QToolButton>("PRIKAZ_DALSI"), Qt::LeftButton);
        QCOMPARE(part<QPlainTextEdit>("SQL_PRIKAZ")->toPlainText(), QString("SELECT 2"));
        QVERIFY(part<QToolButton>("PRIKAZ_PRED")->isEnabled() && part<QToolButton>("PRIKAZ_DALSI")->isEnabled());
        // Stepping shows the text without running it.
        QCOMPARE(cell(0, 0), QString("3"));

        // Running an older entry again appends it and moves to the end.
        run("SELECT 2");
        // Repeats are compared with the last entry, not with the one the arrows stand on: the
        // position was at "SELECT 2" already, yet the text is appended, because the last entry was
        // "SELECT 3".
        QCOMPARE(panel->history().entries(), (QStringList{"SELECT 1", "SELECT 2", "SELECT 3", "SELECT 2"}));
        QCOMPARE(panel->history().position(), 3);
        // An empty editor runs nothing and is not remembered.
        run(" \n ");
        QCOMPARE(panel->history().size(), 4);
        // Running a blank editor still clears the previous result, without any message.
        QCOMPARE(model().rowCount(), 0);
        QCOMPARE(ui.messages, QStringList());

        panel->clearHistory();
        QVERIFY(!part<QToolButton>("PRIKAZ_PRED")->isEnabled());
        QVERIFY(!part<QToolButton>("PRIKAZ_DALSI")->isEnabled());
        // An empty history has no valid index, so the position takes the special value none
        // instead of 0.
        QCOMPARE(panel->history().position(), CommandHistory::none);
    }

    void preparedCommandsAndClearButton() {
        QCOMPARE(part<QComboBox>("Prikaz_Editor")->count(), 3);
        QCOMPARE(part<QComboBox>("Prikaz_Editor")->itemText(0), QString("Tabuľky"));
        QCOMPARE(part<QComboBox>("Prikaz_Editor")->itemText(1), QString());
        QCOMPARE(part<QComboBox>("Prikaz_Editor")->currentIndex(), -1);
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        db->ADOConnection1.resetStatementCount();
        part<QComboBox>("Prikaz_Editor")->setCurrentIndex(2);
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit part<QComboBox>("Prikaz_Editor")->activated(2);
        QCOMPARE(part<QPlainTextEdit>("SQL_PRIKAZ")->toPlainText(), QString("SELECT * FROM T"));
        // Choosing a prepared command just fills the editor: no history entry and no statement
        // until it is run.
        QCOMPARE(panel->history().size(), 0);
        QCOMPARE(db->ADOConnection1.statementCount(), 0);

        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        panel->activateWindow();
        // Puts the focus elsewhere first, so that finding it in the editor below is the work of
        // the clear button. Focus needs a shown, active window and may arrive late, hence the
        // QTRY.
        part<QPushButton>("VYKONAJ")->setFocus();
        QTest::mouseClick(part<QToolButton>("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(part<QPlainTextEdit>("SQL_PRIKAZ")->toPlainText(), QString());
        QTRY_VERIFY(part<QPlainTextEdit>("SQL_PRIKAZ")->hasFocus());
    }

    void copyCellsAsTabSeparatedText() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        db->Exec(db->ADOQuery13, "UPDATE T SET POZN = 'a\tb' WHERE ID = 2");
        run("SELECT ID, NAZOV, POZN FROM T ORDER BY ID");
        auto* sel = part<ResultGrid>("DBGrid1")->selectionModel();
        // Selects columns 1 and 2 of the first two rows, then the lone cell at row 2, column 0.
        // The copy covers the rectangle around both, three by three: cells not selected become
        // empty fields, as in "3" followed by two tabs. NULL is copied as empty text instead of
        // its marker, and the value containing a tab is put in quotes so that it stays one field.
        sel->select(QItemSelection(model().index(0, 1), model().index(1, 2)), QItemSelectionModel::Select);
        sel->select(model().index(2, 0), QItemSelectionModel::Select);
        QTest::keyClick(part<ResultGrid>("DBGrid1"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("\tprvá\t\n\t\t\"a\tb\"\n3\t\t\n"));
    }

    void columnWidthsComeFromTheRowsOnScreenAndOnlyWiden() {
        // 300 rows with the text "a", except 25 characters at N = 200 and 300 characters at N =
        // 250. The row index is one less than N, so these sit at 199 and 249.
        fixture::makeDatabase(dir->path(), "SIRKA", 2,
                              {"CREATE TABLE W (N INTEGER PRIMARY KEY, TXT TEXT)",
                               "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300) "
                               "INSERT INTO W SELECT n, CASE n WHEN 200 THEN printf('%.25c', 'x') "
                               "WHEN 250 THEN printf('%.300c', 'y') ELSE 'a' END FROM c"});
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        run("CONECT SIRKA");
        run("SELECT N, TXT FROM W ORDER BY N");
        auto* grid = part<ResultGrid>("DBGrid1");
        QHeaderView* header = grid->horizontalHeader();
        const int minimum = grid->fontMetrics().horizontalAdvance("0000000000");
        const int medium = grid->fontMetrics().horizontalAdvance(QString(25, 'x'));
        // A precondition of the test: if row 200 fitted on the first screen, the check for the
        // minimum width would prove nothing.
        QVERIFY(grid->rowsInViewport() < 150);
        // Before the first paint, from the rows on screen: the long texts further down are not read.
        QCOMPARE(header->sectionSize(1), minimum);

        grid->scrollTo(model().index(199, 1), QAbstractItemView::PositionAtTop);
        // Widths are measured a little after scrolling stops, so the check has to wait for them.
        QTRY_VERIFY(header->sectionSize(1) >= medium);
        const int widened = header->sectionSize(1);
        QVERIFY(widened < ColumnWidths::kMaxWidth);
        grid->scrollToTop();
        // Waits several idle periods, long enough for a new measurement to have happened if it
        // were going to narrow the column.
        QTest::qWait(3 * ColumnWidths::kIdleMs);
        QCOMPARE(header->sectionSize(1), widened);  // never narrower again

        grid->scrollTo(model().index(249, 1), QAbstractItemView::PositionAtTop);
        QTRY_COMPARE(header->sectionSize(1), ColumnWidths::kMaxWidth);  // the longest up to the maximum

        // A width set by hand stays while the result is scrolled ...
        header->resizeSection(1, 30);
        grid->scrollTo(model().index(199, 1), QAbstractItemView::PositionAtTop);
        QTest::qWait(3 * ColumnWidths::kIdleMs);
        QCOMPARE(header->sectionSize(1), 30);
        // ... and the next result is sized anew.
        run("SELECT N, TXT FROM W WHERE N = 200");
        // No waiting here: a new result is sized as soon as it is opened, and the manual width no
        // longer holds.
        QVERIFY(header->sectionSize(1) >= medium + ColumnWidths::kPadding);
        QVERIFY(header->sectionSize(1) < ColumnWidths::kMaxWidth);
    }

    void longResultIsReadInBlocks() {
        constexpr int rows = 200000;
        fixture::makeDatabase(dir->path(), "VELKA", 2,
                              {"CREATE TABLE R (N INTEGER PRIMARY KEY, TXT TEXT)",
                               QString("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                                       "INSERT INTO R SELECT n, 'riadok ' || n FROM c").arg(rows)});
        run("CONECT VELKA");
        run("SELECT N, TXT FROM R ORDER BY N");
        BlockCursor& cursor = panel->ADOQueryEDITOR.cursor();
        const int block = cursor.limits().blockRows;
        // The most rows the cursor may keep in memory, however long the result is.
        const int bound = cursor.limits().maxBlocks * block;
        QCOMPARE(model().rowCount(), block);
        QVERIFY(model().canFetchMore({}));
        scrollThroughTheResult();
        // A failed check inside a helper returns from the helper alone, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(model().rowCount(), rows);
        QCOMPARE(cell(rows - 1, 1), QString("riadok %1").arg(rows));
        // Scrolling down to the last of the 200000 rows continues the same execution.
        QCOMPARE(cursor.executions(), 1);
        // Back to the top: read again, still within the bound, the right values.
        part<ResultGrid>("DBGrid1")->scrollToTop();
        QApplication::processEvents();
        QCOMPARE(cell(0, 0), QString("1"));
        QCOMPARE(cell(block + 5, 1), QString("riadok %1").arg(block + 6));
        // The first block had been dropped from the cache by then, and a forward reader cannot go
        // back, so the statement was executed once more. Row block + 5 counts from 0 and therefore
        // holds block + 6.
        QCOMPARE(cursor.executions(), 2);
        QCOMPARE(cell(rows / 2, 0), QString::number(rows / 2 + 1));
        QVERIFY(cursor.cachedRows() <= bound);
        // The reading connection ran nothing besides these executions, such as a separate count of
        // the rows.
        QCOMPARE(panel->ADOQueryEDITOR.readingConnection().statementCount(), cursor.executions());
    }

    // F5 and Ctrl+Return run the editor's text as "Vykonaj" does, from anywhere in the panel; Return
    // alone is a line break in the editor.
    void runKeys() {
        QVERIFY(db->Open_BKD("BKD1", 7, false));
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QApplication::setActiveWindow(panel.get());
        auto* editor = part<QPlainTextEdit>("SQL_PRIKAZ");
        editor->setPlainText("SELECT ID FROM T");
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        // With the cursor at the end, Return adds its line break after the text instead of
        // splitting the statement.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(model().rowCount(), 0);
        QCOMPARE(editor->toPlainText(), QStringLiteral("SELECT ID FROM T\n"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(model().rowCount(), 3);
        // Ctrl+Return is taken as the run key, so it leaves no second line break behind.
        QCOMPARE(editor->toPlainText(), QStringLiteral("SELECT ID FROM T\n"));

        // This text gives two rows where the last one gave three, so the row count shows that F5
        // ran the new text although the focus was in the grid.
        editor->setPlainText("SELECT ID FROM T WHERE ID > 1");
        auto* grid = part<ResultGrid>("DBGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F5);
        QCOMPARE(model().rowCount(), 2);
        // Two entries for three key presses: the plain Return ran nothing.
        QCOMPARE(panel->history().entries().size(), 2);
        QCOMPARE(ui.messages, QStringList());
    }
};

QTEST_MAIN(TestSqlPrehliadac)
#include "tst_sql_prehliadac.moc"
