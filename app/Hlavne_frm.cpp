/*
 * The main window: four panels share its client area and the mode number decides which one is
 * shown. Prepni_Mod is the centre of it. It builds the needed panel, shows it and hides the
 * others, moves the focus, writes the status bar and then announces the mode by a signal that the
 * attached parts follow. The start, the keyboard shortcuts and the first showing all lead there.
 * Costly panels are built when first needed, from what the attach methods and the constructor left
 * ready. Closing passes through closeEvent, which may refuse it, before the session is closed.
 */
#include "app/Hlavne_frm.h"

#include "db/OperationScope.h"

#include "app/PanelFocus.h"
#include "app/QtInteraction.h"
#include "app/StatusNotice.h"
#include "session/Session.h"
#include "app/FunctionButtons.h"
#include "session/FunctionTable.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "dialogs/FocusOrder.h"
#include "dialogs/WindowPlacement.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Dátový modul");
// Widths in pixels of the status bar's labels; buildStatusBar makes one label for each, and its
// loop count must match.
const int kSBarWidths[] = {120, 70, 50};
const QString kNoMenu = QStringLiteral("Pre tento uzol nie je ponuka.");
constexpr int kNoticeTime = 3000;  // ms
}  // namespace

// The order matters. The panels come first because the switch at the end goes through them, and
// the menu must exist before attachBasicView, which connects to its actions. The basic view and
// the grid import are attached later, so the switch made here shows at most an empty container for
// them.
THlavne_Okno::THlavne_Okno(Session& session, Interaction& ui, QWidget* parent, PanelBuild build)
    : QMainWindow(parent), session_(session), ui_(ui) {
    setObjectName(QStringLiteral("Hlavne_Okno"));
    setWindowTitle(kTitle);
    // The start size, smaller on a small (or scaled) screen: the status bar stays on it.
    resize(fittedToScreen(this, QSize(1024, 720)));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    basicPanel_ = makeContainer(QStringLiteral("Panel_zakl_obraz"));
    sqlPanel_ = makeContainer(QStringLiteral("Panel_SQL_Prehliadac"));
    // Made without a layout, unlike its neighbours: buildFunctionsPanel gives it one of its own,
    // and a widget can have just one.
    functionsPanel_ = new QWidget;
    functionsPanel_->setObjectName(QStringLiteral("Panel_Funkcie_uprav"));
    gridPanel_ = makeContainer(QStringLiteral("Panel_Import_z_Gridu"));
    for (QWidget* panel : {basicPanel_, sqlPanel_, functionsPanel_, gridPanel_}) {
        clientLayout->addWidget(panel);
        panel->hide();
    }
    // On a screen smaller than a panel's least size (a scaled one) the panel scrolls, and the
    // window with its status bar stays on the screen; otherwise the panel fills the window.
    auto* clientScroll = new QScrollArea(this);
    clientScroll->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll->setFrameShape(QFrame::NoFrame);
    clientScroll->setFocusPolicy(Qt::NoFocus);
    clientScroll->setWidgetResizable(true);
    clientScroll->setWidget(client);
    setCentralWidget(clientScroll);
    // With any other choice the functions panel waits until buildPanel is asked for it.
    if (build == PanelBuild::AllNow) buildFunctions();

    buildMenu();
    buildActions();
    buildStatusBar();
    Prepni_Mod(mode_);
}

THlavne_Okno::~THlavne_Okno() = default;

// Changes the number and tells the listeners, but neither switches the panel nor rewrites the
// status bar. A mode set before the first showing takes effect when FormShow calls Prepni_Mod.
void THlavne_Okno::setMode(AppModeT mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit modeChanged(mode_);
}

::Panel_SQL_Prehliadac* THlavne_Okno::buildSqlBrowser() {
    // Built at the first request and kept from then on, so a later switch finds the browser as it
    // was left.
    if (!sqlBrowser_) {
        // The mode is passed as a function, so the browser reads the current one whenever it asks.
        // The history belongs to the window and is passed by address, so it can be cleared before
        // the browser exists.
        sqlBrowser_ = new ::Panel_SQL_Prehliadac(session_.db, [this] { return mode_; }, nullptr, &sqlHistory_);
        sqlPanel_->layout()->addWidget(sqlBrowser_);
        // Connected at building time, which Prepni_Mod does before it emits this signal; so the
        // first showing already reaches the browser.
        connect(this, &THlavne_Okno::Aktualizuj_SQL_sipky, sqlBrowser_, &::Panel_SQL_Prehliadac::Aktualizuj_SQL_sipky);
    }
    return sqlBrowser_;
}

