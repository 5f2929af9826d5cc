/*
 * Runs the branch copy and move logic of KopirovanieVetiev on the tree's focused node, handing it
 * plain ids, and supplies the callbacks through which that logic reaches back into the tree.
 */
#include "browser/BranchCommands.h"

#include "browser/ParameterTree.h"

namespace {
// The callbacks hold the tree by reference, so it must outlive them.
BranchTreeHooks hooksFor(ParameterTree& tree) {
    BranchTreeHooks h;
    h.setReady = [&tree](bool ready) { tree.L_Zoznam_Pripraveny = ready; };
    h.refreshFocused = [&tree] { tree.Obnov_L_Zoznam(1); };
    h.jump = [&tree](int32_t id) { tree.Skok_na_polozku(id); };
    // Gives 0 both without a focused node and for one without a parent.
    h.focusedParentId = [&tree] {
        const TreeNode* n = tree.focusedNode();
        return n && n->parent ? n->parent->id : 0;
    };
    return h;
}
}  // namespace

BranchCommands::BranchCommands(ParameterTree& tree, Store& store, Databases& db, Interaction& ui)
    : tree_(tree), core_(store, db, ui, hooksFor(tree)) {}

BranchOutcome BranchCommands::Kopirovanie_Vetvy(int kind) {
    const TreeNode* f = tree_.focusedNode();
    if (!f) return BranchOutcome::NotRun;
    return core_.Kopirovanie_Vetvy(kind, {f->id, f->parent ? f->parent->id : 0});
}

BranchOutcome BranchCommands::Presun_Vetvy(int kind) {
    const TreeNode* f = tree_.focusedNode();
    if (!f) return BranchOutcome::NotRun;
    return core_.Presun_Vetvy(kind, f->id);
}
