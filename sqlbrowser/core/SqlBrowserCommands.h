#pragma once
// The SQL browser's commands without its widgets: what kind a typed command is, and the
// database work of each kind on the browser's query object. Two leading words are the module's
// own: CONECT points the primary BKD connection at a database by name, and RESTORE runs the
// statement on the server's MASTER database. Errors of the database leave as DbError; the panel
// decides what it shows.
#include "settings/ModuleSettings.h"

#include <QString>
#include <QStringList>

class BlockQuery;
class Databases;
class Interaction;

class SqlBrowserCommands {
public:
    enum class Kind {
        Restore,    // RESTORE …: on MASTER, only before a database was entered
        Connect,    // CONECT name
        Rows,       // SELECT … or RXSEL_…: a result read into the grid
        Statement,  // anything else: run without rows
    };
    // The text without leading and trailing blanks and control characters.
    static QString trimmed(const QString& text);
    // The kind of a trimmed command, by its leading word in any case.
    static Kind kindOf(const QString& text);
    // The database name after CONECT.
    static QString connectName(const QString& text);

    explicit SqlBrowserCommands(Databases& db);

    // A BKD database is current on the primary connection (the commands other than CONECT
    // and RESTORE need one; RESTORE is refused while there is one).
    bool connected() const;
    // Binds the query to the primary BKD connection.
    void attach(BlockQuery& query) const;
    // Runs a command of kind Rows (opens its result) or Statement (runs it) on the primary
    // connection; throws DbError.
    void run(BlockQuery& query, const QString& text, Kind kind) const;
    // Reconnects the primary connection to MASTER and runs the RESTORE statement; throws DbError.
    void restore(BlockQuery& query, const QString& text) const;
    // Points the primary connection at the database name (SQLI as the prefix in mode 19, SQLK
    // otherwise). A name that would change what the connection string says is refused before
    // anything is closed; when the connection fails, no database is current any more. Throws
    // DbError.
    void connectTo(BlockQuery& query, const QString& name, AppModeT mode) const;
    // Makes the database just connected to the current BKD, status-bar panel 0 told.
    void makeCurrent(const QString& name) const;

    // The prepared commands of the module INI: their names in INI order, and their texts.
    const QStringList& preparedNames() const;
    const QStringList& preparedCommands() const;
    Interaction& ui() const;

private:
    // No database current on the primary connection.
    void forgetCurrent() const;

    Databases& db_;
};
