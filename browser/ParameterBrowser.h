#pragma once
// The content of the basic view: on the left the search row (FINDTEXT, FINDBUTON) above the
// parameter tree L_ZOZNAM_V, a splitter, on the right the tabs Zalozky with the property list
// P_Zoznam on "Popis parametra" and the empty "Grafy". The main window puts it into its
// Panel_zakl_obraz and forwards the display options of its "Nastavenia" menu.
#include "settings/ModuleSettings.h"
#include "browser/ParameterTree.h"
#include "browser/core/PropertyFiller.h"

#include <QWidget>

class Databases;
class EditingActions;
class ParameterTreeView;
class PropertyList;
class QLineEdit;
class QTabWidget;
class QToolButton;
struct Store;

class ParameterBrowser : public QWidget {
    Q_OBJECT

public:
    // mode: the window's mode at the start; the window keeps it up to date through setMode.
    ParameterBrowser(Databases& db, Store& store, ModuleSettings& settings, AppModeT mode,
                     QWidget* parent = nullptr);
    ~ParameterBrowser() override;

    QLineEdit* FINDTEXT;
    QToolButton* FINDBUTON;
    ParameterTreeView* L_ZOZNAM_V;
    QTabWidget* Zalozky;
    QWidget* DATA;   // tag 1, "Popis parametra"
    QWidget* GRAFY;  // tag 2, "Grafy"
    PropertyList* P_Zoznam;

    // The main window's mode, as the tree, the editing and the context menus read it.
    AppModeT mode() const { return mode_; }

    ParameterTree& tree() { return *tree_; }
    // Editing a row of the property list and the additions under the focused parameter.
    EditingActions& editing() { return *editing_; }
    PropertyFiller& filler() { return filler_; }
    const EditRecords& P_Zoznam_Updates() const { return filler_.P_Zoznam_Updates; }
    bool Systemova_Polozka() const { return filler_.Systemova_Polozka; }

    // Tree operations, as the main window and the editing actions call them.
    void Inicializuj_L_Zoznam() { tree_->Inicializuj_L_Zoznam(); }
    void Obnov_L_Zoznam(int kind) { tree_->Obnov_L_Zoznam(kind); }
    void Skok_na_polozku(int32_t idParam) { tree_->Skok_na_polozku(idParam); }

    // Fills the property list for a node (or none).
    void Napln_P_Zoznam(const TreeNode* node);
    // The display options; each change fills the list again for the focused node.
    void setDisplayOptions(const DisplayOptions& options);
    const DisplayOptions& displayOptions() const { return filler_.options; }
    // Data row r is drawn red: not mode 0, not a system item, a parameter node focused, editable.
    bool isRedRow(int row) const;

signals:
    // What the basic view asks of the window around it.
    // The tree's context menu at the cursor, for the focused node (never asked in mode 0).
    void Otvor_ponuku_L_Zoznam(const QPoint& globalPos);
    // A double click on a data row of the property list (row from 1).
    void P_ZoznamDblClick(int row);
    // A mouse button released over the property list (row from 1; 0 below the rows); the
    // keyboard's menu request stands for the right button.
    void P_ZoznamMouseUp(Qt::MouseButton button, const QPoint& globalPos, int row);

public slots:
    // Connected to the main window's modeChanged.
    void setMode(AppModeT mode) { mode_ = mode; }
    void FINDBUTONClick();
    void Zobraz_Typ_Parametra(bool on);
    void Zobraz_Adresu_Parametra(bool on);
    void Zobraz_Typ_Hodnoty(bool on);
    void Zobraz_Popis_Hodnoty(bool on);

private:
    void ZalozkyChange(int index);

    AppModeT mode_;
    PropertyFiller filler_;
    std::unique_ptr<ParameterTree> tree_;
    std::unique_ptr<EditingActions> editing_;
    QWidget* activeTab_ = nullptr;
};