void THlavne_Okno::clearSqlHistory() {
    sqlHistory_.clear();
    // The browser works on the same history, so it has to bring its controls in line after the
    // clearing.
    if (sqlBrowser_) sqlBrowser_->Aktualizuj_SQL_sipky();
}

void THlavne_Okno::buildFunctions() {
    if (functionsBuilt_) return;
    // buildFunctionsPanel goes first because it creates the panel's layout and first group. The
    // focus order is taken from the finished layout, so it has to be set last.
    functionsBuilt_ = true;
    buildFunctionsPanel();
    buildImportButtons();
    buildUpravy();
    setFocusOrderFromLayout(functionsPanel_);
}

// Called with the name of the panel about to be shown; a name that needs no building, such as the
// basic view's, does nothing.
void THlavne_Okno::buildPanel(const QString& name) {
    if (name == sqlPanel_->objectName()) buildSqlBrowser();
    if (name == functionsPanel_->objectName()) buildFunctions();
    // The flag is set only when there is something to create the content with. A switch to this
    // panel before attachGridImport leaves it empty, and the next switch tries again.
    if (name == gridPanel_->objectName() && !gridImportBuilt_ && createGridImport_) {
        gridImportBuilt_ = true;
        gridPanel_->layout()->addWidget(createGridImport_());
    }
}

QFileDialog* THlavne_Okno::openDialog() {
    // One dialog serves the whole life of the window, so OpenDialog1Execute has to set whatever
    // differs between requests.
    if (OpenDialog1) return OpenDialog1;
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    // Qt's own dialog: the translation of Qt's texts reaches it, a desktop dialog it would not.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilter(QtInteraction::qtFilter(QStringLiteral("záloha databázy (.bak)|*.bak")));
    return OpenDialog1;
}

// Call it after the constructor and before the first showing: it needs the actions made by
// buildMenu, and FormShow's request to fill the tree would otherwise reach nobody.
void THlavne_Okno::attachBasicView(ParameterBrowser* browser) {
    basicView_ = browser;
    basicPanel_->layout()->addWidget(browser);
    connect(this, &THlavne_Okno::Inicializuj_L_Zoznam, browser, &ParameterBrowser::Inicializuj_L_Zoznam);
    // The basic view follows the window's mode (editing, context menus, red rows).
    browser->setMode(mode_);
    // The signal reports changes from now on; the mode already in force was handed over by the
    // direct call just above.
    connect(this, &THlavne_Okno::modeChanged, browser, &ParameterBrowser::setMode);
    connect(Zobraz_Typ_Parametra, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Typ_Parametra);
    connect(Zobraz_Adresu_Parametra, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Adresu_Parametra);
    connect(Zobraz_Typ_Hodnoty, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Typ_Hodnoty);
    connect(Zobraz_Popis_Hodnoty, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Popis_Hodnoty);
    // The tree's menu asked for from the keyboard where there is none (a database or a language,
    // mode 0): a beep and a word, instead of silence. Connected after the tree's own handler, so
    // a menu it opened is open by now.
    connect(browser->L_ZOZNAM_V, &ParameterTreeView::menuKey, this, [this] {
        if (QApplication::activePopupWidget()) return;
        QApplication::beep();
        notice_->show(kNoMenu, kNoticeTime);
    });
}

// Stores the maker without calling it; buildPanel calls it once, when the grid import is first
// shown.
void THlavne_Okno::attachGridImport(std::function<QWidget*()> create) { createGridImport_ = std::move(create); }

