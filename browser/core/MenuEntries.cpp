/*
 * Builds the two context menus as lists of action code and caption. The tree menu takes two
 * stages: readTreeMenuFacts gathers what the database and the tree say about a node, then
 * Polozky_L_Zoznam decides from those facts and the anchor objects without running a query. A
 * failed read travels in the facts as a state or an empty optional, which lets the second stage
 * withhold the whole menu. The property-list menu looks at a single edit record. The statements
 * share query slot 13, so each result is copied out before the next one runs.
 */
#include "browser/core/MenuEntries.h"

#include "browser/core/TreeNode.h"
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

#include <initializer_list>

using storesql::num;

namespace {
constexpr int64_t kLastNonParameter = 100000000;
const QString kSeparator = QStringLiteral("-");

// The node is the parameter anchored as one of the objects.
bool isObject(const ObjektyBKDT& objekty, int32_t id, std::initializer_list<int> numbers) {
    // Zero is refused before the lookup, so an entry of objekty that holds 0 cannot match a node
    // or owner of 0.
    if (id == 0) return false;
    for (int n : numbers)
        if (objekty[n] == id) return true;
    return false;
}

bool hasChildOfType(const TreeMenuFacts& f, int32_t type) { return f.childTypes && f.childTypes->contains(type); }

// Step 1: the children that may be added. False when a needed row is missing.
bool addEntries(TPole_Poloziek_LM& m, const TreeMenuFacts& f, const ObjektyBKDT& obj) {
    const int32_t n = f.id;
    // Anchor nodes are recognised by their own identifier, so this chain adds their entry without
    // looking at the row or at the children that already exist.
    if (isObject(obj, n, {26, 27})) {
        Add_Polozka(m, QStringLiteral("Pridaj nový systém"), 2);
    } else if (isObject(obj, n, {23, 24})) {
        Add_Polozka(m, QStringLiteral("Pridaj novú korekciu"), 3);
    } else if (isObject(obj, n, {30})) {
        Add_Polozka(m, QStringLiteral("Pridaj novú skupunu skiel"), 4);
    } else if (isObject(obj, n, {31})) {
        Add_Polozka(m, QStringLiteral("Pridaj novú skupunu výplní"), 4);
    } else if (isObject(obj, n, {77, 78})) {
        Add_Polozka(m, QStringLiteral("Pridaj novú réžiu"), 5);
    } else if (isObject(obj, n, {29})) {
        Add_Polozka(m, QStringLiteral("Pridaj novú skupunu krídel"), 4);
    } else {
        // Any other node is judged by its owner and type. A row that is Failed or Missing, or
        // unknown child types, ends in false, and the caller then gives no menu at all.
        if (f.row.read != MenuParamRow::Found || !f.childTypes) return false;
        const int32_t t = f.row.type;
        const int32_t o = f.row.owner;
        // Offers an entry only while the node has no child of that type. With owner objekty[46]
        // and child types {144}, the branch below adds codes 1 and 15 but leaves out 19.
        const auto without = [&](int32_t type, const QString& text, int32_t kod) {
            if (!hasChildOfType(f, type)) Add_Polozka(m, text, kod);
        };
        const QString kategorizacia = QStringLiteral("Pridaj Kategorizáciu");
        // The owner is tested before the tree parent. A node directly under one of these anchors
        // therefore never reaches the switch, whatever its type, and its parent row is not
        // consulted.
        if (isObject(obj, o, {46, 47, 49, 50, 51, 52})) {
            if (isObject(obj, o, {46, 47})) without(135, kategorizacia, 1);
            without(144, QStringLiteral("Pridaj korekciu šírky a výšky"), 19);
            without(119, QStringLiteral("Pridaj Zoznam voliteľných doplnkov"), 15);
        } else if (isObject(obj, o, {77})) {
            without(115, QStringLiteral("Pridaj položku s popisom réžie"), 6);
            without(126, QStringLiteral("Pridaj položku s odkazom na réžiu oblúkov"), 7);
        } else if (isObject(obj, o, {78})) {
            without(30, QStringLiteral("Pridaj príplatok v bodoch"), 8);
            without(89, QStringLiteral("Pridaj zoznam rastrov"), 9);
            without(127, QStringLiteral("Pridaj príplatok v násobku základnej ceny"), 10);
        } else if (f.parentId != 0) {
            // Only this branch depends on the parent's row, so an unreadable parent withholds the
            // menu here and nowhere else. A parentId of 0 skips the branch and still counts as
            // success, with nothing to add.
            if (f.parentRow.read != MenuParamRow::Found) return false;
            const int32_t tp = f.parentRow.type;
            const int32_t op = f.parentRow.owner;
            const QString artikel = QStringLiteral("Pridaj artikel");
            switch (t) {
            case 64:
                if (tp == 77) without(135, kategorizacia, 1);
                break;
            case 16:
                if (isObject(obj, op, {48}) || tp == 77) {
                    without(135, kategorizacia, 1);
                } else if (isObject(obj, op, {33})) {
                    without(68, QStringLiteral("Pridaj vlastné skrátenie"), 18);
                    without(148, QStringLiteral("Pridaj dolnú výšku 2"), 20);
                }
                break;
            case 89:
                if (isObject(obj, op, {78})) Add_Polozka(m, QStringLiteral("Pridaj položku rastra réžie"), 11);
                break;
            case 77:
                // The caption is the same in all three cases; the owner of the parent selects the
                // action code 12, 13 or 14. An owner outside these groups gets no entry.
                if (isObject(obj, op, {34, 35, 36, 37, 40, 41, 43, 45, 46, 47}))
                    Add_Polozka(m, artikel, 12);
                else if (isObject(obj, op, {38, 42}))
                    Add_Polozka(m, artikel, 13);
                else if (isObject(obj, op, {39}))
                    Add_Polozka(m, artikel, 14);
                break;
            case 119:
                Add_Polozka(m, QStringLiteral("Pridaj kusový voliteľný doplnok"), 16);
                break;
            case 84:
                without(134, QStringLiteral("Pridaj odkaz na tabuľku šlisov"), 17);
                break;
            default:
                break;
            }
        }
    }
    return true;
}
}  // namespace

