/*
 * Opens the module's databases through DbConnection and runs its statements on query objects bound
 * to those connections. An open closes the queries, reconnects, reads the structure version
 * through the shared ADOStoredProc1, and accepts the database only inside a fixed range; the
 * import database skips the version step. The remembered names and the ImpOtvorena flag let a
 * repeated open return early, so they must change together with the connections. Query and
 * Query_Sub turn errors into false, Exec rethrows them, and both leave the reason in lastError_.
 */
#include "db/Databases.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "base/Interaction.h"

namespace {
const QString kVersionMessage = QStringLiteral("Tento build programu nepodporuje verziu štruktúry ");
}

Databases::Databases(ModuleSettings& settings, Interaction& ui) : settings_(settings), ui_(ui) {
    // The arguments are connect and command seconds. They are set before any open because
    // DbConnection reads them while opening: on the embedded engine 60 command seconds become a
    // busy time-out of 60000 ms.
    ADOConnection5.setTimeouts(60, 60);
    ADOConnection1.setTimeouts(60, 60);
    ADOConnection_1.setTimeouts(15, 30);
    ADOConnection6.setTimeouts(15, 30);
    ADOQuery11.setConnection(&ADOConnection1);
    ADOQuery12.setConnection(&ADOConnection1);
    ADOQuery13.setConnection(&ADOConnection1);
    ADOQuery51.setConnection(&ADOConnection5);
    ADOQuery52.setConnection(&ADOConnection5);
    ADOQuery61.setConnection(&ADOConnection6);
    ADOQuery62.setConnection(&ADOConnection6);
}

Databases::~Databases() { CloseBDS_BKD_IMP(); }

DbQuery* Databases::slot(QuerySlot s) {
    switch (s) {
        case 11: return &ADOQuery11;
        case 12: return &ADOQuery12;
        case 13: return &ADOQuery13;
        case 51: return &ADOQuery51;
        case 52: return &ADOQuery52;
        case 61: return &ADOQuery61;
        // ADOQuery62 has no slot, so Query(62, ...) ends here and gives false, like any unknown
        // number.
        default: return nullptr;
    }
}

bool Databases::Query(QuerySlot s, const QString& sql) {
    DbQuery* q = slot(s);
    return q && Query_Sub(*q, sql);
}

// The old text and parameters are cleared before the new text is set, so values bound for an
// earlier statement cannot reach this one. An empty text stops after that clearing and counts as
// success.
bool Databases::Query_Sub(DbQuery& query, const QString& sql) {
    try {
        query.close();
        query.setSql(QString());
        query.setParams({});
        if (sql.isEmpty()) return true;
        query.setSql(sql);
        query.open();
        return true;
    } catch (const DbError& e) {
        noteError(e);
        return false;
    }
}

void Databases::Exec(DbQuery& query, const QString& statement, const QVariantList& params) {
    try {
        query.close();
        query.setSql(statement);
        query.setParams(params);
        query.execSql();
    } catch (const DbError& e) {
        noteError(e);
        // Rethrown after noting, so a caller running several statements stops at the failed one
        // instead of carrying on.
        throw;
    }
}

void Databases::noteError(const DbError& e) {
    // An error without text keeps the reason noted before it.
    if (!e.text().isEmpty()) lastError_ = e.text();
}

QString Databases::connectionStringFor(const QString& prefix, const QString& name) const {
    // The name is appended unescaped, so "X;Server=Y" would add a key of its own; its ';' and '='
    // get it refused. A '/' is refused only when the prefix selects the embedded engine, where the
    // name is also a file name.
    if (!connstr::isSafeDatabaseName(name, connstr::isEmbedded(prefix)))
        throw DbError(QStringLiteral("Neplatný názov databázy: ") + name);
    return prefix + name;
}

void Databases::reconnect(DbConnection& c, const QString& prefix, const QString& name,
                          const QString& user, const QString& password) {
    // Closed before the name is checked: a refused name throws with the connection already closed,
    // not still on the previous database.
    c.close();
    c.setConnectionString(connectionStringFor(prefix, name));
    c.open(user, password);
}

