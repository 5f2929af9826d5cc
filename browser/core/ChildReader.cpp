/*
 * Fills one level of the tree at a time from the database, and later the captions of nodes listed
 * without one. readChildren picks the query by the node's level: languages below a database, table
 * roots below a language, parameters below those. From level 1 down the node's own database and
 * language are made current first, since the later reads work on whatever is in force. Captions of
 * large levels stay empty until initCaption or initCaptions runs, and both then go back to the
 * previous database and language. Rows are read through numbered, shared query slots, so reusing a
 * slot replaces its earlier result.
 */
#include "browser/core/ChildReader.h"

#include "browser/core/CaptionText.h"
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "db/ReadTransaction.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"
#include "store/TreeCaptions.h"

#include <map>

using storesql::fieldText;
using storesql::num;

namespace {
constexpr int kMaxDatabases = 255;
constexpr int kMaxChildren = 65535;
constexpr int kLazyCaptionsFrom = 25;  // levels this large resolve captions when shown
// Table number 01 has its root at 1 * 100000000 + 1 = 100000001, the first id above this limit.
constexpr uint32_t kLastNonParameter = 100000000;
}  // namespace

ChildReader::ChildReader(Databases& db, ParameterStore& store, ModuleSettings& settings, QObject* parent)
    : QObject(parent), db_(db), store_(store), settings_(settings) {}

// A failed list query gives false, whereas a database error while the rows are walked keeps the
// nodes made so far and still returns true.
bool ChildReader::readDatabases(AppModeT mode, std::vector<TreeNode>& out) {
    db_.OpenBDS(db_.BdsNazov, mode);
    if (!db_.Query(51, QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD"))) return false;
    try {
        DbQuery& q = db_.ADOQuery51;
        const int idColumn = q.fieldIndex(QStringLiteral("ID_BKD"));
        for (q.first(); !q.eof() && int(out.size()) < kMaxDatabases; q.next()) {
            const int id = Hodn_Int(q.field(idColumn));
            if (id == settings_.BKD) settings_.BKD_DATABAZA = trimBlanks(fieldText(q, QStringLiteral("DATABAZA")));
            out.push_back(TreeNode::make(id, databaseCaption(id), true));
        }
        // Rewinds the result but leaves it open, because the property list looks up database rows
        // in this slot by ID_BKD.
        q.first();
    } catch (const DbError&) {
        // Rows read so far stay: the list itself was read.
    }
    return true;
}

bool ChildReader::makeLanguageCurrent(const TreeNode* node) {
    const TreeNode* language = node ? node->ancestorAt(1) : nullptr;
    if (!language || !language->parent) return false;
    return store_.Kontrola_BKD(uint16_t(language->parent->id), uint16_t(language->id));
}

// The node must not be null. A database node needs no current language, because its languages are
// selected from MUTACIE by the database's own id.
bool ChildReader::readChildren(const TreeNode* node, std::vector<TreeNode>& out) {
    const int level = node->level();
    if (level < 0) return false;
    if (level == 0) return readLanguages(node, out);
    if (!makeLanguageCurrent(node)) return false;
    if (level == 1) return readTableRoots(out);
    return readParameters(node, out);
}

bool ChildReader::readLanguages(const TreeNode* node, std::vector<TreeNode>& out) {
    // The base language has id 0 and is added before the query, so it is in the list even when
    // reading MUTACIE fails.
    out.push_back(TreeNode::make(0, baseLanguageCaption(), true));
    const bool read = db_.Query(52, QStringLiteral("SELECT * FROM MUTACIE WHERE ID_BKD = ") + num(node->id));
    // Emitted before the result is checked: a failed query has disturbed slot 52 as well, so a
    // note about its old contents cannot be kept.
    emit languagesRead();
    if (!read) return false;
    DbQuery& q = db_.ADOQuery52;
    for (q.first(); !q.eof(); q.next())
        out.push_back(TreeNode::make(Hodn_Int(q.field(QStringLiteral("ID_MUTACIA"))),
                                     trimBlanks(fieldText(q, QStringLiteral("JAZYK_NAZOV"))), true));
    q.first();
    return true;
}

// Slot 11 serves twice, first for the table names and then for the root rows. All names must
// therefore be turned into selects before the second query replaces the first result.
bool ChildReader::readTableRoots(std::vector<TreeNode>& out) {
    if (!db_.Query(11, db_.ADOConnection1.dialect().listParamTables())) return false;
    DbQuery& objects = db_.ADOQuery11;
    QStringList selects;
    for (objects.first(); !objects.eof(); objects.next()) {
        const QString name = trimBlanks(fieldText(objects, QStringLiteral("NAME")));
        bool isNumber = false;
        // The table number is the two characters from position 6: "PARAM_01" gives 1, while
        // "PARAM_1" is refused for its length. One unsuitable name fails the whole level.
        const int t = name.mid(6, 2).toInt(&isNumber);
        // The name is spliced into the statement: only plain table names are taken.
        if (!isNumber || name.mid(6, 2).size() != 2 || !tables::isPlainTableName(name)) return false;
        // Computed in 64 bits because table numbers from 22 up exceed a signed 32-bit integer: 22
        // gives 2200000001.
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
        // Only tells whether the root has children. It runs on slot 12 so that the walk over the
        // roots in slot 11 is not replaced.
        if (!db_.Query(12, QStringLiteral("select * from ") + table + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") +
                               num(id) + QLatin1Char(')')))
            return false;
        out.push_back(TreeNode::make(id, caption, !db_.ADOQuery12.isEmpty()));
    }
    return true;
}

bool ChildReader::readParameters(const TreeNode* node, std::vector<TreeNode>& out) {
    const int32_t p = node->id;
    const QString t = Tabulka_Parametra(p);
    if (t.isEmpty()) return false;
    // The inner count gives each child its number of children, so expandability needs no further
    // query per row. Both selects use the parent's table.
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
            // Made in place (as TreeNode::make makes it): no node moved and destroyed per row.
            TreeNode& n = out.emplace_back(int32_t(id), QString());
            n.expandable = n.placeholderPending = pocet > 0;
            // Turns false when the level holds 65535 nodes.
            return out.size() < size_t(kMaxChildren);
        });
    } catch (const DbError&) {
        return false;
    }
    // With 24 children the captions are read here; with 25 or more they stay empty, which is what
    // initCaption and initCaptions look for.
    const bool captionsNow = out.size() < size_t(kLazyCaptionsFrom);
    if (captionsNow && !out.empty()) {
        std::vector<int32_t> ids;
        for (const TreeNode& child : out) ids.push_back(child.id);
        // This part is outside the try block, so an error while reading captions reaches the
        // caller as an exception and not as false.
        ReadTransaction read(db_.ADOConnection1);
        const std::vector<QString> captions = treeCaptions(db_, store_, p, ids);
        for (size_t i = 0; i < out.size(); ++i) out[i].caption = captions[i];
    }
    return true;
}

