#pragma once
// The operations of the functions panel as one table: the backups and the restore, the emptying
// of the database, the basic data objects, the imports from PREVODY, the spreadsheet import and
// the seven data adjustments. A row names its operation by kind; the forms give each kind its
// button and menu item, the command line its command, the batch run its one operation. All of
// them run a row through run(), which shows the outcome unless the operation showed it itself.
#include "base/Outcome.h"

#include <QString>
#include <QStringList>
#include <vector>

class Importy;
class Interaction;
class Upravy;
class Zalohy;

// What the operations run on. A part not attached yet (a window built without its database
// form) is null: its rows fail with their error message.
struct FunctionContext {
    Zalohy* zalohy = nullptr;
    Upravy* upravy = nullptr;
    Importy* importy = nullptr;
    // Where the restore's file dialog opens when no backup folder is configured.
    QString fallbackFolder;
    // Given by the command line in place of the dialogs: a database name (backup), a name and a
    // backup file (restore).
    QStringList arguments;
};

// The group of the panel a row's button stands in.
enum class FunctionGroup {
    Databazy,    // "Úprava databáz:"
    Importy,     // "Importy dát" "cez databázu PREVODY:", a grid of two columns
    ImportyXls,  // "Importy dát zo súboru xls:"
    Upravy,      // "Úpravy dát:"
};

struct FunctionEntry {
    const char* kind;  // e.g. "zaloha-vsetky", "uprava-3"; the imports' kinds are the command line's
    FunctionGroup group;
    int place;  // the place in its group: in the imports' grid row by row, two per row
    Outcome (*operation)(const FunctionContext& context);
    // The messages after success and after failure, for operations that show none themselves
    // (the imports); null for the others.
    const char* ok = nullptr;
    const char* error = nullptr;
    int questions = 0;                // how many Yes/No questions the operation may ask
    bool needsDatabaseAlone = false;  // whatever holds a result on the database lets go first
    // Failure shows the error message alone, without the line of what was imported.
    bool plainMessages = false;
};

namespace functiontable {

// Every row, each group in the order of its places.
const std::vector<FunctionEntry>& all();
// The row of a kind; nullptr when there is none.
const FunctionEntry* byKind(const QString& kind);
// The imports from PREVODY, in the order of their places.
std::vector<const FunctionEntry*> imports();
// The questions a row may ask, in the order it asks them, each as "title: question" with the
// open BKD's name where the question names it: what the command line quotes when a question
// cannot be asked. As many as the row's `questions`.
QStringList questionTexts(const FunctionEntry& entry, const QString& bkd);
// The kind of adjustment n (1..7).
QString adjustmentKind(int n);
// The imports' columns.
constexpr int kColumns = 2;

// The outcome with the message of a row that has its own messages: ok with " Preskočené
// riadky: n." when rows were skipped; error and, on the next line, the sentence of what refused
// the run or "Nič nebolo importované." (`plain`: error alone); the reason on the line after.
Outcome told(Outcome outcome, const QString& ok, const QString& error, bool plain = false);
// Runs the row's operation and shows its outcome when the operation has not: a message on
// success, a failure otherwise. The outcome comes back shown.
Outcome run(const FunctionEntry& entry, const FunctionContext& context, Interaction& ui);

}  // namespace functiontable
