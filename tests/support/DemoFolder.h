#pragma once
// Fixtures on real SQLite files made by the project's own demo generator.
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <vector>

// The demo installation, written once per test process into a temporary folder.
class DemoFolder {
public:
    static const DemoFolder& shared();
    // The same installation with PREVODY as it stands before any import (write-backs empty).
    static const DemoFolder& freshPrevody();
    QString path() const { return dir_.path(); }
    QString database(const QString& name) const;  // folder/<name>.sqlite

private:
    explicit DemoFolder(bool fresh);
    QTemporaryDir dir_;
};

// A QSQLITE connection on one file, closed and removed with the object.
class SqliteFile {
public:
    explicit SqliteFile(const QString& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    QSqlDatabase& db() { return db_; }
    bool isOpen() const { return db_.isOpen(); }
    // The first column of the first row; invalid when the statement fails or has no row.
    QVariant scalar(const QString& sql);
    // All rows; throws std::runtime_error when the statement fails.
    std::vector<std::vector<QVariant>> rows(const QString& sql);

private:
    QString name_;
    QSqlDatabase db_;
};
