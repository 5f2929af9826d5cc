#pragma once
// Copying and moving branches of the parameter tree on the user's command: asks for the source,
// runs the branch copies (or one update for a move) with the progress window up, points the
// query slots at the right databases, has the tree reload what changed and reports the outcome.
// A copy runs in one operation scope on the open BKD: it ends whole or leaves it as it was.
// No widgets: the tree is reached through hooks.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class Databases;
class Interaction;
struct Store;

// What copying and moving need of the parameter tree, handed to the constructor: the basic view's
// BranchCommands fills them from its tree (tests from a log). Each is called in order and must
// be done when it returns, so they are calls rather than notifications.
struct BranchTreeHooks {
    std::function<void(bool)> setReady;        // L_Zoznam_Pripraveny
    std::function<void()> refreshFocused;      // Obnov_L_Zoznam (1): the focused node's children changed
    std::function<void(int32_t)> jump;         // Skok_na_polozku
    std::function<int32_t()> focusedParentId;  // identifier of the focused node's parent, 0 when none
};

// The node an action runs for: the focused node and its parent node.
struct BranchTarget {
    int32_t id = 0;
    int32_t parentId = 0;
};

enum class BranchOutcome {
    NotRun,     // cancelled, or a kind that does not exist
    BadNumber,  // the source number was refused
    Refused,    // a copy or move that would break the tree
    Succeeded,
    Failed,
};

class KopirovanieVetiev {
public:
    KopirovanieVetiev(Store& store, Databases& db, Interaction& ui, BranchTreeHooks tree);

    // Kinds 1, 2, 4, 5 fill the target from a source asked for (any database); 3 and 6 duplicate
    // the target beside itself.
    BranchOutcome Kopirovanie_Vetvy(int kind, BranchTarget target);
    // Kind 1 moves the children of a source asked for under the target, kind 2 the source itself.
    BranchOutcome Presun_Vetvy(int kind, int32_t target);

private:
    BranchOutcome copyFromSource(int kind, int32_t f);
    BranchOutcome duplicate(int kind, BranchTarget f);
    bool copyByKind(int kind, int32_t s, int32_t f);
    bool copyWithContents(const QString& zdrojTabulka, int32_t s, int32_t target, bool& created);
    // The reason a copy from the open database must not run (its target lies in the source's own
    // branch), or nothing; throws DbError when the tree cannot be read.
    std::optional<QString> copyRefusal(int kind, int32_t s, int32_t f);
    // The reason a move must not run, or nothing; throws DbError when the tree cannot be read.
    std::optional<QString> moveRefusal(int kind, int32_t s, int32_t f);
    // The value entry dialog of input kind 2 (whole number) or 3 (text); the trimmed text, or
    // nothing when cancelled or left empty.
    std::optional<QString> ask(const QString& prompt, int kind, const QString& initial);
    void finishCopy();
    // "Pri kopírovaní sa vyskytla chyba", that nothing changed, and the database's text.
    QString copyFailed() const;

    Store& store_;
    Databases& db_;
    Interaction& ui_;
    BranchTreeHooks tree_;
};
