/*
 * Runs SQL texts on the primary connection and keeps the record of which database is open there.
 * kindOf() sorts a text by its beginning, and the kind tells run() whether to open a result or
 * just execute. restore() and connectTo() reconnect before they attach the query. After a
 * successful connectTo() the record is still the old one until makeCurrent() is called; after a
 * failed reconnect it is cleared.
 */
#include "sqlbrowser/core/SqlBrowserCommands.h"

#include "db/BlockQuery.h"
#include "db/Databases.h"
#include "db/DbError.h"

namespace {
// The word must be given in upper case. Only the beginning is compared, so a leading blank
// prevents a match and texts should be trimmed first.
bool startsWithWord(const QString& text, const QString& word) { return text.left(word.size()).toUpper() == word; }
}  // namespace

// Cuts control characters, tabs and line breaks as well as blanks; a no-break space stays.
QString SqlBrowserCommands::trimmed(const QString& s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20) ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20) --end;
    return s.mid(begin, end - begin);
}

SqlBrowserCommands::Kind SqlBrowserCommands::kindOf(const QString& text) {
    if (startsWithWord(text, QStringLiteral("RESTORE"))) return Kind::Restore;
    if (startsWithWord(text, QStringLiteral("CONECT"))) return Kind::Connect;
    if (startsWithWord(text, QStringLiteral("SELECT")) || startsWithWord(text, QStringLiteral("RXSEL_")))
        return Kind::Rows;
    return Kind::Statement;
}

// Skips the 6 letters of CONECT; the bare word gives an empty name.
QString SqlBrowserCommands::connectName(const QString& text) { return trimmed(text.mid(6)); }

SqlBrowserCommands::SqlBrowserCommands(Databases& db) : db_(db) {}

bool SqlBrowserCommands::connected() const { return !db_.AktBKD.name.isEmpty(); }

void SqlBrowserCommands::attach(BlockQuery& query) const { query.setConnection(&db_.ADOConnection1); }

void SqlBrowserCommands::run(BlockQuery& query, const QString& text, Kind kind) const {
    attach(query);
    query.setSql(text);
    if (kind == Kind::Rows) query.open();
    else query.execSql();
}

void SqlBrowserCommands::restore(BlockQuery& query, const QString& text) const {
    const ModuleSettings& s = db_.settings();
    // SQL Server cannot restore over a database this connection is using, so it moves to MASTER
    // first.
    db_.reconnect(db_.ADOConnection1, s.SQLK, QStringLiteral("MASTER"), s.DBUSER, s.DBPASS);
    attach(query);
    query.setSql(text);
    query.execSql();
}

void SqlBrowserCommands::connectTo(BlockQuery& query, const QString& name, AppModeT mode) const {
    const ModuleSettings& s = db_.settings();
    const QString& prefix = appmode::isStandaloneSqlBrowser(mode) ? s.SQLI : s.SQLK;
    db_.connectionStringFor(prefix, name);
    try {
        db_.reconnect(db_.ADOConnection1, prefix, name, s.DBUSER, s.DBPASS);
    } catch (const DbError&) {
        // The primary connection is closed now: no database is open on it any more.
        if (connected()) forgetCurrent();
        throw;
    }
    attach(query);
}

void SqlBrowserCommands::makeCurrent(const QString& name) const {
    db_.AktBKD.name = name;
    db_.AktBKD.id = 0;
    // The basic objects loaded belong to the database that was open before.
    db_.ObjektyNacitane = false;
    if (db_.ZobrazKonekt) db_.ZobrazKonekt(QStringLiteral("Konekt: ") + name);
}

void SqlBrowserCommands::forgetCurrent() const {
    db_.AktBKD.name.clear();
    db_.AktBKD.id = 0;
    db_.ObjektyNacitane = false;
    if (db_.ZobrazKonekt) db_.ZobrazKonekt(QStringLiteral("Konekt: ---"));
}

const QStringList& SqlBrowserCommands::preparedNames() const { return db_.settings().DBVIEWS_NAZOV; }
const QStringList& SqlBrowserCommands::preparedCommands() const { return db_.settings().DBVIEWS_PRIKAZ; }
Interaction& SqlBrowserCommands::ui() const { return db_.ui(); }
