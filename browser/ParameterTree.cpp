#include "browser/ParameterTree.h"

#include "browser/ParameterTreeView.h"
#include "db/Databases.h"
#include "db/DbError.h"
#include "base/Interaction.h"
#include "db/Konverzie.h"
#include "db/ReadTransaction.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"
#include "store/TreeCaptions.h"

#include <map>

#include <unordered_set>

using storesql::fieldText;
using storesql::num;

namespace {
constexpr int kMaxDatabases = 255;
constexpr int kMaxChildren = 65535;
constexpr int kLazyCaptionsFrom = 25;     // levels this large resolve captions when shown
constexpr uint32_t kLastNonParameter = 100000000;
constexpr int kMaxChain = 100000;         // a jump chain longer than this is a cycle in the data

// Turns the flag off for a scope and back to what it was.
class FlagOff {
public:
    explicit FlagOff(bool& flag) : flag_(flag), saved_(flag) { flag_ = false; }
    ~FlagOff() { flag_ = saved_; }

private:
    bool& flag_;
    bool saved_;
};
}  // namespace

ParameterTree::ParameterTree(Databases& db, ParameterStore& store, ModuleSettings& settings, const AppModeT& mode,
                             ParameterTreeView* view, QObject* parent)
    : QObject(parent), db_(db), store_(store), settings_(settings), mode_(mode), view_(view) {
    model_.initNode = [this](TreeNode* n) { L_ZOZNAM_VInitNode(n); };
    model_.initShown = [this](const std::vector<TreeNode*>& nodes) { L_ZOZNAM_VInitNodes(nodes); };
    if (!view_) return;
    view_->setModel(&model_);
    connect(view_, &QTreeView::expanded, this, &ParameterTree::L_ZOZNAM_VExpanding);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { L_ZOZNAM_VChange(current); });
    connect(view_, &ParameterTreeView::mouseUp, this, &ParameterTree::L_ZOZNAM_VMouseUp);
    // The keyboard's menu request stands for the right button, mode 0 included.
    connect(view_, &ParameterTreeView::menuKey, this,
            [this](const QPoint& at) { L_ZOZNAM_VMouseUp(Qt::RightButton, at); });
}

ParameterTree::~ParameterTree() {
    if (view_) view_->setModel(nullptr);
}

QString ParameterTree::databaseCaption(int id) {
    return QStringLiteral("BKD č.: ") + QString::number(id) + QString(16, QLatin1Char(' '));
}

QString ParameterTree::baseLanguageCaption() { return QStringLiteral("Základný jazyk") + QString(14, QLatin1Char(' ')); }

