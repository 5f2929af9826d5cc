#include "tests/support/DemoFolder.h"

#include "tools/demo/DemoData.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

const DemoFolder& DemoFolder::shared() {
    static const DemoFolder folder(false);
    return folder;
}

const DemoFolder& DemoFolder::freshPrevody() {
    static const DemoFolder folder(true);
    return folder;
}

DemoFolder::DemoFolder(bool fresh) {
    QString error;
    demo::DemoOptions options;
    options.freshPrevody = fresh;
    if (!dir_.isValid() || !demo::writeDemoFolder(dir_.path(), QString(), options, true, &error))
        throw std::runtime_error(("demo folder: " + error).toStdString());
}

QString DemoFolder::database(const QString& name) const {
    return QDir(path()).filePath(name + QStringLiteral(".sqlite"));
}

SqliteFile::SqliteFile(const QString& path) : name_(QStringLiteral("test_") + QUuid::createUuid().toString()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db_.open();
}

SqliteFile::~SqliteFile() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QVariant SqliteFile::scalar(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
}

std::vector<std::vector<QVariant>> SqliteFile::rows(const QString& sql) {
    QSqlQuery q(db_);
    if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + " [" + sql + "]").toStdString());
    std::vector<std::vector<QVariant>> out;
    while (q.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < q.record().count(); ++i) row.push_back(q.value(i));
        out.push_back(std::move(row));
    }
    return out;
}
