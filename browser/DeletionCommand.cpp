/*
 * Asks the user, deletes the focused node's branch, reports the outcome and brings the tree and
 * the property list up to date. A refusal ends it before anything is touched; after a confirmed
 * deletion the refresh runs whether it succeeded or failed.
 */
#include "browser/DeletionCommand.h"

#include "browser/ParameterTree.h"
#include "base/Interaction.h"
#include "store/BranchOperations.h"
#include "store/ParameterStore.h"

namespace {
constexpr int32_t kLastNonParameter = 100000000;
}

void Mazanie_Parametrov(ParameterTree& tree, ParameterStore& store, BranchOperations& branches, Interaction& ui,
                        int mode) {
    TreeNode* node = tree.focusedNode();
    if (!node || node->level() < 2) return;
    const int32_t id = node->id;
    QString name = node->caption;
    // Only a node without a caption and with an id above the bound has its name looked up in the
    // store; otherwise the question shows the caption as it is, even if empty.
    if (name.isEmpty() && id > kLastNonParameter)
        name = store.Nazov_Parametra(3, id, node->parent ? node->parent->id : 0);
    const bool withNode = mode == 1;
    const QString question =
        withNode ? QStringLiteral("Naozaj si prajete zmazať parameter: ") + name +
                       QStringLiteral(" a jemu podriadené položky ?")
                 : QStringLiteral("Naozaj si prajete zmazať podriadené položky k parametru: ") + name +
                       QStringLiteral(" ?");
    if (!ui.question(question, QStringLiteral("Mazanie položky"))) return;

    ui.progressShow(QStringLiteral("Mazanie"), QStringLiteral("Prebieha mazanie dátových položiek"));
    // Down only while the branch is being deleted, and up again before the message and the
    // refresh.
    tree.L_Zoznam_Pripraveny = false;
    Outcome outcome = branches.Zmaz_Vetvu(id, withNode);
    tree.L_Zoznam_Pripraveny = true;
    ui.progressHide();
    // The deletion ends whole: a failed one has deleted nothing.
    outcome.message = outcome ? QStringLiteral("Mazanie položiek prebehlo v poriadku.")
                              : QStringLiteral("Nepodarilo sa zmazať všetky položky. Databáza zostala bez zmeny.");
    ui.message(outcome.text());

    // The node itself may be gone: its parent is read again and shown instead.
    if (withNode) tree.focusNode(node->parent);
    tree.Obnov_L_Zoznam(1);
    // The focused node is asked for anew, because node may not have survived the deletion and the
    // reload.
    emit tree.Napln_P_Zoznam(tree.focusedNode());
}
