#pragma once
// The entries of the two context menus of the basic view, computed from what is known about the
// focused tree node or the current row of the property list. The lists are pure functions of
// those facts so that which entry appears when can be checked without a window; the facts of a
// tree node are read from its database by readTreeMenuFacts.
#include "browser/core/EditRecord.h"
#include "store/StoreTypes.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class Databases;
class ParameterStore;
struct TreeNode;

// One menu entry: the action code Polozka_Ponuky runs and the caption. A caption "-" with
// code 0 is a separator.
struct TPolozka_Lok_Menu {
    int32_t kod = 0;
    QString text;
    bool operator==(const TPolozka_Lok_Menu&) const = default;
};
using TPole_Poloziek_LM = QList<TPolozka_Lok_Menu>;

void Add_Polozka(TPole_Poloziek_LM& polozky, const QString& text, int32_t kod);

// The row of one parameter as the tree menu reads it.
struct MenuParamRow {
    enum Read { Failed, Missing, Found };
    Read read = Failed;
    int32_t type = 0;   // ID_TYP_PARAM
    int32_t owner = 0;  // ID_MAJ_PARAM
};

// What decides the tree menu of a parameter node.
struct TreeMenuFacts {
    int32_t id = 0;        // the focused parameter n
    int32_t parentId = 0;  // its tree parent P; 0 when the parent is no parameter (a language)
    MenuParamRow row;        // n's row
    MenuParamRow parentRow;  // P's row; read only when P is not 0
    // The distinct types of n's children in the database; nothing when they could not be read.
    std::optional<QList<int32_t>> childTypes;
    // SYST of n's type; nothing when the type row could not be read.
    std::optional<bool> systemType;
    bool hasTreeChildren = false;  // children in the tree, loaded or still a placeholder
};

// The tree menu; nothing when a needed row is missing or a statement failed (no menu at all).
std::optional<TPole_Poloziek_LM> Polozky_L_Zoznam(const TreeMenuFacts& facts, const ObjektyBKDT& objekty);

// The property-list menu for edit record `index` of the list's records (the current row - 1).
TPole_Poloziek_LM Polozky_P_Zoznam(const EditRecords& records, int index);

// Reads the facts of a parameter node on slot 13 of the database in force (the node's own,
// made current by the caller). Nothing for a node that is no parameter.
std::optional<TreeMenuFacts> readTreeMenuFacts(Databases& db, const ParameterStore& store, const TreeNode& node);

// The action codes of the menus.
namespace menucode {
constexpr int32_t kExpandAll = 901, kCollapseAll = 902;
constexpr int32_t kDeleteChildren = 10000, kDeleteNode = 10001;
constexpr int32_t kFindCard = 50001, kCopyValue = 50002, kByNumber = 50003;
}  // namespace menucode
