#pragma once
// What a restore on the embedded engine must find in a backup before it replaces a database,
// besides a complete, non-empty SQLite file: the tables of the database's role and a structure
// version the module accepts for it.
#include <QStringList>

// A kind of database recognised by tables that only it holds.
struct DatabaseSignature {
    QString role;        // "BDS", "BKD", "PREVODY"
    QStringList tables;  // all of them: a backup of that kind
};

struct RestoreRequirement {
    QString role;        // "BDS", "BKD", "PREVODY", "BOD", ...; named in the refusal
    QStringList tables;  // every one must exist
    int minVersion = 0;
    int maxVersion = 0;  // 0 with minVersion 0: any version
    // A backup recognisable as one of these is refused (a database whose schema the module does
    // not own still must not get the catalogue's or the system's tables).
    QList<DatabaseSignature> refused;
};
