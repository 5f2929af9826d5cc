#include "app/Hlavne_frm.h"

#include "db/OperationScope.h"

#include "app/QtInteraction.h"
#include "db/Databases.h"
#include "db/Zalohy.h"
#include "browser/ParameterBrowser.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"

#include <QAction>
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
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString kTitle = QStringLiteral("Dátový modul");
const int kSBarWidths[] = {120, 70, 50};

bool isOneOf(AppModeT mode, std::initializer_list<int> modes) {
    for (int m : modes)
        if (mode == m) return true;
    return false;
}
}  // namespace

THlavne_Okno::THlavne_Okno(ModuleSettings& settings, Databases& db, Zalohy& zalohy,
                           Interaction& ui, QWidget* parent, PanelBuild build)
    : QMainWindow(parent), settings_(settings), db_(db), zalohy_(zalohy), ui_(ui) {
    setObjectName(QStringLiteral("Hlavne_Okno"));
    setWindowTitle(kTitle);
    resize(1024, 720);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    Panel_zakl_obraz = makeContainer(QStringLiteral("Panel_zakl_obraz"));
    Panel_SQL_Prehliadac = makeContainer(QStringLiteral("Panel_SQL_Prehliadac"));
    Aktualizuj_SQL_sipky = [this] {
        if (SQL_Prehliadac) SQL_Prehliadac->Aktualizuj_SQL_sipky();
    };
    Vymaz_SQL_Historiu = [this] {
        SQL_Historia.clear();
        if (SQL_Prehliadac) SQL_Prehliadac->Aktualizuj_SQL_sipky();
    };
    Panel_Funkcie_uprav = new QWidget;
    Panel_Funkcie_uprav->setObjectName(QStringLiteral("Panel_Funkcie_uprav"));
    Panel_Import_z_Gridu = makeContainer(QStringLiteral("Panel_Import_z_Gridu"));
    for (QWidget* panel : {Panel_zakl_obraz, Panel_SQL_Prehliadac, Panel_Funkcie_uprav, Panel_Import_z_Gridu}) {
        clientLayout->addWidget(panel);
        panel->hide();
    }
    setCentralWidget(client);
    if (build == PanelBuild::AllNow) buildFunctions();

    buildMenu();
    buildActions();
    buildStatusBar();
    Prepni_Mod(AppMode);
}

THlavne_Okno::~THlavne_Okno() = default;

::Panel_SQL_Prehliadac* THlavne_Okno::sqlPrehliadac() {
    if (!SQL_Prehliadac) {
        SQL_Prehliadac = new ::Panel_SQL_Prehliadac(db_, [this] { return AppMode; }, nullptr, &SQL_Historia);
        Panel_SQL_Prehliadac->layout()->addWidget(SQL_Prehliadac);
    }
    return SQL_Prehliadac;
}

void THlavne_Okno::buildFunctions() {
    if (functionsBuilt_) return;
    functionsBuilt_ = true;
    buildFunctionsPanel();
    buildImportButtons();
    buildUpravy();
}

void THlavne_Okno::buildPanel(const QString& name) {
    if (name == Panel_SQL_Prehliadac->objectName()) sqlPrehliadac();
    if (name == Panel_Funkcie_uprav->objectName()) buildFunctions();
    if (name == Panel_Import_z_Gridu->objectName() && !gridImportBuilt_ && Vytvor_Import_z_Gridu) {
        gridImportBuilt_ = true;
        Panel_Import_z_Gridu->layout()->addWidget(Vytvor_Import_z_Gridu());
    }
}

QFileDialog* THlavne_Okno::openDialog() {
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

void THlavne_Okno::Vloz_Zakladny_Obraz(ParameterBrowser* browser) {
    Zakladny_Obraz = browser;
    Panel_zakl_obraz->layout()->addWidget(browser);
    Inicializuj_L_Zoznam = [browser] { browser->Inicializuj_L_Zoznam(); };
    connect(Zobraz_Typ_Parametra, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Typ_Parametra);
    connect(Zobraz_Adresu_Parametra, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Adresu_Parametra);
    connect(Zobraz_Typ_Hodnoty, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Typ_Hodnoty);
    connect(Zobraz_Popis_Hodnoty, &QAction::toggled, browser, &ParameterBrowser::Zobraz_Popis_Hodnoty);
}

QWidget* THlavne_Okno::makeContainer(const QString& name) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

void THlavne_Okno::buildFunctionsPanel() {
    Funkcie_Layout = new QVBoxLayout(Panel_Funkcie_uprav);
    Uprava_Databaz = new QGroupBox(QStringLiteral("Úprava databáz:"), Panel_Funkcie_uprav);
    Uprava_Databaz->setObjectName(QStringLiteral("Uprava_Databaz"));
    Uprava_Databaz->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    Uprava_Databaz_Layout = new QVBoxLayout(Uprava_Databaz);
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, Uprava_Databaz);
        b->setObjectName(name);
        b->setMinimumWidth(200);
        Uprava_Databaz_Layout->addWidget(b);
        return b;
    };
    Backups = button(QStringLiteral("Backups"), QStringLiteral("Záloha všetkých databáz"));
    Backup = button(QStringLiteral("Backup"), QStringLiteral("Záloha jednej databázy"));
    RESTORE = button(QStringLiteral("RESTORE"), QStringLiteral("Načítanie databázy zo zálohy"));
    connect(Backups, &QPushButton::clicked, this, &THlavne_Okno::BackupsClick);
    connect(Backup, &QPushButton::clicked, this, &THlavne_Okno::BackupClick);
    connect(RESTORE, &QPushButton::clicked, this, &THlavne_Okno::RESTOREClick);
    Funkcie_Layout->addWidget(Uprava_Databaz, 0, Qt::AlignLeft | Qt::AlignTop);
    Funkcie_Layout->addStretch(1);
}

