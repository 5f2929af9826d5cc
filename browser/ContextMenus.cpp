/*
 * Keeps one pop-up menu with a fixed set of reusable actions and refills it for each request. An
 * opener gathers what is known about the focused tree node or the edit record, has it turned into
 * a list of entries, loads them with Nacitaj_Polozky and pops the menu up. The chosen action hands
 * its stored code to Polozka_Ponuky, which passes it to the tree or the list handler. Deleting,
 * moving and copying go through focusedParameter first, because it makes the node's own database
 * current.
 */
#include "browser/ContextMenus.h"

#include "browser/DeletionCommand.h"
#include "browser/EditingActions.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "browser/PropertyList.h"
#include "db/Databases.h"
#include "base/Interaction.h"
#include "base/Trim.h"
#include "store/Store.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {
// The children an add entry creates under the focused parameter, by its code.
QString addedType(int32_t kod) {
    // Codes 12, 13, 14 and 16 are absent because runTreeAction adds skeletons for them, so an
    // empty result means only that the code is no plain addition.
    switch (kod) {
    case 1: return QStringLiteral("135");
    case 2: case 3: case 5: return QStringLiteral("16");
    case 4: return QStringLiteral("22");
    case 6: return QStringLiteral("115");
    case 7: return QStringLiteral("126");
    case 8: return QStringLiteral("30");
    case 9: return QStringLiteral("89");
    case 10: return QStringLiteral("127");
    case 11: return QStringLiteral("128");
    case 15: return QStringLiteral("119");
    case 17: return QStringLiteral("134");
    case 18: return QStringLiteral("68");
    case 19: return QStringLiteral("144");
    case 20: return QStringLiteral("148");
    default: return QString();
    }
}

// The copy kinds of the copy entries, by code; 0 for another code.
int copyKind(int32_t kod) {
    // The kinds do not follow the order of the codes (10004 gives 5, 10005 gives 3), so they
    // cannot be had by subtraction.
    switch (kod) {
    case 10002: return 1;
    case 10003: return 2;
    case 10004: return 5;
    case 10005: return 3;
    case 10006: return 6;
    case 10010: return 4;
    default: return 0;
    }
}

// Closes the progress window when an action ends, however it ends.
class ProgressClose {
public:
    // Keeps a reference only, so the Interaction has to outlive this object.
    explicit ProgressClose(Interaction& ui) : ui_(ui) {}
    ~ProgressClose() { ui_.progressHide(); }

private:
    Interaction& ui_;
};
}  // namespace

ContextMenus::ContextMenus(ParameterBrowser& browser, Databases& db, Store& store, QWidget* menuOwner)
    : browser_(browser), db_(db), store_(store), branches_(browser.tree(), store, db, db.ui()),
      ponuka_(new QMenu(menuOwner)) {
    ponuka_->setObjectName(QStringLiteral("Ponuka"));
    for (int i = 1; i <= kItems; ++i) {
        // The menu is the parent of the actions and deletes them, so the raw pointers in items_
        // are good only as long as the menu exists.
        auto* item = new QAction(ponuka_);
        item->setObjectName(QStringLiteral("polozka") + QString::number(i));
        item->setVisible(false);
        ponuka_->addAction(item);
        // Each item runs the action whose code it keeps as its tag.
        QObject::connect(item, &QAction::triggered, ponuka_, [this, item] { Polozka_Ponuky(item->data().toInt()); });
        // Names count from 1 and the array from 0: polozka1 is items_[0] and polozka15 is
        // items_[14].
        items_[size_t(i - 1)] = item;
    }
}

// menuOwner may have destroyed the menu already; the QPointer is then null and the delete does
// nothing. Otherwise deleting it here also ends the connections that captured this, since the menu
// is their context object.
ContextMenus::~ContextMenus() { delete ponuka_.data(); }

bool ContextMenus::Nacitaj_Polozky(const TPole_Poloziek_LM& polozky) {
    // Without the menu its actions are gone too, so items_ must not be touched.
    if (!ponuka_) return false;
    for (int i = 0; i < kItems; ++i) {
        QAction* item = items_[size_t(i)];
        if (i < polozky.size()) {
            const TPolozka_Lok_Menu& e = polozky[i];
            // A caption "-" is a separator: drawn as a line only, without the dash as its text.
            const bool separator = e.text == QLatin1String("-");
            // Set on every load, because the action may have been a separator for the previous
            // menu and has to become an ordinary entry again.
            item->setSeparator(separator);
            item->setText(separator ? QString() : e.text);
            item->setData(e.kod);
            item->setVisible(true);
        } else {
            // A hidden action keeps its old text and code; both are overwritten when a longer list
            // uses it again.
            item->setVisible(false);
        }
    }
    return !polozky.isEmpty();
}

// Databases stand at level 0, languages at level 1 and parameters from level 2 down. The ancestor
// at level 1 therefore gives the language and its parent the database, and Kontrola_BKD gets both
// ids. A failure there counts as no focused parameter.
TreeNode* ContextMenus::focusedParameter() {
    TreeNode* node = browser_.tree().focusedNode();
    if (!node || node->level() < 2) return nullptr;
    const TreeNode* language = node->ancestorAt(1);
    if (!language || !language->parent) return nullptr;
    if (!store_.params.Kontrola_BKD(uint16_t(language->parent->id), uint16_t(language->id))) return nullptr;
    return node;
}

