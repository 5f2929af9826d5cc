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
#include <functional>

class Session {
public:
    // ui: who shows the operations' messages and answers their questions. The connections use
    // the settings read into `start`.
    explicit Session(Interaction& ui);
    // A session on settings kept elsewhere (an installation a test has written); readSettings
    // then does not apply to it.
    Session(ModuleSettings& settings, Interaction& ui);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The module INI read with the command line's arguments (the mode first) into `start`;
    // placesSearched are named when it is missing.
    bool readSettings(const QString& moduleIni, const QStringList& arguments, const QString& executablePath,
                      const QStringList& placesSearched = {});
    // The system database of the settings read, opened for the mode.
    bool openSystem(AppModeT mode);
    // The main window's first showing: no conversion database is open yet.
    void windowShown();
    // Every connection closed.
    void close();
    // Where the connection's state is told ("Konekt: …"); none: nowhere.
    void showConnectionWith(std::function<void(const QString&)> show);

    ModuleSettings& settings() { return settings_; }

    StartupSettings start;  // ModuleSettings and the mode as read

private:
    Session(ModuleSettings* given, Interaction& ui);
    ModuleSettings& settings_;  // start.settings, or the settings given
    Interaction& ui_;

public:
    Databases db;
    Store store;    // the parameter store of the database form, on db
    Upravy upravy;  // its data adjustments and the emptying of a database
    Zalohy zalohy;
    Importy importy;  // the imports of the database form, on db and store
};