void Add_Polozka(TPole_Poloziek_LM& polozky, const QString& text, int32_t kod) { polozky.append({kod, text}); }

std::optional<TPole_Poloziek_LM> Polozky_L_Zoznam(const TreeMenuFacts& f, const ObjektyBKDT& objekty) {
    TPole_Poloziek_LM m;
    if (!addEntries(m, f, objekty)) return std::nullopt;
    // The children's types are read by every menu (the list-copy entry below needs them).
    if (!f.childTypes) return std::nullopt;

    Add_Polozka(m, kSeparator, 0);
    Add_Polozka(m, QStringLiteral("Naplň parameter kópiou obsahu iného parametra"), 10002);
    Add_Polozka(m, QStringLiteral("Naplň parameter kópiou iného parametra vrátane jeho obsahu"), 10003);
    Add_Polozka(m, QStringLiteral("Naplň parameter kópiou iného parametra bez jeho obsahu"), 10004);
    Add_Polozka(m, QStringLiteral("Vytvor kópiu tohto parametra vrátane jeho obsahu"), 10005);
    Add_Polozka(m, QStringLiteral("Vytvor kópiu tohto parametra bez jeho obsahu"), 10006);
    // The types are distinct, so one element equal to 16 means that all children have type 16,
    // however many there are. Children of types 16 and 30 give two elements and no entry.
    if (f.childTypes->size() == 1 && f.childTypes->front() == 16)
        Add_Polozka(m, QStringLiteral("Naplň parametre v zozname pod parametrom kópiou obsahu iného parametra vrátane parametra"),
                    10010);
    Add_Polozka(m, QStringLiteral("Naplň parametrom presunutím obsahu iného parametera"), 10021);
    Add_Polozka(m, QStringLiteral("Naplň parametrom presunutím obsahu iného parametera vrátane parametra"), 10022);
    Add_Polozka(m, kSeparator, 0);

    // Deleting the node needs positive proof that its type is not a system type. An unread flag
    // hides the entry just as a set one does.
    if (f.row.read == MenuParamRow::Found && f.systemType && !*f.systemType)
        Add_Polozka(m, QStringLiteral("Zmaž položku"), menucode::kDeleteNode);
    if (f.hasTreeChildren) Add_Polozka(m, QStringLiteral("Zmaž podriadené položky"), menucode::kDeleteChildren);

    Add_Polozka(m, kSeparator, 0);
    Add_Polozka(m, QStringLiteral("Rozbaľ podriadené položky"), menucode::kExpandAll);
    Add_Polozka(m, QStringLiteral("Zbaľ podriadené položky"), menucode::kCollapseAll);
    return m;
}

