#pragma once
// One node of the parameter tree: its caption and the 32-bit identifier whose meaning depends on
// the level (database, language, table root, parameter; 0 for a placeholder). Kept small: a level
// may hold 65,535 of them. The children of a node are stored side by side in one block, and a
// node that has none (most of a large level) has no block at all.
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ParameterTreeModel;  // the tree model (browser/) keeps the children

// A caption that takes room only once it is set: most nodes of a large level never get one.
class NodeCaption {
public:
    NodeCaption() = default;
    NodeCaption(const QString& text) { assign(text); }
    NodeCaption(NodeCaption&&) noexcept = default;
    NodeCaption& operator=(NodeCaption&&) noexcept = default;
    NodeCaption& operator=(const QString& text) {
        assign(text);
        return *this;
    }
    operator const QString&() const { return text(); }
    const QString& text() const {
        static const QString none;
        return text_ ? *text_ : none;
    }
    bool isEmpty() const { return !text_ || text_->isEmpty(); }
    friend bool operator==(const NodeCaption& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const NodeCaption& a, const NodeCaption& b) { return a.text() == b.text(); }

private:
    void assign(const QString& text) {
        if (text.isEmpty())
            text_.reset();
        else if (text_)
            *text_ = text;
        else
            text_ = std::make_unique<QString>(text);
    }
    std::unique_ptr<QString> text_;
};

struct TreeNode {
    NodeCaption caption;
    TreeNode* parent = nullptr;  // the invisible root for the databases
    int32_t id = 0;
    bool initialised = false;  // the initialisation (lazy caption) has run
    bool expandable = false;   // shows an expand button even without children
    // A placeholder child stands for children not read yet; it is made only when first asked
    // for (most never are).
    bool placeholderPending = false;

    TreeNode() = default;
    TreeNode(int32_t identifier, QString text) : caption(std::move(text)), id(identifier) {}
    // A node as a level's fill makes it; with children in the database it gets a placeholder.
    static TreeNode make(int32_t identifier, const QString& text, bool withPlaceholder) {
        TreeNode n(identifier, text);
        n.expandable = withPlaceholder;
        n.placeholderPending = withPlaceholder;
        return n;
    }
    // Nodes move only while a level is being built, before any node points at them.
    TreeNode(TreeNode&&) noexcept = default;
    TreeNode& operator=(TreeNode&&) noexcept = default;

    std::span<TreeNode> children() { return kids_ ? std::span<TreeNode>(*kids_) : std::span<TreeNode>(); }
    std::span<const TreeNode> children() const {
        return kids_ ? std::span<const TreeNode>(*kids_) : std::span<const TreeNode>();
    }
    // The children in the tree, a placeholder not made yet counted.
    int childCount() const { return int(children().size()) + (placeholderPending ? 1 : 0); }
    // Position among the parent's children.
    int row() const { return parent && parent->kids_ ? int(this - parent->kids_->data()) : 0; }

    // 0 for a database node; -1 for the invisible root.
    int level() const {
        int n = -1;
        for (const TreeNode* p = parent; p; p = p->parent) ++n;
        return n;
    }
    // The ancestor at the level (the node itself when it lies there); null above the node.
    const TreeNode* ancestorAt(int lvl) const {
        const TreeNode* n = this;
        for (int l = level(); n && l > lvl; --l) n = n->parent;
        return n && n->level() == lvl ? n : nullptr;
    }

private:
    friend class ParameterTreeModel;
    std::unique_ptr<std::vector<TreeNode>> kids_;
};
