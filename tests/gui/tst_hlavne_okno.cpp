// The main window on real widgets: its components and captions, the panel and status text of
// every mode, the mode switches through their real shortcuts, closing with the question, the
// About box and the backup and restore entries.
#include "app/FunctionButtons.h"
#include "app/Hlavne_frm.h"
#include "session/FunctionTable.h"
#include "session/Session.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace {
// Also keeps the titles of the message boxes and questions.
struct TitledInteraction : ScriptedInteraction {
    // Filled in call order, questions and message boxes mixed. File questions and progress calls
    // add no title, so positions here need not match those in the log.
    QStringList titles;
    // Notes the title, then leaves the rest to the base class, so that the log and the list of
    // messages the tests compare are still filled.
    void message(const QString& text, const QString& title) override {
        titles << title;
        ScriptedInteraction::message(text, title);
    }
    // The scripted answer comes from the base class and has to be passed back, as the window
    // decides by it whether to close.
    bool question(const QString& text, const QString& title) override {
        titles << title;
        return ScriptedInteraction::question(text, title);
    }
};

// The modifiers shared by the mode shortcuts, Ctrl+Shift+F1 to Ctrl+Shift+F4.
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
}  // namespace

// One session on a temporary SYS database serves the whole run, while the tests build a window of
// their own, mostly through make(), and cleanup() takes it down again. The tests read the mode
// from the status text, and the window's signals are recorded in treeInits and toldMode. Members
// are destroyed in reverse order, so the window goes before the session, and the session before
// the interaction, the settings and the folder it was set up with.
class TstHlavneOkno : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // SQLK is filled in initTestCase() before the session is built on these settings.
    ModuleSettings settings;
    // One object for the whole run: make() assigns a fresh value into it instead of replacing it,
    // so what the session was given at the start stays in place.
    TitledInteraction ui;
    std::unique_ptr<Session> session;  // on the settings above
    // Not owned: points into the session, and is null until initTestCase() has built it.
    Databases* db = nullptr;
    std::unique_ptr<THlavne_Okno> w;
    // How often the window asked for its tree to be filled since the last make().
    int treeInits = 0;
    int toldMode = -1;  // the last mode modeChanged told

    // The old window goes first, so nothing it does on its way out lands in the fresh log. The
    // signals are connected before setMode(), so what setting the mode emits is recorded too. The
    // window is left hidden, because several tests check what the first showing itself does.
    void make(AppModeT mode) {
        w.reset();
        ui = TitledInteraction();
        treeInits = 0;
        toldMode = -1;
        w = std::make_unique<THlavne_Okno>(*session, ui);
        connect(w.get(), &THlavne_Okno::Inicializuj_L_Zoznam, this, [this] { ++treeInits; });
        connect(w.get(), &THlavne_Okno::modeChanged, this, [this](AppModeT m) { toldMode = m; });
        w->setMode(mode);
    }
    // The parts that follow the window were told the mode it shows (the basic view's 0 included).
    void toldTheModeShown() const {
        // The cast gives both sides the same type, which QCOMPARE needs. A failure here returns
        // only from this helper: the test is marked as failed, but its caller runs on.
        QCOMPARE(toldMode, int(w->mode()));
        // Ties the number in the status text to the mode itself: in mode 21 the text has to end in
        // " (21)".
        QVERIFY(mode().endsWith(QStringLiteral(" (%1)").arg(w->mode())));
    }
    // For the tests that press keys: a shortcut of the window works only while the window is
    // active, so they must wait for the activation before the first key click.
    void showAndActivate() {
        w->showAsConfigured();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // The text of the middle status panel, such as "Mod: C (21)": a letter for the panel shown and
    // the mode's number. Not to be confused with w->mode(), which is the number alone.
    QString mode() const { return w->statusText(1); }
    // The window's parts by their object names.
    QWidget* workPanel(const char* name) const {
        // Looks at direct children only, so a widget of the same name deeper inside a panel is not
        // taken for the panel. Gives null for an unknown name.
        return clientArea()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }
    // The area the panels fill (inside the scroll area that keeps a small screen's window on it).
    QWidget* clientArea() const {
        // The search goes through all levels, so it does not matter how many widgets the scroll
        // area puts between the window and this one.
        return w->findChild<QWidget*>("ClientArea");
    }
    // Null when the window has no action of that name. The tests that use the result directly rely
    // on names that componentsAndCaptions() checks.
    QAction* action(const char* name) const { return w->findChild<QAction*>(name); }
    // Searches the whole window. Null also means that the panel holding the button has not been
    // built yet, which hiddenPanelsAreBuiltWhenFirstShown() makes use of.
    QPushButton* button(const char* name) const { return w->findChild<QPushButton*>(name); }
    // The captions in menu order with their ampersands kept, so a comparison also covers the
    // mnemonic, as in "U&konč modul".
    QStringList captions(const QMenu* menu) const {
        QStringList out;
        for (QAction* a : menu->actions()) out << a->text();
        return out;
    }

private slots:
    // The window fits the screen, status bar included, even where the functions panel needs more
    // height than the screen has: the panel scrolls.
    void windowFitsTheScreen() {
        // Mode 21 shows the functions panel, the one whose height is in question.
        make(21);
        w->show();
        // Sizes are read only after the window is on the screen, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect screen = w->screen()->availableGeometry();
        // The window's own area (the window system's frame comes around it).
        QVERIFY(w->height() <= screen.height() && w->width() <= screen.width());
        QWidget* functions = workPanel("Panel_Funkcie_uprav");
        // Guards the test itself: on a screen high enough for the whole panel there would be
        // nothing to scroll, and the checks below would say nothing about small screens.
        QVERIFY2(functions->minimumSizeHint().height() > screen.height(), "the panel fits anyway: no test of scrolling");
        auto* scroll = w->findChild<QScrollArea*>("ClientScroll");
        // A maximum above 0 means that the content is higher than the visible part, so the rest
        // can be reached by scrolling.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QWidget* status = w->findChild<QWidget*>("SBar");
        // Both rectangles are relative to the window and not to the screen, so the window's
        // position plays no part.
        QVERIFY(w->rect().contains(status->geometry()));
    }

    // Runs once, before the first test. The database has to exist and SQLK has to lead to its
    // folder before the session is built. BKDS is created without rows, which is enough for the
    // tests that open SYS.
    void initTestCase() {
        QVERIFY(tmp.isValid());
        fixture::makeDatabase(tmp.path(), "SYS", 3, {"CREATE TABLE BKDS (ID_BKD INTEGER, DATABAZA TEXT)"});
        settings.SQLK = fixture::embeddedPrefix(tmp.path());
        session = std::make_unique<Session>(settings, ui);
        db = &session->db;
    }
    // Runs after each test, also after one that failed halfway, hence the check for a window. The
    // window goes before the connections are closed, and the next test starts with none left open.
    void cleanup() {
        if (w) w->setMode(appmode::kEnded);  // no question when the test's window goes
        w.reset();
        db->CloseBDS_BKD_IMP();
    }

    // The module's own start builds a panel the mode does not show when it is first shown.
    void hiddenPanelsAreBuiltWhenFirstShown() {
        // Not through make(), which builds the window without PanelBuild::WhenShown. The two
        // signals are therefore not connected here, and treeInits and toldMode say nothing in this
        // test.
        w.reset();
        ui = TitledInteraction();
        w = std::make_unique<THlavne_Okno>(*session, ui, nullptr, THlavne_Okno::PanelBuild::WhenShown);
        int grids = 0;
        // Stands in for the real grid import: it counts how often the window asks for the content
        // and returns a label whose name can be looked for later.
        w->attachGridImport([&grids] {
            ++grids;
            auto* content = new QLabel("mriežka");
            content->setObjectName("Obsah");
            return content;
        });
        w->setMode(2);
        showAndActivate();
        QCOMPARE(mode(), QString("Mod: A (2)"));
        // TRUNC and its group belong to the functions panel, so their absence shows that the panel
        // is still empty after the first showing in mode 2. The same goes for the SQL browser.
        QVERIFY(!button("TRUNC") && !w->findChild<QGroupBox*>("Uprava_Databaz") && !w->sqlBrowser());
        QCOMPARE(grids, 0);
        QTest::keyClick(w.get(), Qt::Key_F3, kCtrlShift);
        QCOMPARE(mode(), QString("Mod: C (21)"));
        // The first switch to the functions panel has to build it whole, so buttons of more than
        // one of its groups are looked for.
        QVERIFY(button("TRUNC") && button("UPRAVA7") && button("IMP_PROF_XLS"));
        QCOMPARE(w->findChild<QGroupBox*>("Uprava_Databaz")->parentWidget(), workPanel("Panel_Funkcie_uprav"));
        QCOMPARE(w->findChild<QPushButton*>("Backups")->text(), QString("Záloha všetkých databáz"));
        // From 21 the keys lead to 31, back to 21 and to 31 again. The grid panel is thus shown
        // twice, and the count of 1 below proves that its content was made only the first time.
        for (int key : {Qt::Key_F4, Qt::Key_F3, Qt::Key_F4}) QTest::keyClick(w.get(), Qt::Key(key), kCtrlShift);
        QCOMPARE(mode(), QString("Mod: C (31)"));
        QCOMPARE(grids, 1);
        QVERIFY(workPanel("Panel_Import_z_Gridu")->findChild<QLabel*>("Obsah"));
        QCOMPARE(w->visiblePanel(), workPanel("Panel_Import_z_Gridu"));
    }

    // The window is not shown in this test: components and captions have to be there without a
    // first showing.
    void componentsAndCaptions() {
        make(2);
        QCOMPARE(w->objectName(), QString("Hlavne_Okno"));
        QCOMPARE(w->windowTitle(), QString("Dátový modul"));
        // Searched as QObject because the list mixes widgets with other objects. The name is
        // passed on as the message, so a failure tells which one is missing.
        for (const char* name : {"Panel_zakl_obraz", "Panel_SQL_Prehliadac", "Panel_Funkcie_uprav",
                                 "Panel_Import_z_Gridu", "SBar", "MainMenu1", "ActionList1"})
            QVERIFY2(w->findChild<QObject*>(name), name);
        for (const char* name : {"Koniec", "M_ZALOHA_VSETKO", "M_ZALOHA_JEDNA", "M_OBNOVA", "Omodule1", "APP_MOD_2",
                                 "APP_MOD_11", "APP_MOD_21", "APP_MOD_31"})
            QVERIFY2(w->findChild<QAction*>(name), name);

        const QList<QAction*> menus = w->findChild<QMenuBar*>("MainMenu1")->actions();
        QStringList titles;
        for (QAction* m : menus) titles << QString(m->text()).remove(u'&');  // the mnemonics aside
        QCOMPARE(titles, (QStringList{"Okno", "Nastavenia", "Akcie", "Nápoveda"}));
        QCOMPARE(menus[0]->toolTip(), QString("Zavrie modul"));
        QCOMPARE(captions(menus[0]->menu()), QStringList{"U&konč modul"});
        QCOMPARE(captions(menus[1]->menu()), (QStringList{"Zobraz typ parametra", "Zobraz adresu parametra",
                                                          "Zobraz typ hodnoty", "Zobraz popis hodnoty"}));
        // The four entries of the settings menu are switches, and they start switched off.
        for (QAction* a : menus[1]->menu()->actions()) QVERIFY(a->isCheckable() && !a->isChecked());
        QCOMPARE(captions(menus[2]->menu()),
                 (QStringList{"Záloha všetkých databáz", "Záloha jednej databázy", "Obnova jednej databázy"}));
        QCOMPARE(captions(menus[3]->menu()), QStringList{"O module"});

        auto* group = w->findChild<QGroupBox*>("Uprava_Databaz");
        QVERIFY(group && group->parentWidget() == workPanel("Panel_Funkcie_uprav"));
        QCOMPARE(group->title(), QString("Úprava databáz:"));
        const std::pair<const char*, const char*> buttons[] = {{"Backups", "Záloha všetkých databáz"},
                                                               {"Backup", "Záloha jednej databázy"},
                                                               {"RESTORE", "Načítanie databázy zo zálohy"}};
        // Looked up inside the group and not in the window, so a button that moved to another
        // group fails here.
        for (auto [name, caption] : buttons) {
            auto* b = group->findChild<QPushButton*>(name);
            QVERIFY2(b, name);
            QCOMPARE(b->text(), QString(caption));
        }
        // The group top down, as the core's table orders its rows.
        QStringList order;
        // Layout items without a widget, such as spacers and nested layouts, give null and are
        // left out of the order.
        for (int i = 0; i < group->layout()->count(); ++i)
            if (QWidget* b = group->layout()->itemAt(i)->widget()) order << b->objectName();
        QCOMPARE(order, (QStringList{"TRUNC", "KOSTRA", "Backups", "Backup", "RESTORE"}));
        // Every operation of the core's table has its button, named by the forms' table.
        for (const FunctionEntry& e : functiontable::all()) {
            // Links the two tables by the operation's kind. A kind missing from the forms' table
            // gives null, and the failure names the kind.
            const FunctionButton* shown = functionbuttons::byKind(e.kind);
            QVERIFY2(shown, e.kind);
            QVERIFY2(workPanel("Panel_Funkcie_uprav")->findChild<QPushButton*>(shown->objectName), e.kind);
        }
        // The SQL browser is built when its panel is first shown; its history is the window's.
        QVERIFY(!w->sqlBrowser() && !workPanel("Panel_SQL_Prehliadac")->findChild<QWidget*>("VYKONAJ"));
        // Added while there is no browser yet. When Prepni_Mod(11) builds it below, the entry must
        // turn up in its history, which shows that the browser works on the window's history and
        // not on an empty one of its own.
        w->sqlHistory().add("SELECT 1");
        w->Prepni_Mod(11);
        QVERIFY(workPanel("Panel_SQL_Prehliadac")->findChild<QWidget*>("VYKONAJ"));
        QVERIFY(workPanel("Panel_SQL_Prehliadac")->findChild<QWidget*>("DBGrid1"));
        QCOMPARE(w->sqlBrowser()->history().entries(), QStringList{"SELECT 1"});
        // With a single entry in the history this button has to be disabled.
        QVERIFY(!w->sqlBrowser()->findChild<QToolButton*>("PRIKAZ_PRED")->isEnabled());
        w->Prepni_Mod(2);

        // Direct children only, as a widget inside the status bar could contain labels of its own.
        // They come in the order in which they were added, and the checks by index depend on that.
        QList<QLabel*> sbar = w->findChild<QStatusBar*>("SBar")->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // The three panels, then a notice of the module's own (empty until one is shown).
        QCOMPARE(sbar.size(), 4);
        // Taking the notice out leaves the three panels at indexes 0 to 2.
        QCOMPARE(sbar.takeLast()->objectName(), QStringLiteral("SBar_Oznam"));
        QCOMPARE(w->oznam(), QString());
        QCOMPARE(sbar[0]->width(), 120);
        QCOMPARE(sbar[1]->width(), 70);
        QCOMPARE(sbar[2]->width(), 50);
        // Measures wide status texts against the fixed 70 pixels of the middle panel. The frame
        // counts on both sides, and 2 pixels are kept spare: with a frame of 1 pixel the text may
        // take 66, as 66 + 2 + 2 = 70.
        for (const QString text : {"Mod: C (21)", "Mod: B (19)", "Mod: A (0)"})
            QVERIFY2(sbar[1]->fontMetrics().horizontalAdvance(text) + 2 * sbar[1]->frameWidth() + 2 <= 70,
                     qPrintable(text + " is cut"));

        QCOMPARE(action("APP_MOD_2")->shortcut(), QKeySequence("Ctrl+Shift+F1"));
        QCOMPARE(action("APP_MOD_11")->shortcut(), QKeySequence("Ctrl+Shift+F2"));
        QCOMPARE(action("APP_MOD_21")->shortcut(), QKeySequence("Ctrl+Shift+F3"));
        QCOMPARE(action("APP_MOD_31")->shortcut(), QKeySequence("Ctrl+Shift+F4"));
        // The file-open dialog is made when it is first needed.
        QVERIFY(!w->findChild<QFileDialog*>("OpenDialog1"));
        // The first call makes the dialog as a child of the window, under the name that found
        // nothing just before.
        QFileDialog* openDialog1 = w->openDialog();
        QCOMPARE(openDialog1->objectName(), QString("OpenDialog1"));
        QVERIFY(w->findChild<QFileDialog*>("OpenDialog1") == openDialog1);
        // Qt's own dialog is required: openDialogIsQtsOwnAndReturnsTheChosenFile() works on the
        // widgets inside it, which a native dialog does not have.
        QVERIFY(openDialog1->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(openDialog1->nameFilters(), QStringList{"záloha databázy (.bak) (*.bak)"});
    }

    // One row for each start mode: the panel and status text after the first showing, whether the
    // restore entry is visible, and how often the tree was asked for. Modes 5, 44 and 100 fall
    // back to 0 and share its hidden restore entry. Modes 10, 19 and 20 start without the tree,
    // but 30 asks for it.
    void firstShowing_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("restoreVisible");
        QTest::addColumn<int>("treeInits");
        QTest::newRow("0") << 0 << "Panel_zakl_obraz" << "Mod: A (0)" << false << 1;
        QTest::newRow("1") << 1 << "Panel_zakl_obraz" << "Mod: A (1)" << true << 1;
        QTest::newRow("2") << 2 << "Panel_zakl_obraz" << "Mod: A (2)" << true << 1;
        QTest::newRow("5 becomes 0") << 5 << "Panel_zakl_obraz" << "Mod: A (0)" << false << 1;
        QTest::newRow("44 (from 300) becomes 0") << 44 << "Panel_zakl_obraz" << "Mod: A (0)" << false << 1;
        QTest::newRow("100 becomes 0") << 100 << "Panel_zakl_obraz" << "Mod: A (0)" << false << 1;
        QTest::newRow("10 without the tree") << 10 << "Panel_SQL_Prehliadac" << "Mod: B (10)" << true << 0;
        QTest::newRow("11") << 11 << "Panel_SQL_Prehliadac" << "Mod: B (11)" << true << 1;
        QTest::newRow("19 without the tree") << 19 << "Panel_SQL_Prehliadac" << "Mod: B (19)" << true << 0;
        QTest::newRow("20 without the tree") << 20 << "Panel_Funkcie_uprav" << "Mod: C (20)" << true << 0;
        QTest::newRow("21") << 21 << "Panel_Funkcie_uprav" << "Mod: C (21)" << true << 1;
        QTest::newRow("30") << 30 << "Panel_Import_z_Gridu" << "Mod: C (30)" << true << 1;
        QTest::newRow("31") << 31 << "Panel_Import_z_Gridu" << "Mod: C (31)" << true << 1;
    }
    void firstShowing() {
        QFETCH(int, start);
        QFETCH(QString, panel);
        make(AppModeT(start));
        // Set on purpose, so that the check further down proves that the first showing resets it.
        db->ImpOtvorena = true;
        w->show();
        QCOMPARE(w->visiblePanel()->objectName(), panel);
        // Counts the visible panels, as visiblePanel() alone would not reveal a second one left
        // showing.
        int shown = 0;
        for (QWidget* p : {workPanel("Panel_zakl_obraz"), workPanel("Panel_SQL_Prehliadac"), workPanel("Panel_Funkcie_uprav"),
                           workPanel("Panel_Import_z_Gridu")})
            shown += p->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
        QCOMPARE(w->visiblePanel()->geometry(), clientArea()->rect());
        // QTEST compares with the data column of the given name, so status, restoreVisible and
        // treeInits need no QFETCH.
        QTEST(mode(), "status");
        QCOMPARE(w->statusText(0), QString("Konekt: ---"));
        QCOMPARE(w->statusText(2), QString());
        QTEST(action("M_OBNOVA")->isVisible(), "restoreVisible");
        QTEST(treeInits, "treeInits");
        toldTheModeShown();
        QVERIFY(!db->ImpOtvorena);
        // Hiding and showing again must not repeat the work of the first showing, so the count
        // stays as it was.
        w->hide();
        w->show();
        QTEST(treeInits, "treeInits");  // only the first showing
    }

    // The tree count covers the first showing and the keys together. Start 20 has 0 after the
    // showing and 1 after F1. Start 2 has 1 after the showing, and F3 and F1 add none.
    void switchesThroughShortcuts_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys");  // F-key numbers pressed with Ctrl+Shift
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("treeInits");  // after the first showing's
        using L = QList<int>;
        // Start 5 has already become 0 at the first showing, so the key finds a mode that does not
        // switch.
        QTest::newRow("5: F2 does nothing") << 5 << L{2} << "Mod: A (0)" << "Panel_zakl_obraz" << 1;
        QTest::newRow("0 never switches") << 0 << L{3, 2, 4} << "Mod: A (0)" << "Panel_zakl_obraz" << 1;
        QTest::newRow("1 never switches") << 1 << L{3, 2, 4} << "Mod: A (1)" << "Panel_zakl_obraz" << 1;
        QTest::newRow("2: F3") << 2 << L{3} << "Mod: C (21)" << "Panel_Funkcie_uprav" << 1;
        QTest::newRow("2: F3, F1 keeps the tree") << 2 << L{3, 1} << "Mod: A (2)" << "Panel_zakl_obraz" << 1;
        QTest::newRow("2: F1 does nothing") << 2 << L{1} << "Mod: A (2)" << "Panel_zakl_obraz" << 1;
        QTest::newRow("20: F1 builds the tree") << 20 << L{1} << "Mod: A (2)" << "Panel_zakl_obraz" << 1;
        QTest::newRow("19: F3 does nothing") << 19 << L{3} << "Mod: B (19)" << "Panel_SQL_Prehliadac" << 0;
        QTest::newRow("19: F1 does nothing") << 19 << L{1} << "Mod: B (19)" << "Panel_SQL_Prehliadac" << 0;
        QTest::newRow("19: F2") << 19 << L{2} << "Mod: B (11)" << "Panel_SQL_Prehliadac" << 0;
        // From 30 the key leads to 10, while from 21 it leads to 11. Pressed in 10 itself, the
        // same key goes on to 11, as the next row shows.
        QTest::newRow("30: F2") << 30 << L{2} << "Mod: B (10)" << "Panel_SQL_Prehliadac" << 1;
        QTest::newRow("10: F2") << 10 << L{2} << "Mod: B (11)" << "Panel_SQL_Prehliadac" << 0;
        QTest::newRow("10: F3") << 10 << L{3} << "Mod: C (20)" << "Panel_Funkcie_uprav" << 0;
        QTest::newRow("10: F4") << 10 << L{4} << "Mod: C (30)" << "Panel_Import_z_Gridu" << 0;
        QTest::newRow("20: F4, F3") << 20 << L{4, 3} << "Mod: C (20)" << "Panel_Funkcie_uprav" << 0;
        QTest::newRow("21: F2") << 21 << L{2} << "Mod: B (11)" << "Panel_SQL_Prehliadac" << 1;
        QTest::newRow("21: F4") << 21 << L{4} << "Mod: C (31)" << "Panel_Import_z_Gridu" << 1;
        QTest::newRow("11: F1 keeps the tree") << 11 << L{1} << "Mod: A (2)" << "Panel_zakl_obraz" << 1;
        // Passes through 21 and 11 to 2. The count stays at the 1 of the first showing.
        QTest::newRow("31: F3, F2, F1") << 31 << L{3, 2, 1} << "Mod: A (2)" << "Panel_zakl_obraz" << 1;
    }
    void switchesThroughShortcuts() {
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        make(AppModeT(start));
        showAndActivate();
        int sqlArrows = 0;
        // Connected after the showing, so only the updates caused by the key presses are counted.
        connect(w.get(), &THlavne_Okno::Aktualizuj_SQL_sipky, this, [&] { ++sqlArrows; });
        // The F-keys have consecutive codes, so key 3 gives Key_F1 + 2, which is F3.
        for (int key : keys) QTest::keyClick(w.get(), Qt::Key(Qt::Key_F1 + key - 1), kCtrlShift);
        QTEST(mode(), "status");
        QTEST(w->visiblePanel()->objectName(), "panel");
        QTEST(treeInits, "treeInits");
        toldTheModeShown();
        // Applies only where the keys really led to the SQL panel. Start 19 with F3 stays in 19
        // and is left out, while 19 with F2 ends in 11 and is checked.
        if (w->visiblePanel() == workPanel("Panel_SQL_Prehliadac") && mode() != QString("Mod: B (%1)").arg(start))
            QVERIFY2(sqlArrows > 0, "the SQL browser's arrows are updated when it is shown");
    }

    void closeAsksAndNoKeepsTheConnections() {
        make(2);
        w->show();
        // Opens ADOConnection5, the connection whose state tells below whether closing went
        // through.
        QVERIFY(db->OpenBDS("SYS", 2));
        // The answer No: the window must stay and the connection with it.
        ui.answers = {false};
        action("Koniec")->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(ui.log, QStringList{"question: Naozaj chcete ukončiť dátový modul?"});
        QCOMPARE(ui.titles, QStringList{"Ukončenie modulu"});
        QVERIFY(db->ADOConnection5.connected());

        // The answer Yes, this time through close() and not the menu entry. Both ways have to ask.
        ui.answers = {true};
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QVERIFY(!db->ADOConnection5.connected());

        // At 100 or more (a batch run, a failed start) the window closes without asking.
        make(150);
        QVERIFY(db->OpenBDS("SYS", 150));
        QVERIFY(w->close());
        QVERIFY(ui.log.isEmpty());
        QVERIFY(!db->ADOConnection5.connected());
    }

    void aboutBox() {
        make(2);
        action("Omodule1")->trigger();
        // Compared as a whole list, so a second message would fail too. Spaces and line ends in
        // the text count as well.
        QCOMPARE(ui.messages, QStringList{"Modul na správu dát systému Korvata. \n"
                                          "Verzia 02.0.1 ( Pozor! Beta verzia -  určená na testovanie.)\n"
                                          "\n"
                                          "Systém Korvata je modulárny software na podporu predaja a výroby "
                                          "konštrukčných celkov."});
        QCOMPARE(ui.titles, QStringList{"O module dáta:"});
    }

    // Each operation can be started by a button and by a menu entry, and both must lead to the
    // same single line in the log.
    void backupEntriesOfButtonsAndMenu() {
        make(21);
        w->show();
        // Without a backup folder the four backup entries stop at the message about the missing
        // path, so no backup is made. Restoring goes on to the file question, which then starts in
        // the application's folder.
        settings.ZALOHY.clear();
        const QString missing = "message: Neexistuje cesta: ";
        // Wraps a click so that buttons and menu actions fit into one table. The pointer is copied
        // into the inner lambda, as the parameter is gone by the time the click is made.
        auto click = [](QPushButton* b) { return [b] { QTest::mouseClick(b, Qt::LeftButton); }; };
        const std::pair<std::function<void()>, QString> entries[] = {
            {click(button("Backups")), missing},
            {click(button("Backup")), missing},
            {[this] { action("M_ZALOHA_VSETKO")->trigger(); }, missing},
            {[this] { action("M_ZALOHA_JEDNA")->trigger(); }, missing},
            {click(button("RESTORE")), "file: " + QCoreApplication::applicationDirPath()},
            {[this] { action("M_OBNOVA")->trigger(); }, "file: " + QCoreApplication::applicationDirPath()},
        };
        for (const auto& [act, expected] : entries) {
            // Emptied before each entry, so the comparison below demands exactly one line from it.
            ui.log.clear();
            act();
            QCOMPARE(ui.log, QStringList{expected});
        }
    }

    void openDialogIsQtsOwnAndReturnsTheChosenFile() {
        make(21);
        w->show();
        // The file has to exist, though it may be empty, because it is to be chosen as an existing
        // one.
        const QString file = tmp.filePath("X_3.bak");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        bool seen = false;
        QString folder;
        QTimer poll;
        // OpenDialog1Execute() does not return until the dialog is closed, so the dialog is
        // operated from a timer that runs in the dialog's own event loop.
        connect(&poll, &QTimer::timeout, [&] {
            // Null until the dialog is up. The timer then simply tries again 10 ms later.
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            // Stopped before the key press, so that the timer does not start on the same dialog a
            // second time.
            poll.stop();
            seen = true;
            folder = d->directory().absolutePath();
            // The name of the input line inside Qt's own file dialog. Finding it also proves that
            // no native dialog was opened.
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start(10);
        const QString chosen = w->OpenDialog1Execute({"záloha databázy (.bak)|*.bak", tmp.path(), true});
        QVERIFY(seen);
        QCOMPARE(folder, QDir(tmp.path()).absolutePath());
        // Canonical paths resolve symbolic links, which the temporary folder's path may contain on
        // some systems.
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    }
};

QTEST_MAIN(TstHlavneOkno)
#include "tst_hlavne_okno.moc"
