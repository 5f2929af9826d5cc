#pragma once
// The lazy model behind the parameter tree. It only keeps nodes: every answer the view asks for
// (rows, parents, whether a node has children) comes from stored state, never from a database.
// The one exception is a caption not yet initialised, which the initialisation hook resolves
// when the view first shows the node.
#include "browser/core/TreeNode.h"

#include <QAbstractItemModel>
#include <functional>

class ParameterTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ParameterTreeModel(QObject* parent = nullptr);
    ~ParameterTreeModel() override;

    // Sets the caption of a node that has none; run once per node, when it is first shown or
    // passed by a search.
    std::function<void(TreeNode*)> initNode;
    // The same for the nodes of one paint at once (the tree reads their captions together);
    // without it they are initialised one by one.
    std::function<void(const std::vector<TreeNode*>&)> initShown;

    TreeNode* root() { return &root_; }
    TreeNode* node(const QModelIndex& index) const;
    QModelIndex indexOf(const TreeNode* node) const;
    TreeNode* firstRoot() { return root_.children().empty() ? nullptr : &root_.children().front(); }

    // Runs the initialisation of a node once.
    void initialise(TreeNode* node);
    // Initialises the nodes about to be painted, together; nothing while lookups are suspended
    // or an operation runs (painting then shows what the tree has).
    void initialiseShown(const std::vector<TreeNode*>& nodes);
    // The next node in pre-order over every node that exists, collapsed or not, placeholders
    // included; null at the end.
    TreeNode* next(TreeNode* node);
    // The child at a row, its placeholder made when needed; null outside the rows.
    TreeNode* child(TreeNode* node, int row);
    static int childCount(const TreeNode* node) { return node->childCount(); }

    void removeChildren(TreeNode* node);
    // The same, handing back the children's block emptied, its memory kept: the next fill of the
    // level reads into it instead of growing a new one (a level of 65,535 children is a block of
    // 2 MiB, which each growth step would take afresh from the system and copy).
    std::vector<TreeNode> takeChildren(TreeNode* node);
    void setChildren(TreeNode* node, std::vector<TreeNode> children);
    void setCaption(TreeNode* node, const QString& caption);

    // While suspended, data() answers uninitialised nodes with an empty caption and runs no
    // lookup (the view's incremental keyboard search compares every visible row).
    void setLookupsSuspended(bool on) { lookupsSuspended_ = on; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static void makePlaceholder(TreeNode* node);
    bool lookupsAllowed() const;

    TreeNode root_;
    bool lookupsSuspended_ = false;
};
