#pragma once
// SQL straight on one SQLite file, behind the module's back (as another user or program would):
// the one way the tests change a database file or read it outside the module. Each call opens
// the file for itself and closes it again, so nothing is held between calls.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class SqlFile {
public:
    explicit SqlFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // Whether the file exists and opens for reading.
    bool isOpen() const;
    // Runs statements in order (each may hold several); throws std::runtime_error naming the one
    // that failed.
    void run(const QStringList& statements) const;
    // The same, the error's text returned instead (empty when all ran).
    QString tryRun(const QStringList& statements) const;

    // The first column of the first row as the engine typed it (integer as qlonglong, real as
    // double, text, blob, NULL as an invalid variant); invalid when the statement fails or has no row.
    QVariant scalar(const QString& sql) const;
    // All rows, typed as scalar() does; throws std::runtime_error when the statement fails.
    std::vector<std::vector<QVariant>> rows(const QString& sql) const;
    // The first column of every row as SQLite writes it as text, "<NULL>" for NULL; throws
    // std::runtime_error when the file does not open or the statement fails.
    QStringList column(const QString& sql) const;
    QString value(const QString& sql) const { return column(sql).value(0); }
    // The same through a read-write connection, as the module opens one (it recovers a WAL that a
    // killed process left, which a read-only one may not do), waiting up to 5 s for a lock; a
    // failure is the one line "<error>".
    QStringList columnAsWriter(const QString& sql) const;

private:
    QString path_;
};
