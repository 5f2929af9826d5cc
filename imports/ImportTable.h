#pragma once
// The imports from PREVODY as one table: what the functions panel builds its buttons from and
// what the command line's kinds name. An import that is not built has no row.
#include <QString>
#include <vector>

class Importy;
struct ImportOutcome;

struct ImportEntry {
    const char* kind;        // the command line's name, e.g. "farby"
    const char* objectName;  // the button, e.g. "IMP_FARBY"
    const char* caption;     // the button's caption
    int place;               // its place in the panel's grid of twenty, row by row (two per row)
    bool (Importy::*operation)();
    const char* ok;          // the message after success
    const char* error;       // the message after failure
    int questions = 0;       // how many Yes/No questions the import may ask before it writes
};

namespace importtable {

// Every import that exists, in the order of the panel's places.
const std::vector<ImportEntry>& all();
// "Vytvor zákl. dátové objekty": the basic data objects of a new BKD, run and reported as an
// import is (kind "skeleton", no place among the imports).
const ImportEntry& skeleton();
// "Imp. profilov (popis+artikel+sklad)", alone in the group "Importy dát zo súboru xls:" (no
// command-line kind, no place): its messages are shown as they are, without an outcome.
const ImportEntry& profilesXls();
// The row of a kind or a button; nullptr when there is none.
const ImportEntry* byKind(const QString& kind);
const ImportEntry* byObjectName(const QString& objectName);
// The message after a run: ok with " Preskočené riadky: n." when rows were skipped; error
// with the line naming what refused the run, or "Nič nebolo importované.".
QString outcomeMessage(bool succeeded, const ImportOutcome& outcome, const QString& ok, const QString& error);
// The panel's columns.
constexpr int kColumns = 2;

}  // namespace importtable
