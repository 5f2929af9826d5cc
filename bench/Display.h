#pragma once
// The display of the GUI benchmarks. Their verdict is taken on a display (xcb), as a user sees the
// module: the one given in DISPLAY, or a virtual one (Xvfb) the benchmark starts for itself.
// Without either there is no verdict. The same figures without a display (offscreen) are printed
// beside, from a child run of the same program, with no verdict of their own.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace bench {

// This program's own file.
inline QString ownExecutable() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? QString::fromLocal8Bit(path, int(n)) : QString();
}

// Call first in main, before any application object. Returns when the verdict can be taken here
// (a display is given) or when this run is one of the benchmark's own child runs (beside: the
// offscreen figures, or a run whose parent chose its platform). Otherwise runs the program on a
// virtual display of its own (Xvfb) and ends with its exit status, or prints "no display: no
// verdict" and ends with 2. The server picks a free display number itself and writes it on its
// standard output (-displayfd): two benchmarks started at once never share a server.
inline void needDisplay(int argc, char** argv, bool childRun) {
    if (childRun || !qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!childRun) qputenv("QT_QPA_PLATFORM", "xcb");
        return;
    }
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (qEnvironmentVariableIsEmpty("DM_BENCH_XVFB") && !server.isEmpty()) {
        QProcess xvfb;
        xvfb.setStandardErrorFile(QProcess::nullDevice());
        xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QByteArray number;
        while (xvfb.waitForReadyRead(10000)) {
            number += xvfb.readAllStandardOutput();
            if (number.contains('\n')) break;
        }
        number = number.trimmed();
        if (number.isEmpty()) {
            xvfb.kill();
            xvfb.waitForFinished();
            std::fprintf(stderr, "the virtual display (Xvfb) did not start\n");
            std::exit(1);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
        env.insert(QStringLiteral("DM_BENCH_XVFB"), QStringLiteral("1"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QStringList args;
        for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        std::fflush(stdout);
        p.start(ownExecutable(), args);
        const bool finished = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit;
        xvfb.terminate();
        if (!xvfb.waitForFinished(5000)) {
            xvfb.kill();
            xvfb.waitForFinished();
        }
        if (finished) std::exit(p.exitCode());
        std::fprintf(stderr, "the run on the virtual display failed\n");
        std::exit(1);
    }
    std::printf("no display: no verdict (set DISPLAY, or install xvfb for a virtual one)\n");
    std::exit(2);
}

// Which display the verdict is taken on, for the output.
inline const char* displayName() {
    return qEnvironmentVariableIsSet("DM_BENCH_XVFB") ? "xcb on a virtual display (Xvfb)" : "xcb";
}

// Runs this program again offscreen with the arguments, its output forwarded. False when it
// failed (its figures count for nothing then, but say so).
inline bool runBeside(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(stdout);
    p.start(ownExecutable(), arguments);
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) std::printf("the offscreen run beside failed\n");
    return ok;
}

}  // namespace bench
