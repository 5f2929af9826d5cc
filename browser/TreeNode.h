#pragma once
// One node of the parameter tree: its caption and the 32-bit identifier whose meaning depends on
// the level (database, language, table root, parameter; 0 for a placeholder). Kept small: a level
// may hold 65,535 of them.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TreeNode {
    QString caption;
    TreeNode* parent = nullptr;  // the invisible root for the databases
    std::vector<std::unique_ptr<TreeNode>> children;
    int32_t id = 0;
    int32_t row = 0;           // position among the parent's children
    bool initialised = false;  // the initialisation (lazy caption) has run
    bool expandable = false;   // shows an expand button even without children
    // A placeholder child stands for children not read yet; it is made only when first asked
    // for (most never are), so a large level costs one allocation per node.
    bool placeholderPending = false;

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
};
