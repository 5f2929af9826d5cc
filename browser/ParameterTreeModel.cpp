#include "browser/ParameterTreeModel.h"

#include "db/OperationScope.h"

ParameterTreeModel::ParameterTreeModel(QObject* parent) : QAbstractItemModel(parent) {
    root_.initialised = true;
    root_.expandable = true;
}

ParameterTreeModel::~ParameterTreeModel() = default;

std::unique_ptr<TreeNode> ParameterTreeModel::makeNode(int32_t id, const QString& caption, bool withPlaceholder) {
    auto n = std::make_unique<TreeNode>();
    n->id = id;
    n->caption = caption;
    n->expandable = withPlaceholder;
    n->placeholderPending = withPlaceholder;
    return n;
}

TreeNode* ParameterTreeModel::node(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex ParameterTreeModel::indexOf(const TreeNode* n) const {
    if (!n || n == &root_) return {};
    return createIndex(n->row, 0, const_cast<TreeNode*>(n));
}

void ParameterTreeModel::initialise(TreeNode* n) {
    if (!n || n->initialised) return;
    n->initialised = true;
    if (initNode) initNode(n);
}

namespace {
void makePlaceholder(TreeNode* n) {
    if (!n->placeholderPending) return;
    n->placeholderPending = false;
    auto p = std::make_unique<TreeNode>();
    p->parent = n;
    n->children.push_back(std::move(p));
}
}  // namespace

TreeNode* ParameterTreeModel::child(TreeNode* n, int row) {
    if (!n) return nullptr;
    makePlaceholder(n);
    if (row < 0 || size_t(row) >= n->children.size()) return nullptr;
    return n->children[size_t(row)].get();
}

TreeNode* ParameterTreeModel::next(TreeNode* n) {
    if (!n) return nullptr;
    makePlaceholder(n);
    if (!n->children.empty()) return n->children.front().get();
    for (const TreeNode* c = n; c->parent; c = c->parent) {
        const TreeNode* p = c->parent;
        if (size_t(c->row) + 1 < p->children.size()) return p->children[size_t(c->row) + 1].get();
    }
    return nullptr;
}

void ParameterTreeModel::removeChildren(TreeNode* n) {
    const int rows = childCount(n);
    if (rows == 0) return;
    beginRemoveRows(indexOf(n), 0, rows - 1);
    n->children.clear();
    n->placeholderPending = false;
    endRemoveRows();
}

void ParameterTreeModel::setChildren(TreeNode* n, std::vector<std::unique_ptr<TreeNode>> children) {
    removeChildren(n);
    if (children.empty()) return;
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->parent = n;
        children[i]->row = int32_t(i);
    }
    beginInsertRows(indexOf(n), 0, int(children.size()) - 1);
    n->children = std::move(children);
    n->expandable = true;
    endInsertRows();
}

void ParameterTreeModel::setCaption(TreeNode* n, const QString& caption) {
    n->caption = caption;
    const QModelIndex i = indexOf(n);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DisplayRole});
}

QModelIndex ParameterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    TreeNode* p = parent.isValid() ? node(parent) : const_cast<TreeNode*>(&root_);
    if (!p || column != 0 || row < 0 || row >= childCount(p)) return {};
    return createIndex(row, 0, const_cast<ParameterTreeModel*>(this)->child(p, row));
}

QModelIndex ParameterTreeModel::parent(const QModelIndex& child) const {
    const TreeNode* n = node(child);
    if (!n || !n->parent || n->parent == &root_) return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int ParameterTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const TreeNode* p = parent.isValid() ? node(parent) : &root_;
    return p ? childCount(p) : 0;
}

int ParameterTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool ParameterTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const TreeNode* p = parent.isValid() ? node(parent) : &root_;
    return p && (p->expandable || childCount(p) > 0);
}

QVariant ParameterTreeModel::data(const QModelIndex& index, int role) const {
    TreeNode* n = node(index);
    if (!n || role != Qt::DisplayRole) return {};
    // While an operation runs, painting shows what the tree has: a lookup would read inside (or
    // beside) the operation's unfinished transaction and move the current database and language.
    if (!n->initialised && !lookupsSuspended_ && !OperationScope::active()) const_cast<ParameterTreeModel*>(this)->initialise(n);
    return n->caption;
}

Qt::ItemFlags ParameterTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