void ContextMenus::Otvor_ponuku_L_Zoznam(const QPoint& globalPos) {
    if (appmode::isBrowseOnly(browser_.mode())) return;
    const TreeNode* node = focusedParameter();
    if (!node) return;
    // Has to follow focusedParameter, which made the node's database current for the statements
    // run here.
    const std::optional<TreeMenuFacts> facts = readTreeMenuFacts(db_, store_.params, *node);
    if (!facts) return;
    const std::optional<TPole_Poloziek_LM> entries = Polozky_L_Zoznam(*facts, store_.params.ObjektyBKD);
    if (entries && Nacitaj_Polozky(*entries)) ponuka_->popup(globalPos);
}

void ContextMenus::Otvor_ponuku_P_Zoznam(const QPoint& globalPos, int index) {
    if (Nacitaj_Polozky(Polozky_P_Zoznam(browser_.P_Zoznam_Updates(), index))) ponuka_->popup(globalPos);
}

void ContextMenus::P_ZoznamMouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) Otvor_ponuku_P_Zoznam(globalPos, browser_.P_Zoznam->currentRow());
}

void ContextMenus::Polozka_Ponuky(int32_t kod) {
    Interaction& ui = db_.ui();
    // The code alone picks the handler: list codes lie at or above kFindCard, tree codes below it.
    // An unknown code leaves the progress window as it is.
    const bool known = kod >= menucode::kFindCard ? runListAction(kod) : runTreeAction(kod);
    if (known) ui.progressHide();
}

// True means that the code was recognised, not that something changed: a deletion without a
// focused parameter also returns true.
bool ContextMenus::runTreeAction(int32_t kod) {
    EditingActions& editing = browser_.editing();
    if (const QString type = addedType(kod); !type.isEmpty()) {
        editing.Pridaj_Parameter(type);
        return true;
    }
    switch (kod) {
    case 12: case 13: case 14:
        // Codes 12, 13 and 14 become kinds 1, 2 and 3; code 16 below is kind 0 with marker 125.
        editing.Pridaj_Prof_Kostru(kod - 11, 0);
        return true;
    case 16:
        editing.Pridaj_Prof_Kostru(0, 125);
        return true;
    case menucode::kExpandAll: {
        TreeNode* node = browser_.tree().focusedNode();
        Interaction& ui = db_.ui();
        ui.progressShow(QStringLiteral("Dáta"), QStringLiteral("Prebieha rozbaľovanie podriadených položiek"));
        const ProgressClose close(ui);
        if (node) expandBranch(node);
        return true;
    }
    case menucode::kCollapseAll:
        // Collapsing concerns the view only, so a database or language node will do as well.
        if (TreeNode* node = browser_.tree().focusedNode()) collapseBranch(node);
        return true;
    case menucode::kDeleteChildren:
    case menucode::kDeleteNode:
        // Called for its effect as much as its result: Mazanie_Parametrov expects the node's
        // database to be current.
        if (focusedParameter())
            Mazanie_Parametrov(browser_.tree(), store_.params, store_.branches, db_.ui(),
                               kod == menucode::kDeleteNode ? 1 : 0);
        return true;
    case 10021:
    case 10022:
        // 10021 becomes 1 and 10022 becomes 2.
        if (focusedParameter()) branches_.Presun_Vetvy(kod - 10020);
        return true;
    default:
        break;
    }
    if (const int kind = copyKind(kod); kind != 0) {
        if (focusedParameter()) branches_.Kopirovanie_Vetvy(kind);
        return true;
    }
    return false;
}

bool ContextMenus::runListAction(int32_t kod) {
    // Counts from 0 like the edit records, while value() counts data rows from 1: current row 2
    // goes with record 2 and value(3).
    const int index = browser_.P_Zoznam->currentRow();
    switch (kod) {
    case menucode::kFindCard: {
        const EditRecord record = browser_.P_Zoznam_Updates().value(index);
        // Only a record that offered the entry names a card.
        if (record.written && record.refMark >= 1) browser_.Skok_na_polozku(record.refId);
        return true;
    }
    case menucode::kCopyValue:
        // Without a current row the index is negative and the clipboard keeps its content.
        if (index >= 0) QGuiApplication::clipboard()->setText(trimBlanks(browser_.P_Zoznam->value(index + 1)));
        return true;
    case menucode::kByNumber:
        browser_.editing().P_Zoznam_Akcia(true);
        return true;
    default:
        return false;
    }
}

void ContextMenus::expandBranch(TreeNode* node) {
    ParameterTreeView* view = browser_.L_ZOZNAM_V;
    ParameterTreeModel& model = browser_.tree().model();
    if (node->childCount() == 0) return;
    // Expanding reads the node's children; those it has are then expanded in turn.
    const QModelIndex index = model.indexOf(node);
    if (!view->isExpanded(index)) view->expand(index);
    // The index is looked up again because reading the children may have changed the model, which
    // makes an older index unusable. A node that did not open ends the descent here.
    if (!view->isExpanded(model.indexOf(node))) return;
    for (size_t i = 0; i < node->children().size(); ++i) expandBranch(&node->children()[i]);
}

// Works from the bottom up. The view remembers the expanded state of nodes inside a collapsed one,
// so closing only the top would show the lower branches open at the next expansion.
void ContextMenus::collapseBranch(TreeNode* node) {
    ParameterTreeView* view = browser_.L_ZOZNAM_V;
    ParameterTreeModel& model = browser_.tree().model();
    for (TreeNode& child : node->children())
        if (!child.children().empty()) collapseBranch(&child);
    const QModelIndex index = model.indexOf(node);
    if (view->isExpanded(index)) view->collapse(index);
}
