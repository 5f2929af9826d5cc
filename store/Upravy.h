#pragma once
// The seven one-off data adjustments of the open BKD database and the emptying of the whole
// database, as the functions panel starts them. Each adjustment walks a fixed shape of the tree
// with joined queries (slots 11 and 12), rewrites it through the writers, the branch copy and
// deletion, and direct updates on slot 13. Each adjustment runs in one operation scope on the
// connection of slot 13, joined by the copies and deletions it calls: it ends whole, or fails and
// leaves the database as it was, so running it again never repeats half of it on top.
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Outcome.h"
#include "db/Databases.h"

struct Store;
class BranchOperations;
class Interaction;
class ParameterStore;
class ValueWriters;

class Upravy {
public:
    explicit Upravy(Store& store);

    // Ok when the adjustment ran to its end; a failure keeps the database's text as its reason.
    // Each shows the progress window while it runs and no message.
    Outcome Uprava_Dat1();  // list items become ordered labels, their value moves to an article child
    Outcome Uprava_Dat2();  // empties the lists of four profile kinds
    Outcome Uprava_Dat3();  // adds a white variant to each profile list
    Outcome Uprava_Dat4();  // profile copies for a second profile system
    Outcome Uprava_Dat5();  // system references move from descriptions to their list items
    Outcome Uprava_Dat6();  // merges descriptions with equal names within a group
    Outcome Uprava_Dat7();  // a second glass price at 30 %

    // What each button "Úprava n" does: runs adjustment n (1..7), closes the progress window and
    // shows the outcome (the reason on the line after the message); ok when the adjustment ran
    // to its end.
    Outcome UPRAVAClick(int cislo);
    // The button "Premaž databázu": after two questions empties the open BKD database and shows
    // the outcome; ok when it was emptied (a failure without a message when a question was
    // answered No).
    Outcome TRUNCClick();

private:
    using Rows = std::vector<QVariantList>;
    // Runs sql on the slot and returns the named columns of every row; nothing when it fails.
    std::optional<Rows> read(QuerySlot slot, const QString& sql, const QStringList& columns);
    void exec(const QString& statement, const QVariantList& params = {});
    // Runs one adjustment inside its progress window; a fault inside it fails with its reason.
    template <class F>
    Outcome run(int cislo, F&& body);
    // Shows the outcome's text as a message or a failure and marks it shown.
    Outcome& show(Outcome& out);
    // The highest value type, parameter type, parameter identifier and value identifier, checked
    // against what the adjustments need; nothing when the database is not such a catalogue.
    struct Maxima {
        int32_t param = 0;
        int32_t hodn = 0;
    };
    std::optional<Maxima> readMaxima(QuerySlot slot, const QString& paramTable, const QString& valueTable,
                                     int32_t minParam);

    bool adjust1();
    bool adjust2();
    bool adjust3();
    bool adjust3List(int32_t list, int32_t item);
    bool adjust4();
    bool adjust5();
    bool adjust6();
    bool adjust7();

    ParameterStore& params_;
    ValueWriters& writers_;
    BranchOperations& branches_;
    Databases& db_;
    Interaction& ui_;
    bool rename_ = false;  // the answer of adjustment 5's question
};
