/*
 * Shows a flat list of ids and captions by placing every entry directly under the root of a tree
 * model. The focused entry is read back from the view's current index, so no second record of the
 * selection has to be kept in step. Captions are completed one by one through the model's initNode
 * callback.
 */
#include "browser/ChooserView.h"

#include "browser/CaptionDelegate.h"
#include "browser/ParameterTreeModel.h"
#include "browser/core/CaptionText.h"

#include <vector>

ChooserView::ChooserView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("Zoznam_V"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAccessibleName(QStringLiteral("Zoznam na výber"));
    zoznam_ = new ParameterTreeModel(this);
    zoznam_->initNode = [this](TreeNode* n) { Zoznam_VInitNode(n); };
    setModel(zoznam_);
    // The delegate installs itself on this view and is its child, so no pointer is kept.
    new CaptionDelegate(this);
}

void ChooserView::setEntries(const QList<ChooserEntry>& entries) {
    std::vector<TreeNode> nodes;
    nodes.reserve(size_t(entries.size()));
    for (const ChooserEntry& e : entries) nodes.push_back(TreeNode::make(e.id, e.caption, false));
    zoznam_->setChildren(zoznam_->root(), std::move(nodes));
}

void ChooserView::clear() { zoznam_->removeChildren(zoznam_->root()); }

// A negative row clears the focus; a row without a node leaves it unchanged.
void ChooserView::focusRow(int row) {
    if (row < 0)
        setCurrentIndex(QModelIndex());
    else
        focusEntry(zoznam_->child(zoznam_->root(), row));
}

std::optional<int32_t> ChooserView::focusedId() const {
    const TreeNode* entry = focusedEntry();
    if (!entry) return std::nullopt;
    return entry->id;
}

// Starts after the focused entry and does not wrap around, so a repeated call moves on to the next
// match.
bool ChooserView::findNext(const QString& text) {
    TreeNode* focused = focusedEntry();
    if (!focused) return false;
    const QString upper = upperAsciiOnly(text);
    for (TreeNode* n = zoznam_->next(focused); n; n = zoznam_->next(n)) {
        // A row not yet initialised may still lack its final caption, so this comes before the
        // comparison.
        zoznam_->initialise(n);
        if (upperAsciiOnly(n->caption).contains(upper)) {
            focusEntry(n);
            return true;
        }
    }
    return false;
}

TreeNode* ChooserView::focusedEntry() const { return zoznam_->node(currentIndex()); }

void ChooserView::focusEntry(TreeNode* node) {
    if (!node) return;
    const QModelIndex index = zoznam_->indexOf(node);
    setCurrentIndex(index);
    scrollTo(index);
}

void ChooserView::Zoznam_VInitNode(TreeNode* node) {
    if (node->caption.isEmpty()) node->caption = QStringLiteral("---");
}

QString ChooserView::Zoznam_VGetText(TreeNode* node) {
    zoznam_->initialise(node);
    return node->caption;
}
