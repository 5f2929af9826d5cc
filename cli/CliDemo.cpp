/*
 * Creates a demonstration installation and tells the user how to start it. Two checks come first
 * and write nothing: the module INI must not exist yet, and the target folder must be missing or
 * empty. One call then writes the databases and the INI files, and the closing hint is chosen by
 * searching for the module INI again, now that the new one is there. A refusal or failure ends in
 * one line on standard error and kCliFailed.
 */
#include "cli/CliDemo.h"

#include "cli/CliSession.h"
#include "settings/ModuleIniSearch.h"
#include "tools/demo/DemoData.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

int refuse(const QString& text) {
    std::fprintf(stderr, "datovy_modul_cli: %s\n", text.toUtf8().constData());
    return kCliFailed;
}

void say(const QString& text) { std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout); }

}  // namespace

int runDemoCommand(const CliOptions& options, const QString& executablePath) {
    const QString folder = QDir(options.arguments.value(0)).absolutePath();
    const QString moduleIni =
        options.moduleIni.isEmpty() ? userModuleIni() : QFileInfo(options.moduleIni).absoluteFilePath();
    // An INI of the user's is never replaced: it may be the one a real installation runs on.
    if (QFileInfo::exists(moduleIni))
        return refuse(QStringLiteral("Inicializačný súbor modulu %1 už existuje; ukážková inštalácia ho "
                                     "neprepíše. Iné miesto zvolí voľba --module-ini SÚBOR.")
                          .arg(moduleIni));
    const QDir dir(folder);
    // A folder that does not exist yet passes. Hidden and system entries count as content, so a
    // folder holding just a dot file is refused.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return refuse(QStringLiteral("Priečinok %1 nie je prázdny; ukážkové databázy sa zapíšu len do nového "
                                     "alebo prázdneho priečinka.")
                          .arg(folder));
    QString error;
    if (!demo::writeDemoFolder(folder, moduleIni, demo::DemoOptions(), false, &error)) return refuse(error);

    say(QStringLiteral("Ukážková inštalácia je vytvorená."));
    say(QStringLiteral("Databázy a centrálny inicializačný súbor: %1").arg(folder));
    say(QStringLiteral("Inicializačný súbor modulu: %1").arg(moduleIni));
    // Another INI may come before the new one in the search, or --module-ini may have put it where
    // the search does not look; then the plain start command would not reach this installation.
    const QString found = locateModuleIni(executablePath, QStringLiteral("datovy_modul.INI"), nullptr);
    if (found == moduleIni)
        say(QStringLiteral("Spustite ju príkazom: datovy_modul 2"));
    else if (QFileInfo(found).isFile())
        say(QStringLiteral("Programy nájdu najprv %1; túto inštaláciu použije datovy_modul_cli --ini %2.")
                .arg(found, moduleIni));
    else
        say(QStringLiteral("Programy ju nájdu len s voľbou datovy_modul_cli --ini %1.").arg(moduleIni));
    return kCliOk;
}
