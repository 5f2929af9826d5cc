#pragma once
// The database side of the database form: its four connections, the query objects bound to them,
// the stored-procedure object of the version check and the connection state. Every statement of
// the module runs through here.
#include "settings/ModuleSettings.h"
#include "db/DbConnection.h"
#include "db/DbQuery.h"
#include "db/DbStoredProc.h"

#include <QString>
#include <cstdint>
#include <QSet>
#include <functional>

class DbError;
class Interaction;

using QuerySlot = uint8_t;

// The structure versions the module works with, by the kind of database (the version check of
// OpenBDS, Open_BKD and Open_2BKD, and what a restore of such a database must bring).
struct VersionRange {
    int min, max;
    constexpr bool accepts(int v) const { return v >= min && v <= max; }
};
inline constexpr VersionRange kBdsVersions{1, 3};
inline constexpr VersionRange kBkdVersions{1, 4};

struct AktBKDState {
    QString name;     // database open on ADOConnection1; empty when none
    uint16_t id = 0;  // its ID_BKD; 0 also for a database opened by the SQL browser
};

class Databases {
public:
    Databases(ModuleSettings& settings, Interaction& ui);
    ~Databases();

    // Connections.
    DbConnection ADOConnection5{QStringLiteral("BDS")};    // system database
    DbConnection ADOConnection1{QStringLiteral("BKD")};    // primary construction-data database
    DbConnection ADOConnection_1{QStringLiteral("BKD2")};  // second BKD, the source of a copy
    DbConnection ADOConnection6{QStringLiteral("IMP")};    // conversion database PREVODY

    // Query objects.
    DbQuery ADOQuery11, ADOQuery12, ADOQuery13;  // on ADOConnection1 (12 may point at the second)
    DbQuery ADOQuery51, ADOQuery52;              // on ADOConnection5
    DbQuery ADOQuery61, ADOQuery62;              // on ADOConnection6; 62 only through Exec
    DbStoredProc ADOStoredProc1;

    // Connection state.
    QString BdsNazov;  // name last passed to OpenBDS
    AktBKDState AktBKD;
    QString DruhaBKD;
    bool ImpOtvorena = false;
    bool ObjektyNacitane = false;

    // Set by ParameterStore's constructor (store/, a layer above this one) and cleared by its
    // destructor; nothing else sets it: loads the object anchors of the open BKD for Open_BKD.
    std::function<bool()> Nacitaj_Objekty_BKD;
    // Set only through Session::showConnectionWith (the start-up points it at status-bar panel
    // 0; tests record it): where "Konekt: …" is told. None: nowhere.
    std::function<void(const QString&)> ZobrazKonekt;

    // Runs sql on the query object of the slot and leaves its result open on the first row.
    // An empty text closes the slot and succeeds; an unknown slot or any error gives false.
    bool Query(QuerySlot slot, const QString& sql);
    bool Query_Sub(DbQuery& query, const QString& sql);
    // Runs a statement without rows; errors are thrown (DbError) for the caller to report.
    void Exec(DbQuery& query, const QString& statement, const QVariantList& params = {});
    DbQuery* slot(QuerySlot slot);
    // The text of the last database error that Query, Exec or a caller noted: the reason an
    // operation that ended with false gives its user. An operation clears it when it begins.
    const QString& lastError() const { return lastError_; }
    void clearLastError() { lastError_.clear(); }
    void noteError(const DbError& e);

    bool OpenBDS(const QString& name, AppModeT mode);
    bool Open_BKD(const QString& name, uint16_t id, bool nacitajObjekty);
    bool Open_2BKD(const QString& name);
    bool Open_IMP();
    void CloseBDS_BKD_IMP();

    // The structure version of a database just opened on the connection; throws DbError.
    int Verzia_Struktury(DbConnection& connection);
    // SQLK + name, after checking that the name cannot change what the string says; throws.
    QString connectionStringFor(const QString& prefix, const QString& name) const;
    // Closes the connection, points it at prefix + name and opens it with the given login.
    void reconnect(DbConnection& c, const QString& prefix, const QString& name, const QString& user,
                   const QString& password);

    ModuleSettings& settings() { return settings_; }
    Interaction& ui() { return ui_; }

    // SQL Server: says once per database when the collation of the one just opened on the
    // connection has a code page without the Slovak letters (Slovak_CI_AS has 1250).
    void checkCodePage(const DbConnection& c, const QString& name);

private:
    ModuleSettings& settings_;
    Interaction& ui_;
    QSet<QString> codePageTold_;
    QString lastError_;
};
