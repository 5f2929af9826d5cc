/*
 * Presents the nodes to Qt's item views. The children of a node lie in one block owned by their
 * parent, and a model index carries a raw pointer into that block, so a level is replaced as a
 * whole, by takeChildren and setChildren, between Qt's row notifications. Captions and placeholder
 * children come into being only on demand: painting and searching resolve captions through the two
 * hooks, each node being marked first so that it is asked for once.
 */
#include "browser/ParameterTreeModel.h"

#include "base/Trim.h"
#include "db/OperationScope.h"

ParameterTreeModel::ParameterTreeModel(QObject* parent) : QAbstractItemModel(parent) {
    // The root is never shown, so it counts as initialised and no hook runs for it.
    root_.initialised = true;
    root_.expandable = true;
}

ParameterTreeModel::~ParameterTreeModel() = default;

TreeNode* ParameterTreeModel::node(const QModelIndex& index) const {
    // The internal pointer of another model's index would not be one of these nodes.
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex ParameterTreeModel::indexOf(const TreeNode* n) const {
    // An invalid index is Qt's name for the top level, so the row notifications below work for the
    // root as for other nodes.
    if (!n || n == &root_) return {};
    return createIndex(n->row(), 0, const_cast<TreeNode*>(n));
}

void ParameterTreeModel::initialise(TreeNode* n) {
    if (!n || n->initialised) return;
    // Marked before the hook runs: if the hook leads back here for the same node, the second call
    // does nothing.
    n->initialised = true;
    if (initNode) initNode(n);
}

bool ParameterTreeModel::lookupsAllowed() const { return !lookupsSuspended_ && !OperationScope::active(); }

void ParameterTreeModel::initialiseShown(const std::vector<TreeNode*>& nodes) {
    if (!lookupsAllowed()) return;
    std::vector<TreeNode*> pending;
    for (TreeNode* n : nodes)
        if (n && !n->initialised) pending.push_back(n);
    if (pending.empty()) return;
    if (!initShown) {
        for (TreeNode* n : pending) initialise(n);
        return;
    }
    // This path bypasses initialise(), so the nodes are marked here.
    for (TreeNode* n : pending) n->initialised = true;
    initShown(pending);
}

void ParameterTreeModel::makePlaceholder(TreeNode* n) {
    if (!n->placeholderPending) return;
    n->placeholderPending = false;
    // One blank node stands in for the unread level; clearing the pending mark first keeps a
    // second call from replacing it.
    n->kids_ = std::make_unique<std::vector<TreeNode>>(1);
    n->kids_->front().parent = n;
}

TreeNode* ParameterTreeModel::child(TreeNode* n, int row) {
    if (!n) return nullptr;
    makePlaceholder(n);
    const std::span<TreeNode> kids = n->children();
    if (row < 0 || size_t(row) >= kids.size()) return nullptr;
    return &kids[size_t(row)];
}

// Goes down to the first child if there is one, otherwise climbs until some ancestor, or the node
// itself, has a sibling after it. The root has no parent, which ends the climb with null.
TreeNode* ParameterTreeModel::next(TreeNode* n) {
    if (!n) return nullptr;
    makePlaceholder(n);
    if (!n->children().empty()) return &n->children().front();
    for (const TreeNode* c = n; c->parent; c = c->parent) {
        const std::span<TreeNode> siblings = c->parent->children();
        // Siblings lie side by side, so the distance from the start of the block is the row. In a
        // level of five the third node gives 2 and leads to siblings[3]; the fifth gives 4, and as
        // 5 is not below 5 the climb goes on.
        const size_t row = size_t(c - siblings.data());
        if (row + 1 < siblings.size()) return &siblings[row + 1];
    }
    return nullptr;
}

void ParameterTreeModel::removeChildren(TreeNode* n) { takeChildren(n); }

std::vector<TreeNode> ParameterTreeModel::takeChildren(TreeNode* n) {
    std::vector<TreeNode> block;
    const int rows = childCount(n);
    if (rows == 0) return block;
    beginRemoveRows(indexOf(n), 0, rows - 1);
    // The block is only moved out of the node here. The children stay alive at their old addresses
    // until endRemoveRows() is done, because the view's indexes still point at them.
    std::unique_ptr<std::vector<TreeNode>> kids = std::move(n->kids_);
    n->placeholderPending = false;
    endRemoveRows();
    // A placeholder still pending has no block behind it, so an empty vector goes back.
    if (kids) {
        block = std::move(*kids);
        // Destroys the children but keeps the capacity for the next fill.
        block.clear();
    }
    return block;
}

void ParameterTreeModel::setChildren(TreeNode* n, std::vector<TreeNode> children) {
    removeChildren(n);
    // An empty list leaves the node without children and its expandable mark as it was.
    if (children.empty()) return;
    // The block is exactly as large as the level: a vector grown row by row keeps up to twice that.
    children.shrink_to_fit();
    // The parent links are set before the rows are announced, since parent() answers from them.
    // Moving the vector into the node afterwards does not move its elements.
    for (TreeNode& c : children) c.parent = n;
    // Qt wants the last row inclusive: three children are rows 0 to 2.
    beginInsertRows(indexOf(n), 0, int(children.size()) - 1);
    n->kids_ = std::make_unique<std::vector<TreeNode>>(std::move(children));
    n->expandable = true;
    endInsertRows();
}

void ParameterTreeModel::setCaption(TreeNode* n, const QString& caption) {
    n->caption = caption;
    const QModelIndex i = indexOf(n);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DisplayRole});
}

QModelIndex ParameterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Asked once for every row a level lays out: straight to the block of children.
    TreeNode* p = parent.isValid() ? node(parent) : const_cast<TreeNode*>(&root_);
    if (!p || column != 0 || row < 0) return {};
    if (p->placeholderPending) {  // the placeholder is made when first asked for
        if (row >= childCount(p)) return {};
        return createIndex(row, 0, const_cast<ParameterTreeModel*>(this)->child(p, row));
    }
    const std::vector<TreeNode>* kids = p->kids_.get();
    if (!kids || size_t(row) >= kids->size()) return {};
    return createIndex(row, 0, const_cast<TreeNode*>(kids->data() + row));
}

QModelIndex ParameterTreeModel::parent(const QModelIndex& child) const {
    const TreeNode* n = node(child);
    // A database node lies directly under the hidden root, so for Qt it has no parent.
    if (!n || !n->parent || n->parent == &root_) return {};
    return createIndex(n->parent->row(), 0, n->parent);
}

int ParameterTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0) return 0;
    const TreeNode* p = parent.isValid() ? node(parent) : &root_;
    return p ? childCount(p) : 0;
}

int ParameterTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool ParameterTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const TreeNode* p = parent.isValid() ? node(parent) : &root_;
    // An expandable node says yes even with no rows, so its expand button shows before anything is
    // read.
    return p && (p->expandable || childCount(p) > 0);
}

QVariant ParameterTreeModel::data(const QModelIndex& index, int role) const {
    TreeNode* n = node(index);
    if (!n || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    // While an operation runs, painting shows what the tree has: a lookup would read inside (or
    // beside) the operation's unfinished transaction and move the current database and language.
    if (!n->initialised && lookupsAllowed()) const_cast<ParameterTreeModel*>(this)->initialise(n);
    // The captions of databases and languages end in blanks; a screen reader (and a braille line)
    // gets the caption without them.
    return role == Qt::AccessibleTextRole ? trimBlanks(n->caption.text()) : n->caption.text();
}

Qt::ItemFlags ParameterTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
