#pragma once
// A database error raised by the layer: a failed open, a statement the engine refused.
#include <QString>
#include <stdexcept>

class QSqlQuery;

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

    // The error of a statement that just failed, as the user reads it: the server's (or the
    // driver's) error texts and, when the server gave one, the error's number; the fallback when
    // nothing was said. The messages that came before the error (a backup's progress, a
    // procedure's prints) are left out.
    static DbError fromQuery(const QSqlQuery& query, const QString& fallback);

private:
    QString text_;
};
