// Start-up of the module in mode 2 on the embedded engine, from the start of its process to the
// first paint of its main window, against the floor: a minimal Qt Widgets program of our own
// (startup_floor) started the same way. The two are started in turn over several rounds in one
// run; the verdict is the median of the per-round ratios. Target: at most 1.3x.
// The verdict is taken on a display (xcb), as a user starts the module: the one given, or a
// virtual one (xvfb-run) this program starts itself under. The same rounds without a display
// (offscreen) are printed beside it; without any display they give the verdict.
#include "Rounds.h"
#include "tools/demo/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Starts the program and returns the milliseconds it reports to its first paint (< 0: none).
double firstPaint(const QString& program, const QStringList& arguments, const QString& workDir,
                  const QString& platform) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    env.insert(QStringLiteral("DM_BENCH_T0"), QString::number(now.tv_sec * 1000000000LL + now.tv_nsec));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    p.waitForFinished(60000);
    for (const QByteArray& line : p.readAll().split('\n'))
        if (line.startsWith("first-paint ")) return line.mid(12).toDouble();
    std::fprintf(stderr, "%s: no first paint\n", qPrintable(program));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsArgument(argc, argv, 1, 11);
    if (rounds < 1 || argc > 2) {
        std::fprintf(stderr, "usage: gui_startup [ROUNDS]   (ROUNDS a whole number from 1, 11 when none is given)\n");
        return 1;
    }
    // Without a display, once: the same program under a virtual one.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DM_BENCH_XVFB")) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (!xvfb.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            QCoreApplication probe(argc, argv);
            QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                             QCoreApplication::applicationFilePath()};
            args += QCoreApplication::arguments().mid(1);
            qputenv("DM_BENCH_XVFB", "1");
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(xvfb, args);
            if (p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit) return p.exitCode();
        }
    }
    QCoreApplication app(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const QString floor = QDir(here).filePath(QStringLiteral("startup_floor"));
    const QString module = QDir(here).filePath(QStringLiteral("gui_startup_module"));
    if (!QFileInfo(floor).isExecutable() || !QFileInfo(module).isExecutable()) {
        std::fprintf(stderr, "startup_floor and gui_startup_module must be built beside this program\n");
        return 1;
    }
    QTemporaryDir dir;
    QString error;
    if (!demo::writeDemoFolder(dir.path(), QString(), {}, true, &error)) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(error));
        return 1;
    }
    // The module INI lies beside the executable: the path given stands for it.
    const QString executable = QDir(dir.path()).filePath(QStringLiteral("datovy_modul"));
    // The language files are read from ./Language below the working directory.
    const QString source = qEnvironmentVariable("DM_SOURCE_DIR", QStringLiteral(DM_SOURCE_DIR_DEFAULT));

    // The platform of the verdict first, then the other one for comparison.
    const QString given = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    const QString verdictPlatform = !given.isEmpty() ? given : display ? QStringLiteral("xcb") : QStringLiteral("offscreen");
    QStringList platforms{verdictPlatform};
    if (verdictPlatform != QLatin1String("offscreen")) platforms << QStringLiteral("offscreen");

    std::printf("caches: warm (one uncounted round of both first: the programs, their libraries and the demo "
                "databases in the system's cache)\n");
    std::printf("verdict: the median of the per-round ratios module / minimal Qt Widgets program, each from its "
                "process start to its first paint, on platform %s%s\n", qPrintable(verdictPlatform),
                qEnvironmentVariableIsSet("DM_BENCH_XVFB") ? " (a virtual display)" : "");
    bool ok = true;
    for (const QString& platform : platforms) {
        const bool verdict = platform == verdictPlatform;
        const bench::Pairs p = bench::alternate(
            rounds, 1, [&] { return firstPaint(module, {executable, QStringLiteral("2")}, source, platform); },
            [&] { return firstPaint(floor, {}, source, platform); });
        const QByteArray what = QStringLiteral("start-up in mode 2 to the first paint (%1)").arg(platform).toUtf8();
        // A round without a first paint on either platform fails the run.
        ok = bench::report(what.constData(), p, verdict ? 1.3 : 0) && ok;
    }
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