QWidget* THlavne_Okno::makeContainer(const QString& name) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// Makes the button for one operation. An operation without a row in the button table still gets a
// usable button, with its key as both caption and object name.
QPushButton* THlavne_Okno::functionButton(QWidget* group, const FunctionEntry& entry) {
    const FunctionButton* shown = functionbuttons::byKind(entry.kind);
    auto* b = new QPushButton(shown ? QString::fromUtf8(shown->caption) : QString::fromLatin1(entry.kind), group);
    b->setObjectName(QString::fromLatin1(shown ? shown->objectName : entry.kind));
    b->setMinimumWidth(200);
    // The entry is captured by reference, so it must live as long as the button. That rules out
    // passing a temporary copy; the callers pass rows of the function table.
    connect(b, &QPushButton::clicked, this, [this, &entry] { runFunction(entry); });
    return b;
}

QGroupBox* THlavne_Okno::functionGroup(const QString& objectName, const QString& title) {
    auto* group = new QGroupBox(title, functionsPanel_);
    group->setObjectName(objectName);
    // Keeps the group no larger than its content needs, so it does not stretch with the window.
    group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return group;
}

void THlavne_Okno::buildFunctionsPanel() {
    functionsLayout_ = new QVBoxLayout(functionsPanel_);
    databasesGroup_ = functionGroup(QStringLiteral("Uprava_Databaz"), QStringLiteral("Úprava databáz:"));
    databasesLayout_ = new QVBoxLayout(databasesGroup_);
    for (const FunctionEntry& e : functiontable::all())
        if (e.group == FunctionGroup::Databazy) databasesLayout_->addWidget(functionButton(databasesGroup_, e));
    functionsLayout_->addWidget(databasesGroup_, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes the spare height, which keeps the group at the top of the panel.
    functionsLayout_->addStretch(1);
}

// Also fills the members other methods rely on: the four option actions that attachBasicView
// connects, and M_OBNOVA, which FormShow may hide.
void THlavne_Okno::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* okno = MainMenu1->addMenu(QStringLiteral("&Okno"));
    okno->setObjectName(QStringLiteral("Okno"));
    okno->menuAction()->setToolTip(QStringLiteral("Zavrie modul"));
    QAction* koniec = okno->addAction(QStringLiteral("U&konč modul"), this, &THlavne_Okno::KoniecClick);
    koniec->setObjectName(QStringLiteral("Koniec"));
    koniec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* nastavenia = MainMenu1->addMenu(QStringLiteral("&Nastavenia"));
    nastavenia->setObjectName(QStringLiteral("Nastavenia"));
    // Makes a checkable item. Its state is not acted on here; the basic view listens to toggled
    // once it is attached.
    auto option = [nastavenia](const QString& name, const QString& caption) {
        QAction* a = nastavenia->addAction(caption);
        a->setObjectName(name);
        a->setCheckable(true);
        return a;
    };
    Zobraz_Typ_Parametra = option(QStringLiteral("Zobraz_Typ_Parametra"), QStringLiteral("Zobraz typ parametra"));
    Zobraz_Adresu_Parametra = option(QStringLiteral("Zobraz_Adresu_Parametra"), QStringLiteral("Zobraz adresu parametra"));
    Zobraz_Typ_Hodnoty = option(QStringLiteral("Zobraz_Typ_Hodnoty"), QStringLiteral("Zobraz typ hodnoty"));
    Zobraz_Popis_Hodnoty = option(QStringLiteral("Zobraz_Popis_Hodnoty"), QStringLiteral("Zobraz popis hodnoty"));

    QMenu* akcie = MainMenu1->addMenu(QStringLiteral("&Akcie"));
    akcie->setObjectName(QStringLiteral("Akcie"));
    // The same operations as the backup buttons of the functions panel.
    for (const FunctionEntry& e : functiontable::all()) {
        const FunctionButton* item = functionbuttons::byKind(e.kind);
        // Takes the rows of the database group that have a menu item, in the order of the function
        // table. The order of the null checks matters: the item must be known to exist before its
        // menu name is read.
        if (e.group != FunctionGroup::Databazy || !item || !item->menuObjectName) continue;
        QAction* a = akcie->addAction(QString::fromUtf8(item->menuCaption), this, [this, &e] { runFunction(e); });
        a->setObjectName(QString::fromLatin1(item->menuObjectName));
        // The restore is recognised by its need to have the database to itself, not by its name.
        // FormShow uses this pointer without a check, so the table must keep such a row with a
        // menu item; if there were two, the last would be remembered.
        if (e.needsDatabaseAlone) M_OBNOVA = a;
    }

    QMenu* napoveda = MainMenu1->addMenu(QStringLiteral("Ná&poveda"));
    napoveda->setObjectName(QStringLiteral("Napoveda"));
    QAction* omodule1 = napoveda->addAction(QStringLiteral("O module"), this, &THlavne_Okno::Omodule1Click);
    omodule1->setObjectName(QStringLiteral("Omodule1"));

    // The titles carry Alt mnemonics; a screen reader reads them without the "&".
    for (QMenu* menu : {okno, nastavenia, akcie, napoveda}) menu->setAccessibleName(QString(menu->title()).remove(u'&'));
}

