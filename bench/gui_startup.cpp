// Start-up of the module in mode 2 on the embedded engine, from the start of its process to the
// first paint of its main window, against the floor: a minimal Qt Widgets program of our own
// (startup_floor) started the same way. The two are started in turn over several rounds in one
// run; the verdict is the median of the per-round ratios. Target: at most 1.3x.
#include "Rounds.h"
#include "store/schema/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Starts the program and returns the milliseconds it reports to its first paint (< 0: none).
double firstPaint(const QString& program, const QStringList& arguments, const QString& workDir) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

    const bench::Pairs p = bench::alternate(
        argc > 1 ? QByteArray(argv[1]).toInt() : 11, 1,
        [&] { return firstPaint(module, {executable, QStringLiteral("2")}, source); },
        [&] { return firstPaint(floor, {}, source); });
    std::printf("caches: warm (one uncounted round of both first: the programs, their libraries and the demo "
                "databases in the system's cache)\n");
    std::printf("verdict: the median of the per-round ratios module / minimal Qt Widgets program, each from its "
                "process start to its first paint (platform %s)\n",
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "offscreen" : qgetenv("QT_QPA_PLATFORM").constData());
    bool bad = false;
    for (double v : p.measured) bad = bad || v < 0;
    for (double v : p.floor) bad = bad || v < 0;
    const bool ok = bench::report("start-up in mode 2 to the first paint", p, 1.3) && !bad;
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
