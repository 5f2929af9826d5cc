#pragma once
// A server command that may run for a long time (BACKUP, RESTORE VERIFYONLY, RESTORE) sent on an
// ODBC statement of its own on a worker thread, with a time-out of its own (0: none): the calling
// thread meanwhile hands the elapsed time and the server's last "N percent processed." to a
// callback. The messages are read with SQLGetDiagRec after the execution and after each
// SQLMoreResults, as the driver hands them over; the command is read to its last result.
#include <QString>
#include <QVariantList>
#include <functional>

class DbConnection;

struct LongStatementState {
    qint64 elapsedMs = 0;
    int percent = -1;  // -1: the server has said nothing of its progress yet
};

// Runs sql with its bound values (texts as Unicode, as DbQuery binds them) on the SQL Server
// connection. Throws DbError with the server's error texts and number; the connection hears of
// the failure as of any statement's (a lost link closes it). `tick` is called on the calling
// thread about every quarter of a second and at each new percentage.
void runLongStatement(DbConnection& connection, const QString& sql, const QVariantList& params,
                      int timeoutSeconds, const std::function<void(const LongStatementState&)>& tick);

// The percentage of a progress message ("40 percent processed."); -1 for any other message.
int percentOfMessage(const QString& message);