void THlavne_Okno::buildActions() {
    auto* actionList1 = new QObject(this);
    actionList1->setObjectName(QStringLiteral("ActionList1"));
    // Makes one shortcut, Ctrl+Shift and the given key. The handler gets no mode: it decides from
    // the current one whether the switch is allowed and which mode follows.
    auto action = [this, actionList1](const QString& name, Qt::Key key, void (THlavne_Okno::*handler)()) {
        auto* a = new QAction(name, actionList1);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, handler);
        addAction(a);  // the window's shortcuts work whichever panel has the focus
    };
    action(QStringLiteral("APP_MOD_2"), Qt::Key_F1, &THlavne_Okno::APP_MOD_2Execute);
    action(QStringLiteral("APP_MOD_11"), Qt::Key_F2, &THlavne_Okno::APP_MOD_11Execute);
    action(QStringLiteral("APP_MOD_21"), Qt::Key_F3, &THlavne_Okno::APP_MOD_21Execute);
    action(QStringLiteral("APP_MOD_31"), Qt::Key_F4, &THlavne_Okno::APP_MOD_31Execute);

    // F10 opens the first menu of the menu bar, as on the desktops around it: Qt leaves the key to
    // the application.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("MenuKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    connect(menuKey, &QAction::triggered, this, [this] {
        // A hidden or disabled menu is passed over; if none is left, the key does nothing.
        for (QAction* menu : MainMenu1->actions())
            if (menu->isVisible() && menu->isEnabled()) {
                MainMenu1->setActiveAction(menu);
                return;
            }
    });
    addAction(menuKey);
}

// The labels are added to sbarPanels_ from left to right, so their place in the list is the number
// Zobraz_Stav expects: 0 for the connection, 1 for the mode.
void THlavne_Okno::buildStatusBar() {
    QStatusBar* sbar = statusBar();
    sbar->setObjectName(QStringLiteral("SBar"));
    sbar->setSizeGripEnabled(false);
    // The panels keep their widths; a smaller font keeps a text like "Mod: C (21)" whole.
    QFont font = sbar->font();
    // Eight points is an upper limit: a 10-point font becomes 8, a 7-point font stays as it is.
    font.setPointSizeF(qMin(font.pointSizeF(), 8.0));
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(sbar);
        label->setFont(font);
        label->setIndent(2);
        label->setObjectName(QStringLiteral("SBar_Panel") + QString::number(i));
        label->setFixedWidth(kSBarWidths[i]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sbar->addWidget(label);
        sbarPanels_.append(label);
    }
    notice_ = new StatusNotice(sbar);
}

// The names returned must equal the object names given in the constructor, because Prepni_Mod
// finds the panel by comparing them. A mode that none of the tests claims falls to the basic view.
QString THlavne_Okno::panelForMode(AppModeT mode) {
    if (appmode::showsSqlBrowser(mode)) return QStringLiteral("Panel_SQL_Prehliadac");
    if (appmode::showsFunctions(mode)) return QStringLiteral("Panel_Funkcie_uprav");
    if (appmode::showsGridImport(mode)) return QStringLiteral("Panel_Import_z_Gridu");
    return QStringLiteral("Panel_zakl_obraz");
}

// Follows the same tests as panelForMode and has to be changed along with it. The functions and
// the grid import share the letter C.
QChar THlavne_Okno::letterForMode(AppModeT mode) {
    if (appmode::showsSqlBrowser(mode)) return QLatin1Char('B');
    if (appmode::showsFunctions(mode) || appmode::showsGridImport(mode)) return QLatin1Char('C');
    return QLatin1Char('A');
}

