#pragma once
// Deleting and copying whole branches of the parameter tree. Deletion reads and writes on slot 13
// and works bottom-up, sparing system nodes; copying reads its source on slot 12 and writes
// through the writers on slot 13, so pointing ADOQuery12 at the second BKD connection copies
// from another database.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <unordered_set>

class Databases;
class ParameterStore;
class ValueWriters;

class BranchOperations {
public:
    BranchOperations(ParameterStore& store, ValueWriters& writers);

    // Deletes the descendants of the node and, with `ajUzol`, the node itself with its value row.
    // True when every step ran.
    bool Zmaz_Vetvu(int32_t idParam, bool ajUzol);
    // Copies one node of the source table under the target owner (into the owner's table), with
    // a new value row. `noveId` is the new node, 0 when nothing was created. True unless a fault.
    bool Kopiruj_Parameter(const QString& zdrojTabulka, int32_t zdrojId, int32_t cielMaj, int32_t& noveId);
    // Copies the descendants of the source node under the target owner. True when all were copied.
    // The branch is copied as it stood when the copy began: when the target lies inside the source
    // branch, the nodes this copy creates are not copied again.
    bool Kopiruj_Vetvu(int32_t zdrojId, int32_t cielMaj);

private:
    struct Deletion {
        std::optional<QStringList> paramTables;  // listed once per deletion, when first needed
    };
    bool deleteBranch(int32_t idParam, bool ajUzol, Deletion& d);
    bool valueRowInUse(const QString& zdroj, int32_t idHodn, int32_t idParam, Deletion& d);
    // The nodes created so far by one branch copy, when its source is the target database.
    bool copyBranch(int32_t zdrojId, int32_t cielMaj, std::unordered_set<int32_t>* created);

    ParameterStore& store_;
    ValueWriters& writers_;
    Databases& db_;
};
