#pragma once
// What a restore on the embedded engine must find in a backup before it replaces a database,
// besides a complete, non-empty SQLite file: the tables of the database's role and a structure
// version the module accepts for it.
#include <QStringList>

struct RestoreRequirement {
    QString role;        // "BDS", "BKD"; named in the refusal
    QStringList tables;  // every one must exist
    int minVersion = 0;
    int maxVersion = 0;
};