QString ParameterTree::upperAsciiOnly(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

TreeNode* ParameterTree::focusedNode() const { return view_ ? model_.node(view_->currentIndex()) : nullptr; }

void ParameterTree::Inicializuj_L_Zoznam() {
    if (mode_ == 10 || mode_ == 20) return;
    db_.OpenBDS(db_.BdsNazov, mode_);
    if (!db_.Query(51, QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD"))) return;
    model_.removeChildren(model_.root());
    std::vector<TreeNode> roots;
    try {
        DbQuery& q = db_.ADOQuery51;
        const int idColumn = q.fieldIndex(QStringLiteral("ID_BKD"));
        for (q.first(); !q.eof() && int(roots.size()) < kMaxDatabases; q.next()) {
            const int id = Hodn_Int(q.field(idColumn));
            if (id == settings_.BKD) settings_.BKD_DATABAZA = trimBlanks(fieldText(q, QStringLiteral("DATABAZA")));
            roots.push_back(ParameterTreeModel::makeNode(id, databaseCaption(id), true));
        }
        q.first();
    } catch (const DbError&) {
        // Rows read so far stay: the list itself was read.
    }
    model_.setChildren(model_.root(), std::move(roots));
    L_Zoznam_Pripraveny = true;
}

bool ParameterTree::Napln_L_Zoznam(TreeNode* node) {
    if (!node) return false;
    L_Zoznam_Pripraveny = false;
    model_.removeChildren(node);
    bool ok = false;
    try {
        std::vector<TreeNode> children;
        ok = loadChildren(node, children);
        if (ok) model_.setChildren(node, std::move(children));
    } catch (const std::exception&) {
        ok = false;
    }
    L_Zoznam_Pripraveny = true;
    return ok;
}

bool ParameterTree::makeLanguageCurrent(const TreeNode* node) {
    const TreeNode* language = node->ancestorAt(1);
    if (!language || !language->parent) return false;
    return store_.Kontrola_BKD(uint16_t(language->parent->id), uint16_t(language->id));
}

bool ParameterTree::loadChildren(TreeNode* node, std::vector<TreeNode>& out) {
    const int level = node->level();
    if (level < 0) return false;
    if (level == 0) return loadLanguages(node, out);
    if (!makeLanguageCurrent(node)) return false;
    if (level == 1) return loadTableRoots(out);
    return loadParameters(node, out);
}

bool ParameterTree::loadLanguages(TreeNode* node, std::vector<TreeNode>& out) {
    out.push_back(ParameterTreeModel::makeNode(0, baseLanguageCaption(), true));
    const bool read = db_.Query(52, QStringLiteral("SELECT * FROM MUTACIE WHERE ID_BKD = ") + num(node->id));
    if (Zabudni_Zoznam_Jazykov) Zabudni_Zoznam_Jazykov();
    if (!read) return false;
    DbQuery& q = db_.ADOQuery52;
    for (q.first(); !q.eof(); q.next())
        out.push_back(ParameterTreeModel::makeNode(Hodn_Int(q.field(QStringLiteral("ID_MUTACIA"))),
                                                   trimBlanks(fieldText(q, QStringLiteral("JAZYK_NAZOV"))), true));
    q.first();
    return true;
}

bool ParameterTree::loadTableRoots(std::vector<TreeNode>& out) {
    if (!db_.Query(11, db_.ADOConnection1.dialect().listParamTables())) return false;
    DbQuery& objects = db_.ADOQuery11;
    QStringList selects;
    for (objects.first(); !objects.eof(); objects.next()) {
        const QString name = trimBlanks(fieldText(objects, QStringLiteral("NAME")));
        bool isNumber = false;
        const int t = name.mid(6, 2).toInt(&isNumber);
        // The name is spliced into the statement: only plain table names are taken.
        if (!isNumber || name.mid(6, 2).size() != 2 || !tables::isPlainTableName(name)) return false;
        selects << QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" WHERE ID_PARAM = ") +
                       num(int64_t(t) * 100000000 + 1);
    }
    if (selects.isEmpty()) return true;
    if (!db_.Query(11, selects.join(QStringLiteral(" UNION ")))) return false;
    DbQuery& roots = db_.ADOQuery11;
    const int idColumn = roots.fieldIndex(QStringLiteral("ID_PARAM"));
    if (idColumn < 0) return false;
    for (roots.first(); !roots.eof(); roots.next()) {
        const int32_t id = Hodn_Int(roots.field(idColumn));
        const QString table = Tabulka_Parametra(id);
        if (table.isEmpty()) return false;
        const QString caption = store_.Nazov_Parametra(1, id, 0);
        if (!db_.Query(12, QStringLiteral("select * from ") + table + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") +
                               num(id) + QLatin1Char(')')))
            return false;
        out.push_back(ParameterTreeModel::makeNode(id, caption, !db_.ADOQuery12.isEmpty()));
    }
    return true;
}

bool ParameterTree::loadParameters(TreeNode* node, std::vector<TreeNode>& out) {
    const int32_t p = node->id;
    const QString t = Tabulka_Parametra(p);
    if (t.isEmpty()) return false;
    const QString sql = QStringLiteral("select a.ID_PARAM, (select count(*) as poc from ") + t +
                        QStringLiteral(" b WHERE b.ID_MAJ_PARAM = a.ID_PARAM) as POCET from ") + t +
                        QStringLiteral(" a WHERE (a.ID_MAJ_PARAM = ") + num(p) + QStringLiteral(") order by a.ID_PARAM");
    // Read straight into the nodes: the slot keeps no result (nothing reads this one from it).
    DbQuery& q = db_.ADOQuery11;
    q.close();
    q.setParams({});
    q.setSql(sql);
    try {
        q.forEachIntPair([&out](qint64 id, qint64 pocet) {
            out.push_back(ParameterTreeModel::makeNode(int32_t(id), QString(), pocet > 0));
            return out.size() < size_t(kMaxChildren);
        });
    } catch (const DbError&) {
        return false;
    }
    const bool captionsNow = out.size() < size_t(kLazyCaptionsFrom);
    if (captionsNow && !out.empty()) {
        std::vector<int32_t> ids;
        for (const TreeNode& child : out) ids.push_back(child.id);
        ReadTransaction read(db_.ADOConnection1);
        const std::vector<QString> captions = treeCaptions(db_, store_, p, ids);
        for (size_t i = 0; i < out.size(); ++i) out[i].caption = captions[i];
    }
    return true;
}

void ParameterTree::Obnov_L_Zoznam(int kind) {
    TreeNode* node = focusedNode();
    if (!node) return;
    if (kind == 1) {
        Napln_L_Zoznam(node);
        const QModelIndex index = model_.indexOf(node);
        FlagOff off(L_Zoznam_Pripraveny);
        view_->collapse(index);
        view_->expand(index);
    } else if (kind == 2) {
        // Read in the node's own language: expanding a node of another one since the node was
        // selected made that one current.
        const int32_t owner = node->parent ? node->parent->id : 0;
        if (node->level() < 2 || makeLanguageCurrent(node))
            model_.setCaption(node, store_.Nazov_Parametra(3, node->id, owner));
        if (Napln_P_Zoznam) Napln_P_Zoznam(node);
    }
}

void ParameterTree::focusNode(TreeNode* node) {
    if (!view_ || !node) return;
    FlagOff off(L_Zoznam_Pripraveny);
    const QModelIndex index = model_.indexOf(node);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

TreeNode* ParameterTree::TreeViewSearch(QTreeView* tree, int kind, const QString& text, int32_t id) {
    TreeNode* focused = tree ? model_.node(tree->currentIndex()) : nullptr;
    if (!tree || (kind == 1 && text.isEmpty()) || (kind == 2 && id == 0)) return focused;
    TreeNode* n = focused ? model_.next(focused) : model_.firstRoot();
    for (; n; n = model_.next(n)) {
        model_.initialise(n);
        if (kind == 1 && upperAsciiOnly(n->caption).contains(text)) return n;
        if (kind == 2 && n->id == id) return n;
    }
    if (kind == 1) db_.ui().message(QStringLiteral("Koniec hľadania"));
    return nullptr;
}

void ParameterTree::FINDBUTONClick(const QString& findText) {
    if (!focusedNode()) return;
    L_Zoznam_Pripraveny = false;
    TreeNode* found = TreeViewSearch(view_, 1, upperAsciiOnly(findText), 0);
    if (found) focusNode(found);
    L_Zoznam_Pripraveny = true;
    if (Napln_P_Zoznam) Napln_P_Zoznam(focusedNode());
}

void ParameterTree::Skok_na_polozku(int32_t p) {
    if (!focusedNode()) return;
    Interaction& ui = db_.ui();
    ui.progressShow(QStringLiteral("Hľadanie"), QStringLiteral("Vyhľadávam položku"));
    // p, its owner, the owner's owner ... up to the table root.
    std::vector<int32_t> chain{p};
    std::unordered_set<int32_t> seen{p};
    bool complete = false;
    for (int32_t id = p; int(chain.size()) < kMaxChain;) {
        const TPole_string owner = store_.Adresa_Maj_Parametra(id);
        if (owner.value(0) != QLatin1String("OK") || owner.size() < 2) break;
        bool isNumber = false;
        const int32_t o = owner[1].toInt(&isNumber);
        if (!isNumber) break;
        if (uint32_t(o) <= kLastNonParameter) {
            complete = true;
            break;
        }
        if (!seen.insert(o).second) break;
        chain.push_back(o);
        id = o;
    }
    // An owner that cannot be read gives the jump up: the chain would not start at a table root.
    if (complete && model_.firstRoot()) {
        focusNode(model_.firstRoot());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            TreeNode* found = TreeViewSearch(view_, 2, QString(), *it);
            if (!found) break;
            focusNode(found);
            if (*it != p) view_->expand(model_.indexOf(found));
        }
    }
    ui.progressHide();
    if (Napln_P_Zoznam) Napln_P_Zoznam(focusedNode());
}

void ParameterTree::L_ZOZNAM_VExpanding(const QModelIndex& index) {
    if (!L_Zoznam_Pripraveny) return;
    TreeNode* node = model_.node(index);
    if (!node) return;
    if (!Napln_L_Zoznam(node)) {
        FlagOff off(L_Zoznam_Pripraveny);
        view_->collapse(model_.indexOf(node));
    }
}

void ParameterTree::L_ZOZNAM_VChange(const QModelIndex& current) {
    if (!L_Zoznam_Pripraveny) return;
    if (Napln_P_Zoznam) Napln_P_Zoznam(model_.node(current));
}

void ParameterTree::L_ZOZNAM_VInitNode(TreeNode* node) {
    if (!node->caption.isEmpty()) return;
    if (uint32_t(node->id) <= kLastNonParameter) {
        node->caption = QStringLiteral("---");
        return;
    }
    // The caption is read in the node's own database and language. Showing a node changes
    // nothing else: the database and language in force before (those of the node the property
    // list shows, which editing and deletion work on) are made current again.
    const uint16_t bkd = db_.AktBKD.id;
    const uint16_t mutacia = store_.AktMutacia;
    if (makeLanguageCurrent(node))
        node->caption = store_.Nazov_Parametra(3, node->id, node->parent ? node->parent->id : 0);
    if (bkd != 0 && (db_.AktBKD.id != bkd || store_.AktMutacia != mutacia)) store_.Kontrola_BKD(bkd, mutacia);
}

void ParameterTree::L_ZOZNAM_VInitNodes(const std::vector<TreeNode*>& nodes) {
    // Children of one parent lie in one database and language and share their owner.
    std::map<TreeNode*, std::vector<TreeNode*>> byParent;
    for (TreeNode* n : nodes) {
        if (!n->caption.isEmpty()) continue;
        if (uint32_t(n->id) <= kLastNonParameter)
            n->caption = QStringLiteral("---");
        else if (n->parent)
            byParent[n->parent].push_back(n);
    }
    if (byParent.empty()) return;
    // As for one node: read in the nodes' own language, then the one in force before again.
    const uint16_t bkd = db_.AktBKD.id;
    const uint16_t mutacia = store_.AktMutacia;
    for (const auto& [parent, children] : byParent) {
        if (!makeLanguageCurrent(children.front())) continue;
        std::vector<int32_t> ids;
        for (const TreeNode* c : children) ids.push_back(c->id);
        ReadTransaction read(db_.ADOConnection1);
        const std::vector<QString> captions = treeCaptions(db_, store_, parent->id, ids);
        for (size_t i = 0; i < children.size(); ++i) children[i]->caption = captions[i];
    }
    if (bkd != 0 && (db_.AktBKD.id != bkd || store_.AktMutacia != mutacia)) store_.Kontrola_BKD(bkd, mutacia);
}

QString ParameterTree::L_ZOZNAM_VGetText(TreeNode* node) {
    model_.initialise(node);
    return node->caption;
}

void ParameterTree::L_ZOZNAM_VMouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button != Qt::RightButton || mode_ == 0) return;
    if (Otvor_ponuku_L_Zoznam && focusedNode()) Otvor_ponuku_L_Zoznam(globalPos);
}
