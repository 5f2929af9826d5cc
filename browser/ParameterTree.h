#pragma once
// The parameter tree: every BKD database of the system database, the languages of each, and below
// them the parameter store, read one level at a time when a node is expanded (by ChildReader, in
// the core); here the tree's events, its refresh, search and jump.
#include "settings/ModuleSettings.h"
#include "browser/ParameterTreeModel.h"
#include "browser/core/ChildReader.h"

#include <QObject>
#include <functional>

class Databases;
class Interaction;
class ParameterStore;
class ParameterTreeView;
class QTreeView;

class ParameterTree : public QObject {
    Q_OBJECT

public:
    // mode: the main window's mode, read each time it matters (the basic view hands it in).
    ParameterTree(Databases& db, ParameterStore& store, ModuleSettings& settings, std::function<AppModeT()> mode,
                  ParameterTreeView* view, QObject* parent = nullptr);
    ~ParameterTree() override;

    // False while a fill of the tree runs; the expansion and selection handlers act only while it
    // is true. Branch deletion clears it while it deletes.
    bool L_Zoznam_Pripraveny = false;

    ParameterTreeModel& model() { return model_; }
    ParameterTreeView* view() const { return view_; }
    TreeNode* focusedNode() const;

    void Inicializuj_L_Zoznam();
    bool Napln_L_Zoznam(TreeNode* node);
    // 1: the children of the focused node changed; 2: its value changed.
    void Obnov_L_Zoznam(int kind);
    void Skok_na_polozku(int32_t idParam);
    // Kind 1 by caption (text already upper-cased a to z), kind 2 by identifier.
    TreeNode* TreeViewSearch(QTreeView* tree, int kind, const QString& text, int32_t id);
    void FINDBUTONClick(const QString& findText);

    void L_ZOZNAM_VExpanding(const QModelIndex& index);
    void L_ZOZNAM_VChange(const QModelIndex& current);
    void L_ZOZNAM_VInitNode(TreeNode* node);
    // The same for the nodes of one paint: the captions of the children of one parent are read
    // together.
    void L_ZOZNAM_VInitNodes(const std::vector<TreeNode*>& nodes);
    QString L_ZOZNAM_VGetText(TreeNode* node);
    void L_ZOZNAM_VMouseUp(Qt::MouseButton button, const QPoint& globalPos);

    // Focuses and selects a node; parents it lies under expand with the children they have.
    void focusNode(TreeNode* node);

signals:
    // What the tree asks of the basic view around it.
    // The property list is to be filled for the node (or emptied for none).
    void Napln_P_Zoznam(const TreeNode* node);
    // A language list was read on slot 52: the property list forgets which database's it held.
    void languagesRead();
    // The tree's context menu at the cursor, for the focused node (never in mode 0).
    void Otvor_ponuku_L_Zoznam(const QPoint& globalPos);

private:
    Interaction& ui_;
    ParameterStore& store_;
    std::function<AppModeT()> mode_;
    ChildReader reader_;
    ParameterTreeModel model_;
    ParameterTreeView* view_;
};
