#pragma once
// The parameter store as the database form owns it: the state and readers, the writers and the
// branch operations, wired to one Databases.
#include "store/BranchOperations.h"
#include "store/ParameterStore.h"
#include "store/ValueWriters.h"

struct Store {
    explicit Store(Databases& db) : params(db), writers(params), branches(params, writers) {}

    ParameterStore params;
    ValueWriters writers;
    BranchOperations branches;
};