// Asks isHidden rather than isVisible, so the answer is right even before the window itself has
// been shown.
QWidget* THlavne_Okno::visiblePanel() const {
    for (QWidget* panel : {basicPanel_, sqlPanel_, functionsPanel_, gridPanel_})
        if (!panel->isHidden()) return panel;
    return nullptr;
}

// Switches the window to a mode, whether or not it differs from the current one; whether the
// switch is allowed is for the callers to check. The panel is built before the showing so that it
// never appears empty for want of building, and it is shown before the focus moves because a
// hidden control cannot hold the focus.
void THlavne_Okno::Prepni_Mod(AppModeT mode) {
    mode_ = mode;
    // Worked out once from the mode asked for; the correction of mode_ further down does not
    // change which panel is shown.
    const QString shown = panelForMode(mode);
    buildPanel(shown);
    for (QWidget* panel : {basicPanel_, sqlPanel_, functionsPanel_, gridPanel_})
        panel->setVisible(panel->objectName() == shown);
    if (sqlPanel_->objectName() == shown) emit Aktualizuj_SQL_sipky();
    // The keys go on in the panel shown, never in the one just hidden.
    for (QWidget* panel : {basicPanel_, sqlPanel_, functionsPanel_, gridPanel_})
        if (panel->objectName() == shown) focusFirstControl(panel);
    // A mode that ended up in the basic view without belonging to it is lowered to 0, and the
    // status bar then reads "Mod: A (0)". This has to come before the text and the signal, which
    // both use mode_.
    if (basicPanel_->objectName() == shown && !appmode::keptByBasicView(mode)) mode_ = 0;
    Zobraz_Stav(1, QStringLiteral("Mod: ") + letterForMode(mode_) + QStringLiteral(" (") +
                       QString::number(mode_) + QLatin1Char(')'));
    // Told once the switch is whole, so that a part never sees the mode its panel does not show.
    emit modeChanged(mode_);
}

// A panel number outside the list is ignored, so a call made before the status bar is built does
// no harm.
void THlavne_Okno::Zobraz_Stav(int panel, const QString& text) {
    if (panel >= 0 && panel < sbarPanels_.size()) sbarPanels_[panel]->setText(text);
}

// The counterpart of Zobraz_Stav; a number outside the list gives an empty text.
QString THlavne_Okno::statusText(int panel) const {
    return panel >= 0 && panel < sbarPanels_.size() ? sbarPanels_[panel]->text() : QString();
}

QString THlavne_Okno::oznam() const { return notice_ ? notice_->text() : QString(); }

// Chooses between the two ways of showing the window; FormShow applies the same setting again
// during the first show event.
void THlavne_Okno::showAsConfigured() {
    if (session_.settings().Maximized) showMaximized();
    else showNormal();
}

void THlavne_Okno::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    // Show events come again, for instance after the window was hidden, but the start belongs to
    // the first one. The flag is set before FormShow so that a show event raised from within it
    // does not start it a second time.
    shown_ = true;
    FormShow();
}

// Completes the start once the window is being shown. The session is told first and mode_ is read
// afterwards, so a mode set during that call is the one that is shown.
void THlavne_Okno::FormShow() {
    clearSqlHistory();
    Zobraz_Stav(0, QStringLiteral("Konekt: ---"));
    session_.windowShown();
    Prepni_Mod(mode_);
    // Asks the basic view to fill its tree, except in modes that run without the system database
    // or as a browser alone. The test sees mode_ as Prepni_Mod left it, possibly lowered to 0.
    if (!appmode::startsWithoutSystemDatabase(mode_) && !appmode::isStandaloneSqlBrowser(mode_))
        emit Inicializuj_L_Zoznam();
    // Changes the maximized flag alone; the other flags of the window state are kept.
    setWindowState(session_.settings().Maximized ? (windowState() | Qt::WindowMaximized)
                                       : (windowState() & ~Qt::WindowMaximized));
    // Browsing alone must not offer a restore. The mode is tested after the switch, so one that
    // was lowered to 0 counts as 0 here.
    if (appmode::isBrowseOnly(mode_)) M_OBNOVA->setVisible(false);
}

