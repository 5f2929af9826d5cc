// datovy_modul_cli: the functions panel of the module from a terminal, for scripts and scheduled
// jobs. Qt Core only: it needs no display.
#include "cli/CliDemo.h"
#include "cli/CliInteraction.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

#ifndef DM_VERSION
#define DM_VERSION "0"
#endif

int main(int argc, char** argv) {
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
    CliInteraction::Streams streams;
    streams.terminalIn = ::isatty(STDIN_FILENO) == 1;
    streams.terminalErr = ::isatty(STDERR_FILENO) == 1;
    CliInteraction ui(streams, options->answerAll, options->answers);
    CliSession session(*options, ui, QCoreApplication::applicationFilePath());
    return session.run();
}