QString ChildReader::caption(const TreeNode* node) {
    return store_.Nazov_Parametra(3, node->id, node->parent ? node->parent->id : 0);
}

// A bkd of 0 means there is no earlier database to return to. When the pair in force already
// matches, the store is not called.
void ChildReader::restoreCurrent(uint16_t bkd, uint16_t mutacia) {
    if (bkd != 0 && (db_.AktBKD.id != bkd || store_.AktMutacia != mutacia)) store_.Kontrola_BKD(bkd, mutacia);
}

void ChildReader::initCaption(TreeNode* node) {
    // A caption once filled is not read again. If the language cannot be made current the caption
    // stays empty, and a later call tries again.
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
    if (makeLanguageCurrent(node)) node->caption = caption(node);
    restoreCurrent(bkd, mutacia);
}

void ChildReader::initCaptions(const std::vector<TreeNode*>& nodes) {
    // Children of one parent lie in one database and language and share their owner.
    std::map<TreeNode*, std::vector<TreeNode*>> byParent;
    // Only nodes that lack a caption are grouped, so a repaint of filled nodes returns below
    // without touching the database.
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
        // The first child stands for its group. A group whose language cannot be made current
        // keeps empty captions while the others are still read.
        if (!makeLanguageCurrent(children.front())) continue;
        std::vector<int32_t> ids;
        for (const TreeNode* c : children) ids.push_back(c->id);
        ReadTransaction read(db_.ADOConnection1);
        const std::vector<QString> captions = treeCaptions(db_, store_, parent->id, ids);
        for (size_t i = 0; i < children.size(); ++i) children[i]->caption = captions[i];
    }
    restoreCurrent(bkd, mutacia);
}
