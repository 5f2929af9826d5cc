#pragma once
// A database error raised by the layer: a failed open, a statement the engine refused.
#include <QString>
#include <stdexcept>

class QSqlError;

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

    // The error of a statement as the user reads it: the server's (or the driver's) text and,
    // when the server gave one, its error number; the fallback when the driver said nothing.
    static DbError fromSql(const QSqlError& error, const QString& fallback);

private:
    QString text_;
};
