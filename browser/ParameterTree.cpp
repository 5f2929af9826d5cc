/*
 * Drives a lazily filled tree: opening a node reads its children through reader_, the model swaps
 * them in, and a change of selection goes out as Napln_P_Zoznam. Refresh, search and jump move the
 * focus themselves and then send that signal once. They share the flag L_Zoznam_Pripraveny with
 * the view's handlers: while it is down, expansions and selection changes caused by the code
 * itself start no reading and no property fill. The flag starts down and Inicializuj_L_Zoznam
 * raises it once the databases are in the model.
 */
#include "browser/ParameterTree.h"

#include "browser/ParameterTreeView.h"
#include "browser/core/CaptionText.h"
#include "db/Databases.h"
#include "base/Interaction.h"
#include "store/ParameterStore.h"

#include <unordered_set>

namespace {
constexpr uint32_t kLastNonParameter = 100000000;
constexpr int kMaxChain = 100000;  // a jump chain longer than this is a cycle in the data

// Turns the flag off for a scope and back to what it was.
class FlagOff {
public:
    explicit FlagOff(bool& flag) : flag_(flag), saved_(flag) { flag_ = false; }
    // Putting back the saved value, not simply true, lets scopes nest: FINDBUTONClick has the flag
    // down already when it calls focusNode, and it must still be down afterwards.
    ~FlagOff() { flag_ = saved_; }

private:
    bool& flag_;
    bool saved_;
};
}  // namespace

ParameterTree::ParameterTree(Databases& db, ParameterStore& store, ModuleSettings& settings,
                             std::function<AppModeT()> mode, ParameterTreeView* view, QObject* parent)
    : QObject(parent), ui_(db.ui()), store_(store), mode_(std::move(mode)), reader_(db, store, settings), view_(view) {
    connect(&reader_, &ChildReader::languagesRead, this, &ParameterTree::languagesRead);
    // Both hooks are in place before the view gets the model, since its first paint may already
    // need captions.
    model_.initNode = [this](TreeNode* n) { L_ZOZNAM_VInitNode(n); };
    model_.initShown = [this](const std::vector<TreeNode*>& nodes) { L_ZOZNAM_VInitNodes(nodes); };
    // Without a view focusedNode() is null, so refresh, text search and jump return at once;
    // filling nodes still works.
    if (!view_) return;
    view_->setModel(&model_);
    connect(view_, &QTreeView::expanded, this, &ParameterTree::L_ZOZNAM_VExpanding);
    // setModel() gives the view a new selection model, so this connection can only be made after
    // it.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { L_ZOZNAM_VChange(current); });
    connect(view_, &ParameterTreeView::mouseUp, this, &ParameterTree::L_ZOZNAM_VMouseUp);
    // The keyboard's menu request stands for the right button, mode 0 included.
    connect(view_, &ParameterTreeView::menuKey, this,
            [this](const QPoint& at) { L_ZOZNAM_VMouseUp(Qt::RightButton, at); });
}

ParameterTree::~ParameterTree() {
    // model_ is destroyed with this object, so the view is detached while the model is still
    // whole.
    if (view_) view_->setModel(nullptr);
}

TreeNode* ParameterTree::focusedNode() const { return view_ ? model_.node(view_->currentIndex()) : nullptr; }

void ParameterTree::Inicializuj_L_Zoznam() {
    const AppModeT mode = mode_();
    if (appmode::startsWithoutSystemDatabase(mode)) return;
    std::vector<TreeNode> roots;
    // A failed read returns before the model is touched: the old roots and the flag stay as they
    // were.
    if (!reader_.readDatabases(mode, roots)) return;
    model_.removeChildren(model_.root());
    model_.setChildren(model_.root(), std::move(roots));
    L_Zoznam_Pripraveny = true;
}

// Replaces the node's children and tells whether the read succeeded. The old children are
// destroyed either way, so pointers to them are dead after the call, while the node itself stays
// where it is. The flag ends up raised, whatever it was before.
bool ParameterTree::Napln_L_Zoznam(TreeNode* node) {
    if (!node) return false;
    L_Zoznam_Pripraveny = false;
    // Read anew into the block of the children read last time.
    std::vector<TreeNode> children = model_.takeChildren(node);
    bool ok = false;
    // A std::exception counts as a failed read. If it escaped, the flag would stay down and the
    // view's handlers would go on ignoring the user.
    try {
        ok = reader_.readChildren(node, children);
        if (ok) model_.setChildren(node, std::move(children));
    } catch (const std::exception&) {
        ok = false;
    }
    L_Zoznam_Pripraveny = true;
    return ok;
}

void ParameterTree::Obnov_L_Zoznam(int kind) {
    TreeNode* node = focusedNode();
    if (!node) return;
    if (kind == 1) {
        Napln_L_Zoznam(node);
        const QModelIndex index = model_.indexOf(node);
        // Napln_L_Zoznam has just raised the flag. Left up, expand() would reach
        // L_ZOZNAM_VExpanding and read the same level a second time.
        FlagOff off(L_Zoznam_Pripraveny);
        view_->collapse(index);
        view_->expand(index);
    } else if (kind == 2) {
        // Read in the node's own language: expanding a node of another one since the node was
        // selected made that one current.
        if (node->level() < 2 || reader_.makeLanguageCurrent(node)) model_.setCaption(node, reader_.caption(node));
        emit Napln_P_Zoznam(node);
    }
}

