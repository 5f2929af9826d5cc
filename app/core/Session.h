#pragma once
// The core of one run of the module, as the module and the command line both wire it: the
// settings as read, the connections of the database form and the operations on them (parameter
// store, data adjustments, backups, imports). Opening reads the settings and then opens the
// system database; the session closes every connection when it ends.
#include "db/Databases.h"
#include "db/Zalohy.h"
#include "imports/Importy.h"
#include "settings/Nastavenia.h"
#include "store/Store.h"
#include "store/Upravy.h"

#include <QStringList>

class Session {
public:
    // ui: who shows the operations' messages and answers their questions.
    explicit Session(Interaction& ui);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The module INI read with the command line's arguments (the mode first) into `start`.
    bool readSettings(const QString& moduleIni, const QStringList& arguments, const QString& executablePath);
    // The system database of the settings read, opened for the mode.
    bool openSystem(AppModeT mode);
    // Every connection closed.
    void close();

    StartupSettings start;  // ModuleSettings and the mode as read
    Databases db;
    Store store;    // the parameter store of the database form, on db
    Upravy upravy;  // its data adjustments and the emptying of a database
    Zalohy zalohy;
    Importy importy;  // the imports of the database form, on db and store

private:
    Interaction& ui_;
};
