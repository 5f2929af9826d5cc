#pragma once
// The user's deletion of the focused tree node's branch: the question, the progress window, the
// bottom-up deletion of the store, the outcome message and the tree read again.
class BranchOperations;
class Interaction;
class ParameterStore;
class ParameterTree;

// Mode 1 deletes the focused node with its branch (the focus then moves to its parent); any
// other mode only the node's descendants. Nothing happens without a focused parameter node.
// The node's database is expected to be the one in force.
void Mazanie_Parametrov(ParameterTree& tree, ParameterStore& store, BranchOperations& branches, Interaction& ui,
                        int mode);
