#pragma once
// The main window: four work panels of which the mode shows exactly one, the menu, the status
// bar and the four keyboard actions that switch the mode where the mode allows it.
#include "settings/ModuleSettings.h"
#include "base/Interaction.h"
#include "sqlbrowser/CommandHistory.h"

#include <QMainWindow>
#include <array>
#include <functional>

class Databases;
class Importy;
class Upravy;
class ParameterBrowser;
class Panel_SQL_Prehliadac;
class Zalohy;
class QAction;
class QFileDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

class THlavne_Okno : public QMainWindow {
    Q_OBJECT

public:
    // When the panels the start mode does not show are built: all at once (a window whose
    // buttons are driven directly), or each when it is first shown (the module's own start; the
    // SQL browser is always built so).
    enum class PanelBuild { AllNow, WhenShown };
    THlavne_Okno(ModuleSettings& settings, Databases& db, Zalohy& zalohy, Interaction& ui,
                 QWidget* parent = nullptr, PanelBuild build = PanelBuild::AllNow);
    ~THlavne_Okno() override;

    // The mode; changed after start only by Prepni_Mod.
    AppModeT AppMode = 0;

    // Switches to the mode: its panel fills the window, the others are hidden, the status bar
    // shows it. An unknown mode shows the basic view as mode 0.
    void Prepni_Mod(AppModeT mode);
    // Sets the text of one status-bar panel (0, 1 or 2).
    void Zobraz_Stav(int panel, const QString& text);
    QString stav(int panel) const;
    // Shows the window as the settings ask (maximised or normal); the first showing runs FormShow.
    void Zobraz();

    // The panel the mode shows and its letter in the status bar.
    static QString panelForMode(AppModeT mode);
    static QChar letterForMode(AppModeT mode);
    QWidget* visiblePanel() const;

    // Filled in by the parts behind the panels.
    std::function<void()> Inicializuj_L_Zoznam;   // builds the root level of the parameter tree
    std::function<void()> Aktualizuj_SQL_sipky;   // the SQL browser's history arrows
    std::function<void()> Vymaz_SQL_Historiu;     // empties the SQL command history
    // The file-open dialog of the window, as Interaction asks for it.
    QString OpenDialog1Execute(const FileRequest& request);
    // The dialog itself, made when it is first needed (it reads the file system as it is made).
    QFileDialog* openDialog();

    // The work panels. The basic view, the SQL browser and the grid import are containers
    // with an empty vertical layout that their own parts fill.
    QWidget* Panel_zakl_obraz;
    QWidget* Panel_SQL_Prehliadac;
    QWidget* Panel_Funkcie_uprav;
    QWidget* Panel_Import_z_Gridu;
    // The SQL browser behind Panel_SQL_Prehliadac, built when the panel is first shown (null
    // until then). Its history is kept here, so that emptying it at the first showing and the
    // command list of the settings reach the browser whenever it is built.
    ::Panel_SQL_Prehliadac* SQL_Prehliadac = nullptr;
    ::Panel_SQL_Prehliadac* sqlPrehliadac();
    CommandHistory SQL_Historia;
    // The tree and the property list of the basic view, once attached.
    ParameterBrowser* Zakladny_Obraz = nullptr;
    // Puts the basic view into Panel_zakl_obraz: it builds the tree when the mode asks for it
    // and follows the display options of the "Nastavenia" menu.
    void Vloz_Zakladny_Obraz(ParameterBrowser* browser);
    // The grid import panel's content, made by the start-up when the panel is first shown.
    std::function<QWidget*()> Vytvor_Import_z_Gridu;
    // The functions panel: built with the window or when first shown (see PanelBuild); null
    // until then. Its layout takes further groups; the group "Úprava databáz:" takes
    // the database buttons that other parts add above the backup buttons.
    QVBoxLayout* Funkcie_Layout = nullptr;
    QGroupBox* Uprava_Databaz = nullptr;
    QVBoxLayout* Uprava_Databaz_Layout = nullptr;
    QPushButton* Backups = nullptr;
    QPushButton* Backup = nullptr;
    QPushButton* RESTORE = nullptr;
    // The imports of the database form behind the import buttons; set by the start-up.
    Importy* Importy_BKD = nullptr;
    QPushButton* KOSTRA = nullptr;
    // The group "Importy dát" with its line "cez databázu PREVODY:" and one button per row of
    // the table of imports, each in its fixed place of a two-column grid.
    QGroupBox* Importy_Dat = nullptr;
    QGridLayout* Importy_Dat_Layout = nullptr;
    // The group "Importy dát zo súboru xls:" with its one button.
    QGroupBox* Importy_Xls = nullptr;
    QPushButton* IMP_PROF_XLS = nullptr;
    // Runs one import and shows its message: ok when it returned true (with the rows it
    // skipped), chyba and what was refused otherwise.
    void Spusti_Import(bool (Importy::*operacia)(), const QString& ok, const QString& chyba);
    // "Premaž databázu", first in the group "Úprava databáz:", and the group "Úpravy dát:" with
    // "Úprava 1" to "Úprava 7"; they run the operations of the data adjustments once attached.
    QPushButton* TRUNC = nullptr;
    QGroupBox* Upravy_Dat = nullptr;
    std::array<QPushButton*, 7> UPRAVA{};
    void Vloz_Upravy(Upravy& upravy);

    QStatusBar* SBar;
    QMenuBar* MainMenu1;
    QAction* Koniec;
    // The display options of the property list, checkable, unchecked at start.
    QAction* Zobraz_Typ_Parametra;
    QAction* Zobraz_Adresu_Parametra;
    QAction* Zobraz_Typ_Hodnoty;
    QAction* Zobraz_Popis_Hodnoty;
    QAction* M_ZALOHA_VSETKO;
    QAction* M_ZALOHA_JEDNA;
    QAction* M_OBNOVA;
    QAction* Omodule1;
    QObject* ActionList1;
    QAction* APP_MOD_2;
    QAction* APP_MOD_11;
    QAction* APP_MOD_21;
    QAction* APP_MOD_31;
    QFileDialog* OpenDialog1 = nullptr;  // see openDialog()

public slots:
    void FormShow();
    void FormClose();
    void KoniecClick();
    void Omodule1Click();
    void APP_MOD_2Execute();
    void APP_MOD_11Execute();
    void APP_MOD_21Execute();
    void APP_MOD_31Execute();
    void BackupsClick();
    void BackupClick();
    void M_ZALOHA_VSETKOClick();
    void M_ZALOHA_JEDNAClick();
    void RESTOREClick();
    void M_OBNOVAClick();
    void KOSTRAClick();
    void IMP_PROF_XLSClick();
    void TRUNCClick();
    void UPRAVA1Click();
    void UPRAVA2Click();
    void UPRAVA3Click();
    void UPRAVA4Click();
    void UPRAVA5Click();
    void UPRAVA6Click();
    void UPRAVA7Click();

protected:
    // FormCloseQuery and FormClose.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeContainer(const QString& name);
    // Builds the content of a panel about to be shown, once.
    void buildPanel(const QString& name);
    void buildFunctions();
    void buildFunctionsPanel();
    void buildImportButtons();
    void buildUpravy();
    void buildMenu();
    void buildActions();
    void buildStatusBar();
    bool FormCloseQuery();

    ModuleSettings& settings_;
    Databases& db_;
    Zalohy& zalohy_;
    Interaction& ui_;
    Upravy* upravy_ = nullptr;
    QList<QLabel*> sbarPanels_;
    bool shown_ = false;
    bool functionsBuilt_ = false;
    bool gridImportBuilt_ = false;
};