// True lets the window close. Modes that do not ask before closing answer true without showing
// anything.
bool THlavne_Okno::FormCloseQuery() {
    if (!appmode::asksBeforeClosing(mode_)) return true;
    return ui_.question(QStringLiteral("Naozaj chcete ukončiť dátový modul?"),
                        QStringLiteral("Ukončenie modulu"));
}

void THlavne_Okno::closeEvent(QCloseEvent* event) {
    // While an operation runs the progress window lets the window system's events through, a
    // close request among them: it is ignored, the operation ends first.
    if (OperationScope::active() || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The session is closed only once nothing can refuse the closing any more.
    FormClose();
    event->accept();
}

void THlavne_Okno::FormClose() { session_.close(); }

// Goes through closeEvent like the window's own close button, so the same question and the same
// refusal apply.
void THlavne_Okno::KoniecClick() { close(); }

void THlavne_Okno::Omodule1Click() {
    // The version is put together from two pieces: "02.0." and 1 read as "02.0.1".
    ui_.message(QStringLiteral("Modul na správu dát systému Korvata. \n"
                               "Verzia 02.0.") +
                    QString::number(1) +
                    QStringLiteral(" ( Pozor! Beta verzia -  určená na testovanie.)\n"
                                   "\n"
                                   "Systém Korvata je modulárny software na podporu predaja a "
                                   "výroby konštrukčných celkov."),
                QStringLiteral("O module dáta:"));
}

void THlavne_Okno::APP_MOD_2Execute() {
    if (!appmode::canSwitchToBasicView(mode_)) return;
    // Prepni_Mod overwrites mode_, so the old value is kept to tell whether the tree still has to
    // be filled. Coming from a mode that had a tree, it is left as it is.
    const AppModeT old = mode_;
    Prepni_Mod(appmode::kBasicView);
    if (appmode::isWithoutTree(old)) emit Inicializuj_L_Zoznam();
}

void THlavne_Okno::APP_MOD_11Execute() {
    // The target is worked out from the current mode before the switch changes it. Where the
    // switch is not allowed, the shortcut does nothing.
    if (appmode::canSwitchToSqlBrowser(mode_)) Prepni_Mod(appmode::sqlBrowserModeFrom(mode_));
}

void THlavne_Okno::APP_MOD_21Execute() {
    // The same permission covers the functions panel and the grid import; just the target mode
    // differs.
    if (appmode::canSwitchToOtherPanels(mode_)) Prepni_Mod(appmode::functionsModeFrom(mode_));
}

void THlavne_Okno::APP_MOD_31Execute() {
    if (appmode::canSwitchToOtherPanels(mode_)) Prepni_Mod(appmode::gridImportModeFrom(mode_));
}

// Buttons and menu items of the same operation both end here, so a preparation added here applies
// to either way of starting it.
void THlavne_Okno::runFunction(const FunctionEntry& entry) {
    // A restore needs the database to itself: the SQL browser lets go of its result first.
    if (entry.needsDatabaseAlone && sqlBrowser_) sqlBrowser_->releaseResult();
    // Put together anew for each run, so the operation gets the pointers as they are at that
    // moment. The fallback folder is the one the program lies in.
    FunctionContext context;
    context.zalohy = &session_.zalohy;
    context.upravy = upravy_;
    context.importy = importy_;
    context.fallbackFolder = QCoreApplication::applicationDirPath();
    functiontable::run(entry, context, ui_);
}

// Shows the shared file dialog for one request and waits for the answer. An empty string means
// that the user cancelled, so callers must not take it for a path.
QString THlavne_Okno::OpenDialog1Execute(const FileRequest& request) {
    openDialog();
    OpenDialog1->setNameFilter(QtInteraction::qtFilter(request.filter));
    // The filter, the file mode and the folder are set on each request, or those of the previous
    // one would remain. AnyFile lets the user type the name of a file that does not exist yet.
    OpenDialog1->setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    OpenDialog1->setDirectory(request.folder);
    if (OpenDialog1->exec() != QDialog::Accepted) return QString();
    const QStringList files = OpenDialog1->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
