/*
 * Starts a Python script that plays the SQL Server for a test and reads back what it logged.
 * Construction picks a port, writes the rules into a temporary folder and waits until the script
 * reports that it listens. After that the log file is the only source of answers: each query
 * parses it afresh, and the narrower views filter that list. Destruction stops the process before
 * the folder with its files goes.
 */
#include "tests/support/TdsResponder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port nothing listens on right now: bound to port 0 and closed again.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int port = 0;
    socklen_t len = sizeof a;
    // Port 0 lets the kernel choose, and getsockname tells what it chose. If either call fails,
    // port stays 0, which start() reports as no free port.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

QString responderScript() {
    QString source = qEnvironmentVariable("DM_SOURCE_DIR");
#ifdef DM_SOURCE_DIR_DEFAULT
    if (source.isEmpty()) source = QStringLiteral(DM_SOURCE_DIR_DEFAULT);
#endif
    return QDir(source).filePath(QStringLiteral("tests/tds/responder.py"));
}

// The statements the driver stack sends by itself on every connection.
bool stackOwn(const QJsonObject& e) {
    const QString rule = e.value(QStringLiteral("rule")).toString();
    // The module's own question after connecting (the database's code page) counts with them.
    return rule == QLatin1String("default:type probe") || rule == QLatin1String("default:set options") ||
           rule == QLatin1String("default:unicode probe") || rule == QLatin1String("default:code page");
}

bool isRequest(const QJsonObject& e) {
    const QString event = e.value(QStringLiteral("event")).toString();
    return event == QLatin1String("batch") || event == QLatin1String("rpc") || event == QLatin1String("tm");
}

}  // namespace

// QJsonDocument holds an array or an object, not a bare string, so the text is wrapped in an array
// and the brackets are cut off again: ["abc"] becomes "abc".
QByteArray jsonText(const QString& text) {
    const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return doc.mid(1, doc.size() - 2);
}

// Only sql is escaped; reply goes in as it is and must already be valid JSON. With times 2 the
// rule gains "times": 2 between its text and its reply.
QByteArray TdsResponder::rule(const QString& sql, const QByteArray& reply, int times) {
    const QByteArray limit = times > 0 ? ", \"times\": " + QByteArray::number(times) : QByteArray();
    return "{\"sql\": " + jsonText(sql) + limit + ", \"reply\": " + reply + "}";
}

QByteArray TdsResponder::result(const QByteArray& columns, const QByteArray& rows) {
    return "{\"result\": {\"columns\": " + columns + ", \"rows\": " + rows + "}}";
}

// A failed attempt leaves its text in error_ even when a later one succeeds, so ready() decides,
// not an empty error().
TdsResponder::TdsResponder(const QByteArray& rules, int timeLimitSeconds, const QString& collation) {
    // Another program may take the port between the probe and the bind: try a few.
    for (int attempt = 0; attempt < 3 && !ready_; ++attempt) ready_ = start(rules, timeLimitSeconds, collation);
}

TdsResponder::~TdsResponder() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(2000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
}

bool TdsResponder::start(const QByteArray& rules, int timeLimitSeconds, const QString& collation) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    port_ = freePort();
    if (port_ == 0) {
        error_ = QStringLiteral("no free port");
        return false;
    }
    const QString rulesPath = dir_.filePath(QStringLiteral("rules.json"));
    // The port in the name keeps the log of a retry on another port apart from that of the failed
    // attempt.
    logPath_ = dir_.filePath(QStringLiteral("log-%1.jsonl").arg(port_));
    QFile f(rulesPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(rules) != rules.size()) {
        error_ = QStringLiteral("rules not written");
        return false;
    }
    // Closing flushes the buffered rules to disk; the script started below has to find them
    // complete.
    f.close();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{responderScript(), QStringLiteral("--port"), QString::number(port_), QStringLiteral("--rules"),
                     rulesPath, QStringLiteral("--log"), logPath_, QStringLiteral("--time-limit"),
                     QString::number(timeLimitSeconds)};
    if (!collation.isEmpty()) args << QStringLiteral("--collation") << collation;
    process_->start(QStringLiteral("python3"), args);
    QElapsedTimer t;
    t.start();
    QByteArray out;
    // Output is collected across reads because the word may arrive in pieces. The wait ends early
    // when the process has exited, and otherwise after about 10 seconds.
    while (t.elapsed() < 10000 && !out.contains("listening")) {
        if (process_->state() == QProcess::NotRunning) break;
        process_->waitForReadyRead(200);
        out += process_->readAllStandardOutput();
    }
    if (out.contains("listening")) return true;
    error_ = QStringLiteral("responder did not start: ") + QString::fromUtf8(process_->readAllStandardError());
    process_->kill();
    process_->waitForFinished(2000);
    return false;
}

QString TdsResponder::prefix() const {
    return QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=%1;TDS_Version=7.4;ClientCharset=UTF-8;Database=")
        .arg(port_);
}

// A line still being written does not parse as an object and is left out until a later call reads
// it whole. A log file that cannot be opened gives an empty list.
QList<QJsonObject> TdsResponder::log() const {
    QList<QJsonObject> entries;
    QFile f(logPath_);
    if (!f.open(QIODevice::ReadOnly)) return entries;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject()) entries << doc.object();
    }
    return entries;
}

QList<QJsonObject> TdsResponder::requests() const {
    QList<QJsonObject> out;
    for (const QJsonObject& e : log())
        if (isRequest(e) && !stackOwn(e)) out << e;
    return out;
}

QStringList TdsResponder::statements() const {
    QStringList out;
    for (const QJsonObject& e : requests()) out << e.value(QStringLiteral("sql")).toString();
    return out;
}

QList<QJsonObject> TdsResponder::events(const QString& event) const {
    QList<QJsonObject> out;
    for (const QJsonObject& e : log())
        if (e.value(QStringLiteral("event")).toString() == event) out << e;
    return out;
}

// The request is found by comparing whole entries, so it must be passed unchanged; one that is not
// in the log gives 0. Attentions of other connections are not counted.
int TdsResponder::attentionsAfter(const QJsonObject& request) const {
    const int conn = request.value(QStringLiteral("conn")).toInt();
    bool after = false;
    int n = 0;
    for (const QJsonObject& e : log()) {
        if (e == request) after = true;
        else if (after && e.value(QStringLiteral("conn")).toInt() == conn &&
                 e.value(QStringLiteral("event")).toString() == QLatin1String("attention"))
            ++n;
    }
    return n;
}

bool TdsResponder::waitFor(const std::function<bool(const QList<QJsonObject>&)>& condition,
                           int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    while (true) {
        // The condition is tested before the time, so it runs at least once even with a timeout of
        // 0. Between tests the caller's Qt events are processed, which lets work driven by the
        // event loop go on.
        if (condition(log())) return true;
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}