TPole_Poloziek_LM Polozky_P_Zoznam(const EditRecords& records, int index) {
    TPole_Poloziek_LM m;
    Add_Polozka(m, QStringLiteral("Ulož do schránky Windows"), menucode::kCopyValue);
    // The list can be shorter than the displayed rows, so an index past its end is normal and
    // leaves only the copy entry.
    if (index < 0 || index >= records.size()) return m;
    const EditRecord& r = records[index];
    if (r.namesCard()) Add_Polozka(m, QStringLiteral("Nájdi skladovú kartu"), menucode::kFindCard);
    if (r.editable() && r.chooser > 0)
        Add_Polozka(m, QStringLiteral("Zadaj hodnotu číslom parametra"), menucode::kByNumber);
    return m;
}

namespace {
// The result starts as Failed and stays so on each early return; only a statement that ran and
// found nothing is Missing. Type and owner are meaningful only with Found.
MenuParamRow readRow(Databases& db, int32_t id) {
    MenuParamRow row;
    const QString t = Tabulka_Parametra(id);
    if (t.isEmpty()) return row;
    if (!db.Query(13, QStringLiteral("select * from ") + t + QStringLiteral(" WHERE (ID_PARAM = ") + num(id) + ')'))
        return row;
    DbQuery& q = db.ADOQuery13;
    q.first();
    if (q.eof()) {
        row.read = MenuParamRow::Missing;
        return row;
    }
    row.type = Hodn_Int(q.field(QStringLiteral("ID_TYP_PARAM")));
    row.owner = Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM")));
    row.read = MenuParamRow::Found;
    return row;
}
}  // namespace

std::optional<TreeMenuFacts> readTreeMenuFacts(Databases& db, const ParameterStore& store, const TreeNode& node) {
    // Levels 0 and 1 are databases and languages. The identifier must also lie above the limit, so
    // exactly 100000000 is still refused.
    if (node.level() < 2 || node.id <= kLastNonParameter) return std::nullopt;
    const QString t = Tabulka_Parametra(node.id);
    if (t.isEmpty()) return std::nullopt;
    TreeMenuFacts f;
    f.id = node.id;
    // A table root hangs under a language node, whose identifier is a mutation, not a parameter.
    f.parentId = node.parent && node.parent->level() >= 2 ? node.parent->id : 0;
    f.hasTreeChildren = node.childCount() > 0;
    // The order matters on an exception: facts already assigned remain, later ones keep their
    // defaults. If the node's row was read and the next statement throws, childTypes stays empty
    // and no menu results.
    try {
        f.row = readRow(db, f.id);
        if (f.parentId != 0) f.parentRow = readRow(db, f.parentId);
        if (db.Query(13, QStringLiteral("select ID_TYP_PARAM from ") + t + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") +
                             num(f.id) + QStringLiteral(") GROUP BY ID_TYP_PARAM"))) {
            // The list is filled locally and assigned only when complete, so an exception midway
            // cannot leave a partial one. A node without children gets an empty list, which
            // differs from no list: the menu is still built.
            QList<int32_t> types;
            DbQuery& q = db.ADOQuery13;
            for (q.first(); !q.eof(); q.next()) types.append(Hodn_Int(q.field(0)));
            f.childTypes = types;
        }
        // The flag is looked up by the type just read, hence the check for Found. A type without a
        // row leaves systemType empty, and the delete entry is then not offered.
        if (f.row.read == MenuParamRow::Found &&
            db.Query(13, QStringLiteral("select SYST from ") + store.AktTabulky.TYP_PARAM +
                             QStringLiteral(" WHERE (ID_TYP_PARAM = ") + num(f.row.type) + ')')) {
            DbQuery& q = db.ADOQuery13;
            q.first();
            if (!q.eof()) f.systemType = Hodn_Bool(q.field(0));
        }
    } catch (const DbError&) {
        // A field that cannot be read counts as a failed statement: what was read so far decides.
    }
    return f;
}
