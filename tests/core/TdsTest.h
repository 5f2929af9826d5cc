#pragma once
// The fixture of the tests that run the module against the TDS responder through the real driver
// stack (QODBC -> unixODBC -> FreeTDS): a responder with the test's rules and the database side
// of the module pointed at it.
#include "db/Databases.h"
#include "db/Dialect.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TdsResponder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct TdsTest : ::testing::Test {
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<TdsResponder> server;
    std::unique_ptr<Databases> db;

    // The rules are a JSON array as text. Every connection is bounded to a few seconds, so a
    // statement that hangs ends the test quickly instead of at the module's 60 s.
    void start(const QByteArray& rules, int commandSeconds = 5, int responderSeconds = 60,
               const QString& collation = QString()) {
        server = std::make_unique<TdsResponder>(rules, responderSeconds, collation);
        ASSERT_TRUE(server->ready()) << server->error().toStdString();
        settings.SQLK = server->prefix();
        settings.SYSUSER = QStringLiteral("modul");
        settings.SYSPASS = QStringLiteral("tajne;heslo");
        settings.DBUSER = QStringLiteral("spravca");
        settings.DBPASS = QStringLiteral("ine}heslo");
        db = std::make_unique<Databases>(settings, ui);
        for (DbConnection* c : {&db->ADOConnection5, &db->ADOConnection1, &db->ADOConnection_1, &db->ADOConnection6})
            c->setTimeouts(5, commandSeconds);
    }

    // The version procedure answering v through its output parameter.
    static QByteArray versionRule(int v) {
        return QByteArrayLiteral(R"({"sql": "rx_popis_BD;1", "kind": "rpc", "reply": [{"output": [)") +
               QByteArray::number(v) + "]}]}";
    }

    // Texts as GoogleTest prints them readably in a failure.
    static std::vector<std::string> strings(const QStringList& texts) {
        std::vector<std::string> out;
        for (const QString& t : texts) out.push_back(t.toStdString());
        return out;
    }

    // The values bound to a request, as texts (numbers in decimal). A text the module bound as
    // its UTF-16LE bytes (a binary value the statement casts to nvarchar) is shown as the text
    // the server reads from it.
    static QStringList params(const QJsonObject& request) {
        QStringList out;
        const QJsonArray types = request.value(QStringLiteral("types")).toArray();
        const QJsonArray values = request.value(QStringLiteral("params")).toArray();
        for (int i = 0; i < values.size(); ++i) {
            const QJsonValue v = values[i];
            const QString type = types[i].toString();
            if (v.isString() && (type.startsWith(QLatin1String("varbinary")) || type == QLatin1String("image"))) {
                const QByteArray bytes = QByteArray::fromHex(v.toString().toLatin1());
                out << QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
            } else {
                out << (v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : v.toString());
            }
        }
        return out;
    }
    // A statement whose bound values are all texts, as the module sends it to SQL Server (each
    // text as its UTF-16LE bytes, cast to nvarchar by the statement).
    static QString asSent(const QString& sql) {
        return Dialect(Engine::SqlServer).withTextPlaceholders(sql, QList<bool>(int(sql.count('?')), true));
    }
    static QStringList asSent(const QStringList& sql) {
        QStringList out;
        for (const QString& s : sql) out << asSent(s);
        return out;
    }
};
