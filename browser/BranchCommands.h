#pragma once
// The tree's copy and move commands for the focused node, as the context menu runs them: the
// copying and moving of branches wired to this parameter tree.
#include "store/KopirovanieVetiev.h"

class Databases;
class Interaction;
class ParameterTree;
struct Store;

class BranchCommands {
public:
    BranchCommands(ParameterTree& tree, Store& store, Databases& db, Interaction& ui);

    // Kind 1 to 6 (see KopirovanieVetiev) for the focused node; nothing happens without one.
    BranchOutcome Kopirovanie_Vetvy(int kind);
    // Kind 1 (the children of the source) or 2 (the source itself) under the focused node.
    BranchOutcome Presun_Vetvy(int kind);

private:
    ParameterTree& tree_;
    KopirovanieVetiev core_;
};
