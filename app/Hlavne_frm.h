#pragma once
// The main window: four work panels of which the mode shows exactly one, the menu, the status
// bar and the four keyboard actions that switch the mode where the mode allows it. Its widgets
// are its own: other code reaches them by their object names; the parts behind the panels are
// attached through the attach functions and listen to its signals.
#include "settings/ModuleSettings.h"
#include "base/Interaction.h"
#include "sqlbrowser/CommandHistory.h"

#include <QMainWindow>
#include <functional>

class Importy;
class Session;
class Upravy;
class ParameterBrowser;
class Panel_SQL_Prehliadac;
struct FunctionEntry;
class QAction;
class QFileDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QVBoxLayout;
class StatusNotice;

class THlavne_Okno : public QMainWindow {
    Q_OBJECT

public:
    // When the panels the start mode does not show are built: all at once (a window whose
    // buttons are driven directly), or each when it is first shown (the module's own start; the
    // SQL browser is always built so).
    enum class PanelBuild { AllNow, WhenShown };
    // The window works on the session's settings, connections and backups.
    THlavne_Okno(Session& session, Interaction& ui, QWidget* parent = nullptr, PanelBuild build = PanelBuild::AllNow);
    ~THlavne_Okno() override;

    // The mode. The window holds it; the parts behind the panels follow modeChanged.
    AppModeT mode() const { return mode_; }
    // Sets the mode without showing its panel: the start mode before the first showing (which
    // switches to it), or appmode::kEnded when a run ends, so that closing asks nothing. After
    // the start the mode changes only by Prepni_Mod.
    void setMode(AppModeT mode);

    // Switches to the mode: its panel fills the window, the others are hidden, the status bar
    // shows it. An unknown mode shows the basic view as mode 0.
    void Prepni_Mod(AppModeT mode);
    // Sets the text of one status-bar panel (0, 1 or 2).
    void Zobraz_Stav(int panel, const QString& text);
    QString statusText(int panel) const;
    // The notice after the status bar's panels (empty when none is shown).
    QString oznam() const;
    // Shows the window as the settings ask (maximised or normal); the first showing runs FormShow.
    void showAsConfigured();

    // The panel the mode shows and its letter in the status bar.
    static QString panelForMode(AppModeT mode);
    static QChar letterForMode(AppModeT mode);
    QWidget* visiblePanel() const;

    // The file-open dialog of the window, as Interaction asks for it.
    QString OpenDialog1Execute(const FileRequest& request);
    // The dialog itself, made when it is first needed (it reads the file system as it is made).
    QFileDialog* openDialog();

    // The parts behind the panels, attached by the start-up.
    // Puts the basic view into Panel_zakl_obraz: it builds the tree when the window asks for it
    // (Inicializuj_L_Zoznam) and follows the display options of the "Nastavenia" menu.
    void attachBasicView(ParameterBrowser* browser);
    ParameterBrowser* basicView() const { return basicView_; }
    // The operations behind "Premaž databázu" and "Úprava 1" to "Úprava 7".
    void attachUpravy(Upravy& upravy);
    // The imports of the database form behind the import buttons.
    void attachImporty(Importy& importy);
    // Makes the grid import panel's content when the panel is first shown.
    void attachGridImport(std::function<QWidget*()> create);
    // The SQL browser, built when its panel is first shown (null until then). Its history is
    // kept here, so that emptying it at the first showing reaches the browser whenever it is built.
    ::Panel_SQL_Prehliadac* sqlBrowser() const { return sqlBrowser_; }
    CommandHistory& sqlHistory() { return sqlHistory_; }

signals:
    // The mode is now `mode` (after a switch, also when the basic view made it 0).
    void modeChanged(AppModeT mode);
    // The parameter tree is to build its root level.
    void Inicializuj_L_Zoznam();
    // The SQL browser's panel was shown: its history arrows are to be brought up to date.
    void Aktualizuj_SQL_sipky();

public slots:
    void FormShow();
    void FormClose();
    void KoniecClick();
    void Omodule1Click();
    void APP_MOD_2Execute();
    void APP_MOD_11Execute();
    void APP_MOD_21Execute();
    void APP_MOD_31Execute();

protected:
    // FormCloseQuery and FormClose.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeContainer(const QString& name);
    ::Panel_SQL_Prehliadac* buildSqlBrowser();
    // Builds the content of a panel about to be shown, once.
    void buildPanel(const QString& name);
    void buildFunctions();
    // The button of an operation of the functions panel in its group, and a group of the panel.
    QPushButton* functionButton(QWidget* group, const FunctionEntry& entry);
    QGroupBox* functionGroup(const QString& objectName, const QString& title);
    void buildFunctionsPanel();
    void buildImportButtons();
    void buildUpravy();
    void buildMenu();
    void buildActions();
    void buildStatusBar();
    bool FormCloseQuery();
    void clearSqlHistory();

    // The one handler of the functions panel's buttons and the menu's items: the row of the
    // table says what it runs and what it shows.
    void runFunction(const FunctionEntry& entry);

    Session& session_;
    Interaction& ui_;
    AppModeT mode_ = 0;
    Upravy* upravy_ = nullptr;
    Importy* importy_ = nullptr;
    ParameterBrowser* basicView_ = nullptr;
    ::Panel_SQL_Prehliadac* sqlBrowser_ = nullptr;
    CommandHistory sqlHistory_;
    std::function<QWidget*()> createGridImport_;

    // The work panels (Panel_zakl_obraz, Panel_SQL_Prehliadac, Panel_Funkcie_uprav,
    // Panel_Import_z_Gridu). The basic view, the SQL browser and the grid import are containers
    // with an empty vertical layout that their own parts fill.
    QWidget* basicPanel_;
    QWidget* sqlPanel_;
    QWidget* functionsPanel_;
    QWidget* gridPanel_;
    // The functions panel's layouts while it is built: the panel's groups, "Úprava databáz:",
    // and the grid of the imports from PREVODY.
    QVBoxLayout* functionsLayout_ = nullptr;
    QGroupBox* databasesGroup_ = nullptr;
    QVBoxLayout* databasesLayout_ = nullptr;
    QGroupBox* importsGroup_ = nullptr;

    QMenuBar* MainMenu1;
    // The display options of the property list, checkable, unchecked at start.
    QAction* Zobraz_Typ_Parametra;
    QAction* Zobraz_Adresu_Parametra;
    QAction* Zobraz_Typ_Hodnoty;
    QAction* Zobraz_Popis_Hodnoty;
    QAction* M_OBNOVA = nullptr;
    QFileDialog* OpenDialog1 = nullptr;  // see openDialog()
    QList<QLabel*> sbarPanels_;
    StatusNotice* notice_ = nullptr;  // a notice of its own after the three panels
    bool shown_ = false;
    bool functionsBuilt_ = false;
    bool gridImportBuilt_ = false;
};