void THlavne_Okno::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* okno = MainMenu1->addMenu(QStringLiteral("Okno"));
    okno->setObjectName(QStringLiteral("Okno"));
    okno->menuAction()->setToolTip(QStringLiteral("Zavrie modul"));
    Koniec = okno->addAction(QStringLiteral("U&konč modul"), this, &THlavne_Okno::KoniecClick);
    Koniec->setObjectName(QStringLiteral("Koniec"));

    QMenu* nastavenia = MainMenu1->addMenu(QStringLiteral("Nastavenia"));
    nastavenia->setObjectName(QStringLiteral("Nastavenia"));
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

    QMenu* akcie = MainMenu1->addMenu(QStringLiteral("Akcie"));
    akcie->setObjectName(QStringLiteral("Akcie"));
    M_ZALOHA_VSETKO = akcie->addAction(QStringLiteral("Záloha všetkých databáz"), this,
                                       &THlavne_Okno::M_ZALOHA_VSETKOClick);
    M_ZALOHA_VSETKO->setObjectName(QStringLiteral("M_ZALOHA_VSETKO"));
    M_ZALOHA_JEDNA = akcie->addAction(QStringLiteral("Záloha jednej databázy"), this,
                                      &THlavne_Okno::M_ZALOHA_JEDNAClick);
    M_ZALOHA_JEDNA->setObjectName(QStringLiteral("M_ZALOHA_JEDNA"));
    M_OBNOVA = akcie->addAction(QStringLiteral("Obnova jednej databázy"), this, &THlavne_Okno::M_OBNOVAClick);
    M_OBNOVA->setObjectName(QStringLiteral("M_OBNOVA"));

    QMenu* napoveda = MainMenu1->addMenu(QStringLiteral("Nápoveda"));
    napoveda->setObjectName(QStringLiteral("Napoveda"));
    Omodule1 = napoveda->addAction(QStringLiteral("O module"), this, &THlavne_Okno::Omodule1Click);
    Omodule1->setObjectName(QStringLiteral("Omodule1"));
}

void THlavne_Okno::buildActions() {
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    auto action = [this](const QString& name, Qt::Key key, void (THlavne_Okno::*handler)()) {
        auto* a = new QAction(name, ActionList1);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, handler);
        addAction(a);  // the window's shortcuts work whichever panel has the focus
        return a;
    };
    APP_MOD_2 = action(QStringLiteral("APP_MOD_2"), Qt::Key_F1, &THlavne_Okno::APP_MOD_2Execute);
    APP_MOD_11 = action(QStringLiteral("APP_MOD_11"), Qt::Key_F2, &THlavne_Okno::APP_MOD_11Execute);
    APP_MOD_21 = action(QStringLiteral("APP_MOD_21"), Qt::Key_F3, &THlavne_Okno::APP_MOD_21Execute);
    APP_MOD_31 = action(QStringLiteral("APP_MOD_31"), Qt::Key_F4, &THlavne_Okno::APP_MOD_31Execute);
}

void THlavne_Okno::buildStatusBar() {
    SBar = statusBar();
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->setSizeGripEnabled(false);
    // The panels keep their widths; a smaller font keeps a text like "Mod: C (21)" whole.
    QFont font = SBar->font();
    font.setPointSizeF(qMin(font.pointSizeF(), 8.0));
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(SBar);
        label->setFont(font);
        label->setIndent(2);
        label->setObjectName(QStringLiteral("SBar_Panel") + QString::number(i));
        label->setFixedWidth(kSBarWidths[i]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        SBar->addWidget(label);
        sbarPanels_.append(label);
    }
}

QString THlavne_Okno::panelForMode(AppModeT mode) {
    if (isOneOf(mode, {10, 11, 19})) return QStringLiteral("Panel_SQL_Prehliadac");
    if (isOneOf(mode, {20, 21})) return QStringLiteral("Panel_Funkcie_uprav");
    if (isOneOf(mode, {30, 31})) return QStringLiteral("Panel_Import_z_Gridu");
    return QStringLiteral("Panel_zakl_obraz");
}

