#pragma once
// A private copy of the demo installation in a temporary folder (copied from the demo copy of
// the test process, never generated again), with a session of the module on it: the
// settings of its connections, the answerer and a Session (Databases, Store, the operations).
// The variants the tests need are options; the databases are changed and read behind the
// module's back through sql().
#include "settings/ModuleSettings.h"
#include "session/Session.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqlFile.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class DemoInstallation {
public:
    struct Options {
        // The folder copied; empty: the shared demo (DemoFolder::shared()).
        QString from;
        // Only these databases; empty: every database, the two INI files (written for the copy's
        // folder) and the backup folder zalohy/.
        QStringList databases;
        // The copy in this folder of the temporary one, and the module INI at moduleIni (relative
        // to the temporary folder) instead of beside the databases: an installation whose INI
        // lies elsewhere.
        QString subfolder;
        QString moduleIni;
        bool login = true;     // SYSUSER and SYSPASS "sys"
        bool prevody = false;  // SQLI names the copy's PREVODY
        bool session = true;   // Databases and Store made at once (else by restart())
        Interaction* ui = nullptr;  // the session's answerer; null: the member ui

        Options& copyOf(const QString& folder) { return set(from, folder); }
        Options& only(const QStringList& names) { return set(databases, names); }
        Options& inFolder(const QString& folder, const QString& ini) { return set(subfolder, folder).set(moduleIni, ini); }
        Options& withoutLogin() { return set(login, false); }
        Options& withPrevody() { return set(prevody, true); }
        Options& withoutSession() { return set(session, false); }
        Options& answeredBy(Interaction& i) { return set(ui, &i); }

    private:
        template <class T, class V>
        Options& set(T& field, const V& value) {
            field = value;
            return *this;
        }
    };

    DemoInstallation();
    explicit DemoInstallation(const Options& options);
    virtual ~DemoInstallation();
    DemoInstallation(const DemoInstallation&) = delete;
    DemoInstallation& operator=(const DemoInstallation&) = delete;

    QTemporaryDir dir;
    Options options;
    ModuleSettings settings;
    ScriptedInteraction ui;
    // The session on the copy's settings; db and store are its parts (null without a session).
    std::unique_ptr<Session> session;
    Databases* db = nullptr;
    Store* store = nullptr;

    QString path() const;                    // the folder of the databases
    QString file(const QString& name) const;  // path()/<name>.sqlite
    QString moduleIni() const;
    // SQL on a database file of the copy (by default the demo BKD).
    SqlFile sql(const QString& name) const { return SqlFile(file(name)); }
    SqlFile sql() const;

    // A fresh copy of one database from a folder (the session is closed first); the options'
    // folder when none is given.
    void copy(const QString& name, const QString& from = QString());
    // A new session on the copy; the old one is closed first.
    virtual void restart();
    // Fresh copies of every database of the installation and a new session: the state after
    // construction again, for a test that runs its cases one after another.
    void renew();
    // The session closed: every connection, then the session's parts.
    virtual void close();

private:
    QStringList copied_;  // the databases of the installation
    QString source() const;
    Interaction& interaction() { return options.ui ? *options.ui : ui; }
};