// The version comes back through the same parameter that is sent in as "0". One procedure object
// serves several connections, so it is closed and bound again on each call. The value is read as
// text and trimmed: " 3 " gives 3, while an empty or non-numeric text throws.
int Databases::Verzia_Struktury(DbConnection& connection) {
    ADOStoredProc1.close();
    ADOStoredProc1.setConnection(nullptr);
    ADOStoredProc1.setConnection(&connection);
    ADOStoredProc1.setProcedureName(Dialect::versionProcedure());
    ADOStoredProc1.refreshParameters();
    ADOStoredProc1.prepare();
    ADOStoredProc1.setParam(Dialect::versionParameter(), QStringLiteral("0"));
    ADOStoredProc1.execProc();
    bool ok = false;
    const int version = ADOStoredProc1.param(Dialect::versionParameter()).toString().trimmed().toInt(&ok);
    ADOStoredProc1.close();
    // toInt gives 0 on failure; throwing makes callers report a failed open rather than an
    // unsupported version 0.
    if (!ok) throw DbError(QStringLiteral("Neplatná verzia štruktúry databázy."));
    return version;
}

bool Databases::OpenBDS(const QString& name, AppModeT mode) {
    if (appmode::isStandaloneSqlBrowser(mode)) return true;
    if (name.isEmpty()) {
        ui_.failure(QStringLiteral("Neplatný názov databázy BDS."));
        return false;
    }
    // Stored before connecting, so the name stays set when the open below fails, and also in the
    // modes that start without a system database.
    BdsNazov = name;
    if (appmode::startsWithoutSystemDatabase(mode)) return true;
    int version = 0;
    try {
        ADOQuery51.close();
        ADOQuery52.close();
        reconnect(ADOConnection5, settings_.SQLK, name, settings_.SYSUSER, settings_.SYSPASS);
        version = Verzia_Struktury(ADOConnection5);
    } catch (const DbError&) {
        ADOConnection5.close();
        ui_.failure(QStringLiteral("Nepodarilo sa otvoriť BDS databázu: ") + name);
        return false;
    }
    // The range is inclusive, 1 to 3 here: version 4 closes the connection and is refused,
    // although the same number passes for a BKD.
    if (!kBdsVersions.accepts(version)) {
        ADOConnection5.close();
        ui_.failure(kVersionMessage + QString::number(version) + QStringLiteral(" databázy: ") + name);
        return false;
    }
    checkCodePage(ADOConnection5, name);
    return true;
}

void Databases::checkCodePage(const DbConnection& c, const QString& name) {
    const int page = c.codePage();
    // 0: not known; 65001: a UTF-8 collation, which holds every letter.
    if (c.engine() != Engine::SqlServer || page == 0 || page == 1250 || page == 65001) return;
    // Remembered by name for the life of this object, so reopening the same database does not
    // repeat the message.
    if (codePageTold_.contains(name)) return;
    codePageTold_.insert(name);
    ui_.message(QStringLiteral("Databáza %1 má zoradenie s kódovou stránkou %2, ktorá nemá slovenské písmená: texty "
                               "v stĺpcoch typu varchar a v programoch, ktoré ich neposielajú ako Unicode, sa v nej "
                               "poškodia. Databázy systému majú mať zoradenie Slovak_CI_AS (kódová stránka 1250).")
                    .arg(name)
                    .arg(page));
}

