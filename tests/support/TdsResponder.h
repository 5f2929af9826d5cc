#pragma once
// The SQL Server end of the real driver stack for one test: tests/tds/responder.py on a free
// loopback port, answering what QODBC -> unixODBC -> FreeTDS sends by the rules the test gives,
// and logging every request. The process ends with the object (or by itself at its time limit).
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TdsResponder {
public:
    // Starts the responder with the rules, a JSON array as text (see responder.py); it lives at
    // most timeLimitSeconds. The collation is the server's (responder.py --collation; empty:
    // Slovak_CI_AS).
    explicit TdsResponder(const QByteArray& rules = "[]", int timeLimitSeconds = 30,
                          const QString& collation = QString());
    ~TdsResponder();
    TdsResponder(const TdsResponder&) = delete;
    TdsResponder& operator=(const TdsResponder&) = delete;

    // Listening; otherwise error() says why.
    bool ready() const { return ready_; }
    const QString& error() const { return error_; }
    int port() const { return port_; }
    // The connection-string prefix the module appends a database name to.
    QString prefix() const;

    // Every log entry so far, in order.
    QList<QJsonObject> log() const;
    // The requests the module sent (batch, rpc and tm entries), without the statements the driver
    // stack sends by itself when it connects (the type probe, Qt's SET statement).
    QList<QJsonObject> requests() const;
    // The texts of requests().
    QStringList statements() const;
    // Entries of one event ("login", "attention", "disconnect", ...).
    QList<QJsonObject> events(const QString& event) const;
    // Attentions after the given request (an entry of requests()) on its connection.
    int attentionsAfter(const QJsonObject& request) const;
    // Waits until the log satisfies the condition; false after timeoutMs.
    bool waitFor(const std::function<bool(const QList<QJsonObject>&)>& condition, int timeoutMs = 5000) const;

    // A rule answering an exact text with the given reply items (a JSON array as text); with
    // times above 0 it answers that many requests at most.
    static QByteArray rule(const QString& sql, const QByteArray& reply = "[]", int times = 0);
    // A reply item with one result set: columns as [["NAME", "type"], ...], rows as JSON arrays.
    static QByteArray result(const QByteArray& columns, const QByteArray& rows);

private:
    bool start(const QByteArray& rules, int timeLimitSeconds, const QString& collation);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    bool ready_ = false;
    QString error_;
    QString logPath_;
};

// A JSON string literal of a text (quotes and escapes added), for building rules.
QByteArray jsonText(const QString& text);
