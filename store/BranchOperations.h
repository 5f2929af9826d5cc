#pragma once
// Deleting and copying whole branches of the parameter tree. Deletion reads and writes on slot 13
// and works bottom-up, sparing system nodes; copying reads its source on slot 12 and writes
// through the writers on slot 13, so pointing ADOQuery12 at the second BKD connection copies
// from another database. Each operation ends whole: it runs in an operation scope on the
// connection of slot 13 (joining the scope of a caller), and one that fails leaves the database
// as it was.
#include "base/Outcome.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class Databases;
class DbError;
class ParameterStore;
class ValueWriters;

class BranchOperations {
public:
    BranchOperations(ParameterStore& store, ValueWriters& writers);

    // The operations show nothing; a failure keeps the database's text as its reason (and notes
    // it on Databases for a caller that only passes false on).
    // Deletes the descendants of the node and, with `ajUzol`, the node itself with its value row.
    // Ok when every step ran.
    Outcome Zmaz_Vetvu(int32_t idParam, bool ajUzol);
    // Copies one node of the source table under the target owner (into the owner's table), with
    // a new value row. `noveId` is the new node, 0 when nothing was created. Ok unless a fault.
    Outcome Kopiruj_Parameter(const QString& zdrojTabulka, int32_t zdrojId, int32_t cielMaj, int32_t& noveId);
    // Copies the descendants of the source node under the target owner. Ok when all were copied.
    // Within one database a target that lies in the source's own branch is refused (a failure,
    // nothing written): the copy would list its own copies as the source's children.
    Outcome Kopiruj_Vetvu(int32_t zdrojId, int32_t cielMaj);

    // True when the node is the root itself or lies below it, read up the node's owners on
    // slot 13. Throws DbError when the tree cannot be read.
    bool liesInBranch(int32_t node, int32_t root);

private:
    // The outcome of an operation whose steps returned `ok`: a failure with the text they noted.
    Outcome ended(bool ok);
    // A failure with the error's text, noted for the callers.
    Outcome failed(const DbError& e);
    struct Deletion {
        std::optional<QStringList> paramTables;  // listed once per deletion, when first needed
    };
    bool deleteBranch(int32_t idParam, bool ajUzol, Deletion& d);
    bool deleteNode(int32_t idParam, const QString& table, Deletion& d);
    bool valueRowInUse(const QString& zdroj, int32_t idHodn, int32_t idParam, Deletion& d);
    // The copies without a scope of their own; they run inside the public operations' scope.
    bool copyParameter(const QString& zdrojTabulka, int32_t zdrojId, int32_t cielMaj, int32_t& noveId);
    bool copyBranch(int32_t zdrojId, int32_t cielMaj);

    ParameterStore& store_;
    ValueWriters& writers_;
    Databases& db_;
};