QChar THlavne_Okno::letterForMode(AppModeT mode) {
    if (isOneOf(mode, {10, 11, 19})) return QLatin1Char('B');
    if (isOneOf(mode, {20, 21, 30, 31})) return QLatin1Char('C');
    return QLatin1Char('A');
}

QWidget* THlavne_Okno::visiblePanel() const {
    for (QWidget* panel : {Panel_zakl_obraz, Panel_SQL_Prehliadac, Panel_Funkcie_uprav, Panel_Import_z_Gridu})
        if (!panel->isHidden()) return panel;
    return nullptr;
}

void THlavne_Okno::Prepni_Mod(AppModeT mode) {
    AppMode = mode;
    const QString shown = panelForMode(mode);
    buildPanel(shown);
    for (QWidget* panel : {Panel_zakl_obraz, Panel_SQL_Prehliadac, Panel_Funkcie_uprav, Panel_Import_z_Gridu})
        panel->setVisible(panel->objectName() == shown);
    if (Panel_SQL_Prehliadac->objectName() == shown && Aktualizuj_SQL_sipky) Aktualizuj_SQL_sipky();
    if (Panel_zakl_obraz->objectName() == shown && !isOneOf(mode, {0, 1, 2})) AppMode = 0;
    Zobraz_Stav(1, QStringLiteral("Mod: ") + letterForMode(AppMode) + QStringLiteral(" (") +
                       QString::number(AppMode) + QLatin1Char(')'));
}

void THlavne_Okno::Zobraz_Stav(int panel, const QString& text) {
    if (panel >= 0 && panel < sbarPanels_.size()) sbarPanels_[panel]->setText(text);
}

QString THlavne_Okno::stav(int panel) const {
    return panel >= 0 && panel < sbarPanels_.size() ? sbarPanels_[panel]->text() : QString();
}

void THlavne_Okno::Zobraz() {
    if (settings_.Maximized) showMaximized();
    else showNormal();
}

void THlavne_Okno::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void THlavne_Okno::FormShow() {
    if (Vymaz_SQL_Historiu) Vymaz_SQL_Historiu();
    Zobraz_Stav(0, QStringLiteral("Konekt: ---"));
    db_.ImpOtvorena = false;
    Prepni_Mod(AppMode);
    if (!isOneOf(AppMode, {10, 20, 19}) && Inicializuj_L_Zoznam) Inicializuj_L_Zoznam();
    setWindowState(settings_.Maximized ? (windowState() | Qt::WindowMaximized)
                                       : (windowState() & ~Qt::WindowMaximized));
    if (AppMode == 0) M_OBNOVA->setVisible(false);
}

bool THlavne_Okno::FormCloseQuery() {
    if (AppMode >= 100) return true;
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
    FormClose();
    event->accept();
}

void THlavne_Okno::FormClose() { db_.CloseBDS_BKD_IMP(); }

void THlavne_Okno::KoniecClick() { close(); }

void THlavne_Okno::Omodule1Click() {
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
    if (AppMode <= 2 || AppMode == 19) return;
    const AppModeT old = AppMode;
    Prepni_Mod(2);
    // The modes ending in 0 were entered without the tree.
    if (isOneOf(old, {10, 20, 30}) && Inicializuj_L_Zoznam) Inicializuj_L_Zoznam();
}

void THlavne_Okno::APP_MOD_11Execute() {
    if (AppMode < 2) return;
    Prepni_Mod(isOneOf(AppMode, {20, 30}) ? 10 : 11);
}

void THlavne_Okno::APP_MOD_21Execute() {
    if (AppMode < 2 || AppMode == 19) return;
    Prepni_Mod(isOneOf(AppMode, {10, 30}) ? 20 : 21);
}

void THlavne_Okno::APP_MOD_31Execute() {
    if (AppMode < 2 || AppMode == 19) return;
    Prepni_Mod(isOneOf(AppMode, {10, 20}) ? 30 : 31);
}

void THlavne_Okno::BackupsClick() { zalohy_.Zalohuj_Vsetky(); }
void THlavne_Okno::BackupClick() { M_ZALOHA_JEDNAClick(); }
void THlavne_Okno::M_ZALOHA_VSETKOClick() { BackupsClick(); }
void THlavne_Okno::M_ZALOHA_JEDNAClick() { zalohy_.Zalohuj_Jednu(); }
void THlavne_Okno::RESTOREClick() {
    // A restore needs the database to itself: the SQL browser lets go of its result first.
    if (SQL_Prehliadac) SQL_Prehliadac->releaseResult();
    zalohy_.Obnov_Jednu(QCoreApplication::applicationDirPath());
}
void THlavne_Okno::M_OBNOVAClick() { RESTOREClick(); }

QString THlavne_Okno::OpenDialog1Execute(const FileRequest& request) {
    openDialog();
    OpenDialog1->setNameFilter(QtInteraction::qtFilter(request.filter));
    OpenDialog1->setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    OpenDialog1->setDirectory(request.folder);
    if (OpenDialog1->exec() != QDialog::Accepted) return QString();
    const QStringList files = OpenDialog1->selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
