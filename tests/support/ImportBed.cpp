#include "tests/support/ImportBed.h"

#include "imports/ImportTable.h"
#include "tools/demo/DemoData.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

QStringList texts(const DbConnection& c) {
    QStringList out;
    for (const SentStatement& s : c.recorded()) out << s.sql;
    return out;
}

}  // namespace

ImportBed::ImportBed(const DemoFolder& from) {
    if (!dir.isValid()) throw std::runtime_error("no temporary folder");
    for (const QString& name : {demo::kNewBkdName, demo::kDemoBkdName, demo::kPrevodyName}) copy(name, from);
    settings.SQLK = fixture::embeddedPrefix(dir.path());
    settings.SQLI = fixture::embeddedPrefix(dir.path()) + demo::kPrevodyName;
    restart();
}

ImportBed::~ImportBed() {
    if (db) db->CloseBDS_BKD_IMP();
    importy.reset();
    store.reset();
    db.reset();
}

QString ImportBed::file(const QString& name) const { return QDir(dir.path()).filePath(name + QStringLiteral(".sqlite")); }

void ImportBed::copy(const QString& name, const DemoFolder& from) {
    if (db) db->CloseBDS_BKD_IMP();
    QFile::remove(file(name));
    if (!QFile::copy(from.database(name), file(name))) throw std::runtime_error("cannot copy " + name.toStdString());
    QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner);
}

void ImportBed::restart() {
    if (db) db->CloseBDS_BKD_IMP();
    importy.reset();
    store.reset();
    db.reset();
    db = std::make_unique<Databases>(settings, ui);
    store = std::make_unique<Store>(*db);
    importy = std::make_unique<Importy>(*db, *store);
}

bool ImportBed::open(const QString& name) {
    const bool ok = db->Open_BKD(name, name == demo::kNewBkdName ? demo::kNewBkdId : demo::kDemoBkdId, true);
    record();
    return ok;
}

bool ImportBed::openNewWithSkeleton() {
    if (!open(demo::kNewBkdName) || !importy->Kostra_BKD()) return false;
    ui = ScriptedInteraction();
    record();
    return true;
}

bool ImportBed::run(const char* kind, const QList<bool>& answers) {
    const ImportEntry* e = importtable::byKind(QString::fromLatin1(kind));
    if (!e) return false;
    ui.answers = answers;
    return (importy.get()->*e->operation)();
}

void ImportBed::change(const QString& name, const QStringList& statements) const {
    if (statements.isEmpty()) return;
    const QString connection = QStringLiteral("bed_change");
    std::string failed;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        c.setDatabaseName(file(name));
        if (!c.open()) failed = "cannot open " + name.toStdString();
        for (const QString& s : statements) {
            if (!failed.empty()) break;
            QSqlQuery q(c);
            if (!q.exec(s)) failed = (q.lastError().text() + QStringLiteral(" [") + s + QStringLiteral("]")).toStdString();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failed.empty()) throw std::runtime_error(failed);
}

QStringList ImportBed::column(const QString& name, const QString& sql) const { return fixture::column(file(name), sql); }

void ImportBed::record() {
    for (DbConnection* c : {&db->ADOConnection1, &db->ADOConnection6}) {
        c->clearRecorded();
        c->setRecording(true);
    }
}

QStringList ImportBed::bkdSent() const { return texts(db->ADOConnection1); }
QStringList ImportBed::prevodySent() const { return texts(db->ADOConnection6); }

QStringList ImportBed::prevodyBound() const {
    QStringList out;
    for (const SentStatement& s : db->ADOConnection6.recorded()) {
        QStringList values;
        for (const QVariant& v : s.params) values << v.toString();
        out << (values.isEmpty() ? s.sql : s.sql + QStringLiteral(" | ") + values.join(QStringLiteral(", ")));
    }
    return out;
}

QStringList ImportBed::bkdWrites() const {
    QStringList out;
    for (const QString& s : bkdSent())
        if (!s.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)) out << s;
    return out;
}

QStringList ImportBed::both() const {
    return fixture::dump(file(demo::kNewBkdName)) + fixture::dump(file(demo::kPrevodyName));
}