bool Databases::Open_BKD(const QString& name, uint16_t id, bool nacitajObjekty) {
    // Reset even when the database is already open, since every call invalidates the loaded
    // objects.
    ObjektyNacitane = false;
    if (name.isEmpty() || name != AktBKD.name) {
        // Cleared before the attempt, so after a failure no database counts as current and a new
        // call with the same name connects again instead of taking the shortcut.
        AktBKD.name.clear();
        AktBKD.id = 0;
        if (name.isEmpty()) return false;
        int version = 0;
        try {
            ADOQuery11.close();
            ADOQuery12.close();
            ADOQuery13.close();
            ADOStoredProc1.close();
            reconnect(ADOConnection1, settings_.SQLK, name, settings_.SYSUSER, settings_.SYSPASS);
            version = Verzia_Struktury(ADOConnection1);
        } catch (const DbError& e) {
            noteError(e);  // the reason for the caller's message (a missing or damaged file)
            ADOConnection1.close();
            return false;
        }
        if (!kBkdVersions.accepts(version)) {
            ADOConnection1.close();
            ui_.failure(kVersionMessage + QString::number(version) + QStringLiteral(" databázy: ") + name +
                        QStringLiteral(" a preto nebude táto databáza prístupná."));
            return false;
        }
        // Recorded only once the version is accepted; from here a call with this name skips the
        // reconnect.
        AktBKD.name = name;
        AktBKD.id = id;
        checkCodePage(ADOConnection1, name);
    }
    // The loader is optional. If it fails, the database stays open and current, so the next call
    // with the same name goes straight to loading.
    if (nacitajObjekty && Nacitaj_Objekty_BKD && !Nacitaj_Objekty_BKD()) {
        ui_.failure(QStringLiteral("Nedajú sa načítať objekty BKD"));
        return false;
    }
    if (ZobrazKonekt) ZobrazKonekt(QStringLiteral("Konekt: ") + AktBKD.name);
    return true;
}

bool Databases::Open_2BKD(const QString& name) {
    // A second database already open under this name is reused without a new connection or version
    // check.
    if (!name.isEmpty() && name == DruhaBKD) return true;
    DruhaBKD.clear();
    if (name.isEmpty()) {
        ui_.failure(QStringLiteral("Neplatný názov databázy BKD."));
        return false;
    }
    int version = 0;
    try {
        reconnect(ADOConnection_1, settings_.SQLK, name, settings_.SYSUSER, settings_.SYSPASS);
        version = Verzia_Struktury(ADOConnection_1);
    } catch (const DbError&) {
        ADOConnection_1.close();
        ui_.failure(QStringLiteral("Nepodarilo sa otvoriť BKD databázu: ") + name);
        return false;
    }
    // Accepts 1 to 4, the same range as the primary BKD; DruhaBKD is still empty here, so a
    // refusal leaves no second database recorded.
    if (!kBkdVersions.accepts(version)) {
        ADOConnection_1.close();
        ui_.failure(kVersionMessage + QString::number(version) + QStringLiteral(" databázy: ") + name +
                    QStringLiteral(" a preto nebude vyvolaná ackia vykonaná."));
        return false;
    }
    DruhaBKD = name;
    checkCodePage(ADOConnection_1, name);
    return true;
}

bool Databases::Open_IMP() {
    if (ImpOtvorena) return true;
    try {
        ADOQuery61.close();
        ADOQuery62.close();
        ADOConnection6.close();
        // SQLI is used as a complete connection string: no name is appended, and "PREVODY" below
        // serves just the code page message.
        ADOConnection6.setConnectionString(settings_.SQLI);
        ADOConnection6.open(settings_.SYSUSER, settings_.SYSPASS);
        // Set after the open succeeds; a failure leaves it false, so the next call tries again.
        ImpOtvorena = true;
        checkCodePage(ADOConnection6, QStringLiteral("PREVODY"));
        return true;
    } catch (const DbError&) {
        ui_.failure(QStringLiteral("Nepodarilo sa otvoriť importovaciu databázu. Program sa nespustí."));
        return false;
    }
}

void Databases::CloseBDS_BKD_IMP() {
    // Results are closed before the connections they are read on.
    for (DbQuery* q : {&ADOQuery11, &ADOQuery12, &ADOQuery13, &ADOQuery51, &ADOQuery52, &ADOQuery61,
                       &ADOQuery62})
        q->close();
    ADOConnection1.close();
    ADOConnection_1.close();
    // The names go with the connections: left set, the next Open_BKD or Open_2BKD with the same
    // name would return success on a closed connection.
    AktBKD.id = 0;
    AktBKD.name.clear();
    DruhaBKD.clear();
    ADOConnection5.close();
    ADOConnection6.close();
    // A closed PREVODY connection is no longer open: the next import opens it again.
    ImpOtvorena = false;
}
