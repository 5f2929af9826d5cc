// The start-up sequence end to end on real INI files and an embedded system database: the mode,
// the window and panel it gives, the start-up messages, the batch runs, and that a failed start
// leaves no window and no connection behind and asks nothing.
#include "app/Hlavne_frm.h"
#include "app/Spustenie.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "browser/PropertyList.h"
#include "dialogs/BKD_frm.h"
#include "dialogs/Vstup_A_frm.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMenu>
#include <QtTest>
#include <memory>

// Runs Spustenie against INI files and databases laid down in one temporary directory, then
// compares exit code, mode, messages, windows and connections with what is expected. The control
// path is the same throughout: write the module INI beside the exe path, write the central INI it
// points to, construct Spustenie on a ScriptedInteraction, call run. The databases are made once
// in initTestCase and shared, while the INI files stay behind from test to test, so each test
// writes its own before run. The ScriptedInteraction is declared before Spustenie because it is
// passed by pointer and must outlive it.
class TstSpustenie : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Only a path: no file is created under this name. The module INI sits at exe + ".INI", and
    // start_data builds an expected message from the same path, which works because Qt Test runs
    // initTestCase before the data functions.
    QString exe;

    // Replaces the whole file, so a shorter INI leaves no tail of the one before. The QFile closes
    // as it goes out of scope, so the text is on disk before the caller goes on to run. A failed
    // QVERIFY leaves just this helper, not the test that called it.
    void writeFile(const QString& path, const QByteArray& text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString central() const { return tmp.filePath("central.ini"); }
    // True if at least one of the four connections is open. ADOConnection5 is the one the bdsOpen
    // column of start looks at; the others are checked too, so that a failed start or a closed
    // window cannot leave one of them behind unnoticed.
    bool connected(Spustenie& s) {
        Databases& d = s.databases();
        return d.ADOConnection5.connected() || d.ADOConnection1.connected() ||
               d.ADOConnection_1.connected() || d.ADOConnection6.connected();
    }

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        exe = tmp.filePath("datovy_modul");
        QDir(tmp.path()).mkdir("db");
        QDir(tmp.path()).mkdir("zalohy");
        const QString server = tmp.filePath("db");
        // The number is the structure version. As a system database, version 3 is accepted and
        // version 4 refused, which is what SYS4 is for; KATALOG has version 4 as well, yet opens
        // as a BKD. The empty BKDS table of SYS is what the backup row of mode 101 relies on.
        fixture::makeDatabase(server, "SYS", 3, {"CREATE TABLE BKDS (ID_BKD INTEGER, DATABAZA TEXT)"});
        fixture::makeDatabase(server, "SYS4", 4);
        fixture::makeDatabase(server, "KATALOG", 4, {"CREATE TABLE OBJEKTY (ID_PARAM INTEGER, PARAM INTEGER)"});
        // Unlike SYS, this one has a row in BKDS, for the tests that need a node in the tree to
        // stand on.
        fixture::makeDatabase(server, "SYSB", 3,
                              {"CREATE TABLE BKDS (ID_BKD INTEGER, DATABAZA TEXT)", "INSERT INTO BKDS VALUES (1, 'KATALOG')"});
    }

    // A double click on the property list runs the editing action: on a database node it refuses.
    void aDoubleClickOnThePropertyListEditsTheRow() {
        writeFile(exe + ".INI", "[CESTY]\nCONFIG=" + central().toUtf8() + "\n");
        writeFile(central(), "[DATABAZY]\nSQLK=" + fixture::embeddedPrefix(tmp.filePath("db")).toUtf8() +
                                 "\nBDS=SYSB\n");
        ScriptedInteraction ui;
        Spustenie s(&ui);
        QCOMPARE(s.run({"2"}, exe, false), 0);
        ParameterBrowser* browser = s.Hlavne_Okno()->basicView();
        QVERIFY(browser);
        QTreeView* tree = browser->L_ZOZNAM_V;
        QVERIFY(tree->model()->rowCount() > 0);
        tree->setCurrentIndex(tree->model()->index(0, 0));
        browser->P_Zoznam->setCurrentCell(0, 1);
        emit browser->P_Zoznam->doubleClickedRow(1);
        // value() gives an empty string for an index out of range, so if no message came the
        // comparison fails instead of reading past the list.
        QCOMPARE(ui.messages.value(ui.messages.size() - 1), QStringLiteral("Systemová položka - needitovateľná."));
        // Koniec asks before it closes the window, so the answer has to be in place before the
        // action is triggered.
        ui.answers = {true};
        s.Hlavne_Okno()->findChild<QAction*>(QStringLiteral("Koniec"))->trigger();
    }

    // A right click on the property list opens the pop-up menu the value entry form carries.
    void aRightClickOnThePropertyListOpensTheMenu() {
        writeFile(exe + ".INI", "[CESTY]\nCONFIG=" + central().toUtf8() + "\n");
        writeFile(central(), "[DATABAZY]\nSQLK=" + fixture::embeddedPrefix(tmp.filePath("db")).toUtf8() +
                                 "\nBDS=SYSB\n");
        ScriptedInteraction ui;
        Spustenie s(&ui);
        QCOMPARE(s.run({"2"}, exe, false), 0);
        ParameterBrowser* browser = s.Hlavne_Okno()->basicView();
        QVERIFY(browser && s.VstupA_frm());
        auto* menu = s.VstupA_frm()->findChild<QMenu*>(QStringLiteral("Ponuka"));
        QVERIFY(menu);
        browser->L_ZOZNAM_V->setCurrentIndex(browser->L_ZOZNAM_V->model()->index(0, 0));
        browser->P_Zoznam->setCurrentCell(0, 1);
        // The signal is emitted directly, with no real mouse event. The next check needs the
        // handler to return while the menu is still open: a blocking exec() would hold the test
        // here until somebody closed the menu.
        emit browser->P_Zoznam->mouseUp(Qt::RightButton, QPoint(50, 50), 1);
        QVERIFY(menu->isVisible());
        auto* first = menu->findChild<QAction*>(QStringLiteral("polozka1"));
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("Ulož do schránky Windows"));
        menu->hide();
        ui.answers = {true};
        s.Hlavne_Okno()->findChild<QAction*>(QStringLiteral("Koniec"))->trigger();
    }

    // An empty status means that no window is expected; start() then returns early, so the panel
    // and commands values of such rows are not compared. In the failing rows the mode is 255
    // whatever the argument was, except for 101, where the batch itself ran and reported errors.
    void start_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("moduleExtra");  // more [SETUP] lines, or the whole INI after "!"
        QTest::addColumn<QString>("bds");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("mode");        // AppMode as read at start
        QTest::addColumn<QString>("status");  // status panel 1, empty when no window is left
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("bdsOpen");
        QTest::addColumn<int>("commands");    // prepared commands read (interactive starts)
        QTest::addColumn<QStringList>("messages");
        const QString readErr = "Nebolo možné načítať inicializčné parametre. Program sa nespustí.";
        using L = QStringList;
        QTest::newRow("no argument, no APP_MOD") << L{} << QByteArray() << "SYS" << 0 << 0 << "Mod: A (0)"
                                                 << "Panel_zakl_obraz" << true << 1 << L{};
        // An argument of 0 gives way to APP_MOD, while the 2 in the next row wins over it.
        QTest::newRow("0 and APP_MOD=21") << L{"0"} << QByteArray("APP_MOD=21\n") << "SYS" << 0 << 21
                                          << "Mod: C (21)" << "Panel_Funkcie_uprav" << true << 1 << L{};
        QTest::newRow("2 beats APP_MOD") << L{"2"} << QByteArray("APP_MOD=21\n") << "SYS" << 0 << 2
                                         << "Mod: A (2)" << "Panel_zakl_obraz" << true << 1 << L{};
        // The mode keeps the low eight bits: 300 - 256 = 44. The start mode stays 44, but the
        // window shows 0.
        QTest::newRow("300 is 44, shown as 0") << L{"300"} << QByteArray() << "SYS" << 0 << 44 << "Mod: A (0)"
                                               << "Panel_zakl_obraz" << true << 1 << L{};
        QTest::newRow("100 without prepared commands") << L{"100"} << QByteArray() << "SYS" << 0 << 100
                                                       << "Mod: A (0)" << "Panel_zakl_obraz" << true << 0 << L{};
        QTest::newRow("10 opens nothing") << L{"10"} << QByteArray() << "SYS" << 0 << 10 << "Mod: B (10)"
                                          << "Panel_SQL_Prehliadac" << false << 1 << L{};
        QTest::newRow("20 opens nothing") << L{"20"} << QByteArray() << "SYS" << 0 << 20 << "Mod: C (20)"
                                          << "Panel_Funkcie_uprav" << false << 1 << L{};
        // "!" leaves CONFIG out of the module INI. Mode 19 starts without it; the same file with
        // argument 2 fails in the row "no CONFIG".
        QTest::newRow("19 without CONFIG") << L{"19"} << QByteArray("!") << "" << 0 << 19 << "Mod: B (19)"
                                           << "Panel_SQL_Prehliadac" << false << 1 << L{};
        QTest::newRow("150 opens the BDS and ends") << L{"150"} << QByteArray() << "SYS" << 0 << 150 << ""
                                                    << "" << false << 0 << L{};
        // Wraps round like 300 does: 256 - 5 = 251.
        QTest::newRow("-5 is the batch mode 251") << L{"-5"} << QByteArray() << "SYS" << 0 << 251 << "" << ""
                                                  << false << 0 << L{};
        // The four complaints arrive joined in a single message, and the exit code is 1 although
        // the mode stays 101.
        QTest::newRow("101 with an empty BKD list")
            << L{"101"} << QByteArray() << "SYS" << 1 << 101 << "" << "" << false << 0
            << L{"Pri zálohovaní sa vyskytli tieto chyby: Chýba názov BKD databázy, preto nebola zálohovaná. "
                 "Chýba názov BOD databázy, preto nebola zálohovaná. Chýba názov BDU databázy, preto nebola "
                 "zálohovaná. Chýba názov BDZ databázy, preto nebola zálohovaná. "};
        // Text that is not a plain integer is refused, even 1e3, which would read as 1000 in
        // floating point. The last value does not fit in 32 bits and is refused too, not wrapped
        // like 300.
        for (const char* arg : {"abc", "1e3", "99999999999"})
            QTest::newRow(arg) << L{arg} << QByteArray() << "SYS" << 1 << 255 << "" << "" << false << 0 << L{readErr};
        // The places searched follow the text: a start from a desktop menu shows no standard error.
        const QString searched = QStringLiteral("%1.INI\n%2/datovy_modul/datovy_modul.INI\n"
                                                "/etc/datovy_modul/datovy_modul.INI")
                                     .arg(exe, qEnvironmentVariable("XDG_CONFIG_HOME"));
        // Holds only while none of the listed places has an INI, so a copy installed under /etc
        // would change the result. The second place is taken from XDG_CONFIG_HOME in the test's
        // own environment.
        QTest::newRow("no module INI")
            << L{"2"} << QByteArray("!none") << "SYS" << 1 << 255 << "" << "" << false << 0
            << L{"Nebolo možné nájsť inicializačný súbor modulu. Program sa nespustí.\n\nHľadal sa na týchto "
                 "miestach:\n" + searched + "\n\nPrvú ukážkovú inštaláciu vytvorí príkaz: datovy_modul_cli demo PRIEČINOK"};
        QTest::newRow("no CONFIG") << L{"2"} << QByteArray("!") << "SYS" << 1 << 255 << "" << "" << false << 0
                                   << L{"Nebolo možné nájsť centrálny inicializačný súbor. Program sa nespustí."};
        QTest::newRow("empty BDS name") << L{"2"} << QByteArray() << "" << 1 << 255 << "" << "" << false << 0
                                        << L{"Neplatný názov databázy BDS."};
        // Mode 20 does not open the BDS, as the row "20 opens nothing" shows, but an empty name
        // still stops the start.
        QTest::newRow("empty BDS name in mode 20") << L{"20"} << QByteArray() << "" << 1 << 255 << "" << "" << false
                                                   << 0 << L{"Neplatný názov databázy BDS."};
        QTest::newRow("BDS not on the server") << L{"2"} << QByteArray() << "NIE" << 1 << 255 << "" << "" << false
                                               << 0 << L{"Nepodarilo sa otvoriť BDS databázu: NIE"};
        QTest::newRow("BDS of version 4")
            << L{"2"} << QByteArray() << "SYS4" << 1 << 255 << "" << "" << false << 0
            << L{"Tento build programu nepodporuje verziu štruktúry 4 databázy: SYS4"};
    }
    void start() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, moduleExtra);
        QFETCH(QString, bds);
        QFETCH(QString, status);
        QFETCH(int, commands);
        // The row "!none" writes no module INI, so the one from the previous row has to go first.
        QFile::remove(exe + ".INI");
        if (moduleExtra != "!none") {
            QByteArray module = "[CESTY]\n";
            if (!moduleExtra.startsWith('!'))
                module += "CONFIG=" + central().toUtf8() + "\n";
            // [SETUP] comes last in this piece so that moduleExtra, appended next, falls into it:
            // "APP_MOD=21" becomes a key of [SETUP]. [DBVIEWS] must therefore follow it. These
            // sections are written for "!" as well, which is why mode 19 still reads one prepared
            // command.
            module += "ZALOHY=" + tmp.filePath("zalohy").toUtf8() + "\n[SETUP]\nSYSUSER=sys\n";
            if (!moduleExtra.startsWith('!')) module += moduleExtra;
            module += "[DBVIEWS]\nPOCET=1\n1NAZOV=Všetky BKD\n1PRIKAZ=SELECT * FROM BKDS\n";
            writeFile(exe + ".INI", module);
        }
        writeFile(central(), "[DATABAZY]\nSQLK=" + fixture::embeddedPrefix(tmp.filePath("db")).toUtf8() +
                                 "\nBDS=" + bds.toUtf8() + "\nBKD=1\n");

        ScriptedInteraction ui;
        // Held by pointer so that it can be destroyed before the end of the test, while ui is
        // still there to be read.
        auto s = std::make_unique<Spustenie>(&ui);
        const int code = s->run(args, exe, false);
        QTEST(code, "exitCode");
        QTEST(int(s->startMode()), "mode");
        // Compares the whole list, so a message too many fails a row just as a missing one does.
        QTEST(ui.messages, "messages");
        QVERIFY2(!ui.log.join('\n').contains("question:"), "no close question at start");
        QTEST(s->databases().ADOConnection5.connected(), "bdsOpen");
        if (status.isEmpty()) {
            QVERIFY2(!s->Hlavne_Okno() && !s->BKD_frm(), "both windows are gone");
            QVERIFY2(!connected(*s), "no connection is left open");
            return;
        }
        THlavne_Okno* w = s->Hlavne_Okno();
        QVERIFY(w && w->isVisible());
        // The BKD window is created with the main one but stays hidden.
        QVERIFY(s->BKD_frm() && !s->BKD_frm()->isVisible());
        QVERIFY(s->VstupA_frm());
        QCOMPARE(w->statusText(1), status);
        // The basic view follows the window's mode: it decides whether editing is offered.
        QVERIFY(w->basicView());
        QCOMPARE(int(w->basicView()->mode()), int(w->mode()));
        QCOMPARE(int(s->settings().DBVIEWS_NAZOV.size()), commands);
        QTEST(w->visiblePanel()->objectName(), "panel");
        QCOMPARE(w->windowTitle(), QString(s->startMode() == 19 ? "datovy_modul" : "Dátový modul"));
        // Destroying a running start with its window open must not ask the closing question
        // either; no answer has been prepared for one.
        s.reset();
        QVERIFY(!ui.log.join('\n').contains("question:"));
    }

    void openingABkdShowsItInTheStatusBar() {
        writeFile(exe + ".INI", "[CESTY]\nCONFIG=" + central().toUtf8() + "\n");
        writeFile(central(), "[DATABAZY]\nSQLK=" + fixture::embeddedPrefix(tmp.filePath("db")).toUtf8() +
                                 "\nBDS=SYS\n");
        ScriptedInteraction ui;
        Spustenie s(&ui);
        QCOMPARE(s.run({"2"}, exe, false), 0);
        QCOMPARE(s.Hlavne_Okno()->statusText(0), QString("Konekt: ---"));
        // Opened directly on the databases, with no call to the window: the status bar has to
        // follow by itself.
        QVERIFY(s.databases().Open_BKD("KATALOG", 1, false));
        QCOMPARE(s.Hlavne_Okno()->statusText(0), QString("Konekt: KATALOG"));

        // Closing through the menu asks; Yes closes every connection.
        ui.answers = {true};
        s.Hlavne_Okno()->findChild<QAction*>(QStringLiteral("Koniec"))->trigger();
        QVERIFY(!s.Hlavne_Okno()->isVisible());
        // s is still alive here, so it is the closing of the window that has closed the
        // connections, not the destructor.
        QVERIFY(!connected(s));
    }
};

QTEST_MAIN(TstSpustenie)
#include "tst_spustenie.moc"
