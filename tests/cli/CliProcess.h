#pragma once
// What the command-line tests share: datovy_modul_cli started with a clean environment and no
// input (so no question can be asked at a terminal), its exit code and output once it has ended,
// and how they are shown when a check fails.
#include "tests/support/ChildEnvironment.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

struct Result {
    int code = -1;  // -1: the process did not end normally
    QString out, err;
};

inline std::string show(const Result& r) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.code).arg(r.out, r.err).toStdString();
}

// Waits for the process (killing it after the time-out) and reads what it wrote.
inline Result finish(QProcess& p, int timeoutMs = 120000) {
    Result r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline void startCli(QProcess& p, const QString& ini, const QStringList& args) {
    p.setProgram(QStringLiteral(DM_CLI));
    p.setProcessEnvironment(childEnvironment());
    p.setArguments(QStringList{QStringLiteral("--ini"), ini} + args);
    p.start();
    p.closeWriteChannel();
}
