// Start-up of the module in mode 2 on the embedded engine, from the start of its process to the
// first paint of its main window, against the floor: a minimal Qt Widgets program of our own
// (startup_floor) started the same way. The two are started in turn over several rounds in one
// run; the verdict is the median of the per-round ratios. Target: at most 1.2x.
// The verdict is taken on a display (xcb), as a user starts the module: the one given, or a
// virtual one (Xvfb) this program starts for itself; without either there is none. The
// same rounds without a display (offscreen) are printed beside it, without a verdict.
#include "Display.h"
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
    int rounds = 11;
    bench::Args("gui_startup", "Start-up of the module in mode 2 to its first paint against a minimal Qt Widgets "
                               "program (startup_floor), on a display; offscreen figures beside.")
        .number("--rounds", rounds, 1, 100000, "rounds counted (11)")
        .parse(argc, argv);
    // The platform of each started program is chosen here: this process needs a display only for
    // them, so it starts a virtual one for itself when none is given.
    bench::needDisplay(argc, argv, false);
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

    const QStringList platforms{QStringLiteral("xcb"), QStringLiteral("offscreen")};
    const double target = 1.2;

    bench::printLoad("at start");
    std::printf("caches: warm (one uncounted round of both first: the programs, their libraries and the demo "
                "databases in the system's cache)\n");
    std::printf("floor: startup_floor, a minimal Qt Widgets program (a main window with one label) built with the "
                "same flags, started the same way\n");
    std::printf("verdict: the median of the per-round ratios module / floor, each from its process start to its "
                "first paint, on %s; target <= %.2fx; the offscreen figures beside have no verdict\n",
                bench::displayName(), target);
    bool ok = true;
    for (const QString& platform : platforms) {
        const bool verdict = platform == platforms.front();
        const bench::Pairs p = bench::alternate(
            rounds, 1, [&] { return firstPaint(module, {executable, QStringLiteral("2")}, source, platform); },
            [&] { return firstPaint(floor, {}, source, platform); });
        const QByteArray what = QStringLiteral("start-up in mode 2 to the first paint (%1)").arg(platform).toUtf8();
        // A round without a first paint on either platform fails the run.
        ok = bench::report(what.constData(), p, verdict ? target : 0) && ok;
    }
    bench::printLoad("at the end");
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
