/*
 * Gives a test its own throwaway copy of a folder of SQLite databases and keeps at most one
 * session open on it. The constructor settles the list of names, copies the files, writes the INI
 * files for a whole copy, fills the connection settings and only then may start the session. db
 * and store point into that session, so they are usable only between restart() and close().
 */
#include "tests/support/DemoInstallation.h"

#include "tools/demo/DemoData.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

DemoInstallation::DemoInstallation() : DemoInstallation(Options{}) {}

DemoInstallation::DemoInstallation(const Options& o) : options(o) {
    if (!dir.isValid() || !QDir().mkpath(path())) throw std::runtime_error("no temporary folder");
    const bool whole = options.databases.isEmpty();
    if (whole)
        for (const QString& f : QDir(source()).entryList({QStringLiteral("*.sqlite")}, QDir::Files))
            copied_ << QFileInfo(f).completeBaseName();
    else
        copied_ = options.databases;
    // completeBaseName() cuts only the last suffix, so a.b.sqlite is listed as a.b, and copy() and
    // file() add the suffix back to reach the same file.
    for (const QString& name : copied_) copy(name);
    if (whole) {
        QDir(path()).mkpath(QStringLiteral("zalohy"));
        writeText(QDir(path()).filePath(demo::kCentralIniName), demo::centralIniText(path()));
        QDir().mkpath(QFileInfo(moduleIni()).absolutePath());
        writeText(moduleIni(), demo::moduleIniText(path()));
    }
    // The prefix ends in "Database=": SQLK leaves the name open, while SQLI below is completed
    // with one.
    settings.SQLK = fixture::embeddedPrefix(path());
    if (options.login) settings.SYSUSER = settings.SYSPASS = QStringLiteral("sys");
    if (options.prevody) settings.SQLI = fixture::embeddedPrefix(path()) + demo::kPrevodyName;
    // Inside a constructor the virtual call reaches only this class's restart(). A derived class
    // that overrides it must pass withoutSession() and call restart() from its own constructor.
    if (options.session) restart();
}

DemoInstallation::~DemoInstallation() { close(); }

QString DemoInstallation::source() const {
    return options.from.isEmpty() ? DemoFolder::shared().path() : options.from;
}

QString DemoInstallation::path() const {
    return options.subfolder.isEmpty() ? dir.path() : dir.filePath(options.subfolder);
}

QString DemoInstallation::file(const QString& name) const {
    return QDir(path()).filePath(name + QStringLiteral(".sqlite"));
}

QString DemoInstallation::moduleIni() const {
    return options.moduleIni.isEmpty() ? QDir(path()).filePath(demo::kModuleIniName) : dir.filePath(options.moduleIni);
}

SqlFile DemoInstallation::sql() const { return sql(demo::kDemoBkdName); }

void DemoInstallation::copy(const QString& name, const QString& from) {
    // db is still null while the constructor copies, so there is nothing to close then.
    if (db) db->CloseBDS_BKD_IMP();
    const QString source = QDir(from.isEmpty() ? this->source() : from).filePath(name + QStringLiteral(".sqlite"));
    // QFile::copy() refuses to overwrite, so the earlier copy has to go first.
    QFile::remove(file(name));
    if (!QFile::copy(source, file(name))) throw std::runtime_error("cannot copy " + name.toStdString());
    // Writable whatever the source's files allow.
    QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner);
}

void DemoInstallation::restart() {
    close();
    session = std::make_unique<Session>(settings, interaction());
    db = &session->db;
    store = &session->store;
}

void DemoInstallation::renew() {
    close();
    // Only the databases are brought back; the INI files stay as they are.
    for (const QString& name : copied_) copy(name);
    restart();
}

void DemoInstallation::close() {
    // Both point into the session and are cleared before it goes. A second close() finds
    // everything null and does nothing.
    db = nullptr;
    store = nullptr;
    session.reset();  // its connections closed
}