void ParameterTree::focusNode(TreeNode* node) {
    if (!view_ || !node) return;
    // Showing the node may open its ancestors. With the flag down they keep their children; a read
    // here would replace the block the node itself lies in.
    FlagOff off(L_Zoznam_Pripraveny);
    const QModelIndex index = model_.indexOf(node);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

TreeNode* ParameterTree::TreeViewSearch(QTreeView* tree, int kind, const QString& text, int32_t id) {
    TreeNode* focused = tree ? model_.node(tree->currentIndex()) : nullptr;
    if (!tree || (kind == 1 && text.isEmpty()) || (kind == 2 && id == 0)) return focused;
    // Starting behind the focused node makes a repeated search move on to the next match. It ends
    // at the last node without wrapping round, and sees only levels already read.
    TreeNode* n = focused ? model_.next(focused) : model_.firstRoot();
    for (; n; n = model_.next(n)) {
        // A node never painted may have no caption yet, so it is resolved before the comparison.
        model_.initialise(n);
        if (kind == 1 && upperAsciiOnly(n->caption).contains(text)) return n;
        if (kind == 2 && n->id == id) return n;
    }
    // Only the text search reports its end; a failed search by identifier just returns null to the
    // jump.
    if (kind == 1) ui_.message(QStringLiteral("Koniec hľadania"));
    return nullptr;
}

void ParameterTree::FINDBUTONClick(const QString& findText) {
    if (!focusedNode()) return;
    L_Zoznam_Pripraveny = false;
    // An empty text returns the focused node itself, so the focus stays put.
    TreeNode* found = TreeViewSearch(view_, 1, upperAsciiOnly(findText), 0);
    if (found) focusNode(found);
    L_Zoznam_Pripraveny = true;
    emit Napln_P_Zoznam(focusedNode());
}

void ParameterTree::Skok_na_polozku(int32_t p) {
    if (!focusedNode()) return;
    ui_.progressShow(QStringLiteral("Hľadanie"), QStringLiteral("Vyhľadávam položku"));
    // p, its owner, the owner's owner ... up to the table root.
    std::vector<int32_t> chain{p};
    std::unordered_set<int32_t> seen{p};
    bool complete = false;
    // Climbs through the store, not the tree, as the levels above p may not be read yet. With p =
    // 100000007, its owner 100000003 and that one's owner 12, the chain is 100000007, 100000003;
    // 12 ends it and is not added.
    for (int32_t id = p; int(chain.size()) < kMaxChain;) {
        const TPole_string owner = store_.Adresa_Maj_Parametra(id);
        if (!owner.ok() || owner.size() < 1) break;
        bool isNumber = false;
        const int32_t o = owner.value(0).toInt(&isNumber);
        if (!isNumber) break;
        // Compared as unsigned, a negative identifier counts as a parameter: -1 becomes
        // 4294967295.
        if (uint32_t(o) <= kLastNonParameter) {
            complete = true;
            break;
        }
        // An identifier met twice means a cycle; complete stays false and no jump is made.
        if (!seen.insert(o).second) break;
        chain.push_back(o);
        id = o;
    }
    // An owner that cannot be read gives the jump up: the chain would not start at a table root.
    if (complete && model_.firstRoot()) {
        // The search only looks forward, so it has to begin at the top.
        focusNode(model_.firstRoot());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            TreeNode* found = TreeViewSearch(view_, 2, QString(), *it);
            if (!found) break;
            focusNode(found);
            // focusNode has put the flag back, so opening a closed owner reads its children, among
            // which the next round searches. p itself is not opened.
            if (*it != p) view_->expand(model_.indexOf(found));
        }
    }
    ui_.progressHide();
    emit Napln_P_Zoznam(focusedNode());
}

void ParameterTree::L_ZOZNAM_VExpanding(const QModelIndex& index) {
    if (!L_Zoznam_Pripraveny) return;
    TreeNode* node = model_.node(index);
    if (!node) return;
    if (!Napln_L_Zoznam(node)) {
        // The node is closed again so that a later expansion can try the read once more.
        FlagOff off(L_Zoznam_Pripraveny);
        view_->collapse(model_.indexOf(node));
    }
}

void ParameterTree::L_ZOZNAM_VChange(const QModelIndex& current) {
    if (!L_Zoznam_Pripraveny) return;
    emit Napln_P_Zoznam(model_.node(current));
}

void ParameterTree::L_ZOZNAM_VInitNode(TreeNode* node) { reader_.initCaption(node); }

void ParameterTree::L_ZOZNAM_VInitNodes(const std::vector<TreeNode*>& nodes) { reader_.initCaptions(nodes); }

QString ParameterTree::L_ZOZNAM_VGetText(TreeNode* node) {
    model_.initialise(node);
    return node->caption;
}

void ParameterTree::L_ZOZNAM_VMouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button != Qt::RightButton || appmode::isBrowseOnly(mode_())) return;
    if (focusedNode()) emit Otvor_ponuku_L_Zoznam(globalPos);
}
