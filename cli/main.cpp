// datovy_modul_cli: the functions panel of the module from a terminal, for scripts and scheduled
// jobs. Qt Core only: it needs no display.
#include "cli/CliDemo.h"
#include "cli/CliInteraction.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "imports/ImportRun.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <unistd.h>

#ifndef DM_VERSION
#define DM_VERSION "0"
#endif

namespace {

// A terminal whose TERM names one that knows the escapes of the redrawn progress line.
bool redrawableTerminal(int fd) {
    if (::isatty(fd) != 1) return false;
    const char* term = std::getenv("TERM");
    return term && *term && std::strcmp(term, "dumb") != 0;
}

// Standard output flushed: a message that could not be written (a full disk, a closed pipe) is
// a failure of the command, told on standard error.
int flushed(int code) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    const int error = errno;
    std::fprintf(stderr, "datovy_modul_cli: zápis na štandardný výstup zlyhal%s%s\n", error ? ": " : ".",
                 error ? std::strerror(error) : "");
    return code == kCliOk ? kCliFailed : code;
}

// Ctrl+C during the imports: the running import stops at its next node and rolls back, and the
// command tells what was kept. A second Ctrl+C ends the process as usual.
void stopImports(int) { ImportRun::requestStop(); }

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = stopImports;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<CliOptions> options = parseCliOptions(QCoreApplication::arguments().mid(1), error);
    if (!options) {
        std::fprintf(stderr, "datovy_modul_cli: %s\nPomoc: datovy_modul_cli --help\n", error.toUtf8().constData());
        return kCliUsage;
    }
    if (options->help) {
        std::fputs(cliUsage().toUtf8().constData(), stdout);
        return kCliOk;
    }
    if (options->version) {
        std::printf("datovy_modul_cli %s\n", DM_VERSION);
        return kCliOk;
    }
    if (options->command == QLatin1String("demo")) return runDemoCommand(*options, QCoreApplication::applicationFilePath());
    if (options->command == QLatin1String("import")) catchInterrupts();
    CliInteraction::Streams streams;
    streams.terminalIn = ::isatty(STDIN_FILENO) == 1;
    streams.terminalErr = redrawableTerminal(STDERR_FILENO);
    CliInteraction ui(streams, options->answerAll, options->answers);
    CliSession session(*options, ui, QCoreApplication::applicationFilePath());
    return session.run();
}

}  // namespace

int main(int argc, char** argv) { return flushed(run(argc, argv)); }
