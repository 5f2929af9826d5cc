#pragma once
// A database error raised by the layer: a failed open, a statement the engine refused.
#include <QString>
#include <stdexcept>

class QSqlQuery;

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, int number = 0, const QString& sqlState = QString())
        : std::runtime_error(text.toStdString()), text_(text), number_(number), sqlState_(sqlState) {}
    const QString& text() const { return text_; }
    // SQL Server's error number (0 when the server gave none) and the driver's SQLSTATE of the
    // first error record (empty on the embedded engine).
    int number() const { return number_; }
    const QString& sqlState() const { return sqlState_; }

    // The link to the server is gone (communication link failure, a time-out that cancelled the
    // statement): the connection is no longer usable as it stands.
    bool linkLost() const;
    // The server chose the statement as a deadlock victim and rolled its transaction back.
    bool deadlockVictim() const { return number_ == 1205; }
    // A primary key or unique index refused a row that another writer had just inserted.
    bool duplicateKey() const { return number_ == 2627 || number_ == 2601; }

    // The error of a statement that just failed, as the user reads it: the server's (or the
    // driver's) error texts and, when the server gave one, the error's number; the fallback when
    // nothing was said. The messages that came before the error (a backup's progress, a
    // procedure's prints) are left out.
    static DbError fromQuery(const QSqlQuery& query, const QString& fallback);

    // The embedded engine's text of a failure, with what to do when it says the file is damaged
    // or no database at all: "Databáza NAME je poškodená; obnovte ju zo zálohy. (engine's text)".
    static QString embeddedText(const QString& engineText, const QString& databaseName);

private:
    QString text_;
    int number_ = 0;
    QString sqlState_;
};
