#pragma once
// What the sash and hardware imports share: the lookups that find the nodes a row hangs under
// (a union of numbered parts, ordered by the number), and the writing of the hardware items of
// one list.
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class ImportRun;

namespace hardware {

// The rows of a lookup on slot 13 as (ID, ID_PARAM), in the order the query gives them. False
// when the statement fails.
using Found = std::vector<std::pair<int, int32_t>>;
bool lookup(ImportRun& run, const QString& sql, Found& rows);
// The node of the first row with that ID; 0 when there is none.
int32_t first(const Found& rows, int id);

// Of the values of the open source's column (in the rows `rows` passes, when given), those that
// name a node of the type (with no value row when noValue), looked up per parameter table in
// lists of at most 1,000: the rows of the others write nothing. The source is left on its first
// row. False when a statement fails.
bool nodesOfType(ImportRun& run, const QString& column, int32_t type, bool noValue, QSet<int32_t>& out,
                 const std::function<bool()>& rows = {});

// Switches the run to the table of a node the rows hang under, reading its highest identifier
// when the table changes. False when the node lies in no table (the caller skips the row) or
// when the table cannot be read (ok is then false too).
bool useTableOf(ImportRun& run, int32_t node, bool& ok);

// The node of `childType` under a sash's system that a row writes under: looked up in the table of
// the sash's hardware node (the child itself, else the system node of type 84, else the hardware
// node of type 34), or created, with the system node when that is missing too.
// Skipped when the sash names no hardware node (the caller skips the row); Failed when a
// statement failed.
enum class Child { Written, Skipped, Failed };
Child systemChild(ImportRun& run, int32_t kridlo, int32_t system, int32_t childType, int32_t& child);

// A source ordered by C_KRIDLO and C_SYSTEMU, walked sash system by sash system: the node of
// `childType` under the system is found or made (systemChild) when a row begins another sash or
// system; a row whose sash names no hardware node is skipped (counted), and so is the next row
// of that sash until one is found.
class SystemWalk {
public:
    explicit SystemWalk(int32_t childType) : childType_(childType) {}
    // The current source row's node in `child`; *started tells whether the row begins a system.
    Child row(ImportRun& run, int32_t& child, bool* started = nullptr);

private:
    int32_t childType_;
    int32_t previous_ = 0;  // the previous row's C_KRIDLO; 0 at the start and after a skipped row
    bool haveSystem_ = false;
    int32_t system_ = 0, child_ = 0;
};

// The hardware items of one list node (type 85), written from the current source row: ARTIKEL,
// MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA and the row's system number S. A row repeating the
// article of the item just written with a further system adds that system to the item's system
// group; any other row with an article writes a new item.
class Items {
public:
    // A new list: no last article, no current system group.
    void startList() { lastArticle_ = 0, group_ = 0; }
    // A new system of the same sash: its items get a system group of their own.
    void clearGroup() { group_ = 0; }
    // False when a write fails. A row whose article is 0 or below writes nothing and counts as
    // skipped.
    bool write(ImportRun& run, int32_t list, int32_t system);

private:
    int32_t lastArticle_ = 0;
    int32_t group_ = 0;  // the system group (type 88) of the item just written; 0: none
};

}  // namespace hardware
