// datovy_modul_demo: creates the demo installation (databases and INI files) in a folder, and
// writes the same demo and the schema as SQL Server scripts.
#include "tools/demo/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <exception>

namespace {

// The option names are repeated by hand in the parsing loop of main, so a change to one has to be
// made in both.
const char* const kUsage =
    "Použitie: datovy_modul_demo --folder PRIEČINOK [--module-ini SÚBOR] [--scale N] [--big-level]\n"
    "                            [--big-branch] [--fresh-prevody] [--force]\n"
    "          datovy_modul_demo --tsql SÚBOR [--scale N] [--big-level] [--big-branch]\n"
    "          datovy_modul_demo --tsql-schema PRIEČINOK\n"
    "  --folder       vytvorí databázy BDS, BKD_DEMO, BKD_NOVA, PREVODY, BOD, BDU, BDZ (.sqlite)\n"
    "                 a centrálny INI súbor v priečinku\n"
    "  --module-ini   cesta INI súboru modulu (predvolene PRIEČINOK/datovy_modul.INI)\n"
    "  --scale N      N ďalších skladových kariet a N ďalších riadkov v každej tabuľke PREVODY\n"
    "  --big-level    parameter s 65 535 podriadenými (PARAM_05)\n"
    "  --big-branch   vetva s 10 000 uzlami (PARAM_05)\n"
    "  --fresh-prevody  PREVODY pred prvým importom: stĺpce spätného zápisu prázdne\n"
    "  --force        prepíše existujúce súbory\n"
    "  --tsql         zapíše ukážkové dáta ako skript pre SQL Server\n"
    "  --tsql-schema  zapíše skripty štruktúry databáz pre SQL Server\n";

// Returns the exit code 1, so that main can report and leave in one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves an existing file as it was.
bool save(const QString& path, const QString& text, QString* error) {
    QSaveFile f(path);
    // An empty text passes, since writing 0 bytes is not an error. When opening or writing fails,
    // commit is skipped and the temporary file is dropped.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        *error = QStringLiteral("Súbor sa nedá zapísať: %1 (%2)").arg(path, f.errorString());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString folder, moduleIni, tsql, tsqlSchema;
    demo::DemoOptions options;
    bool force = false;
    for (int i = 0; i < args.size(); ++i) {
        // The reference stays on the option even after value moves i, so the error message names
        // the option and not its value.
        const QString& a = args[i];
        // Takes the following argument and moves i past it. With --folder x --force, i goes from 0
        // to 1 here and the loop continues at --force. At the end of the list it returns false and
        // leaves the target unchanged.
        auto value = [&](QString* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--folder")) ok = value(&folder);
        else if (a == QLatin1String("--module-ini")) ok = value(&moduleIni);
        else if (a == QLatin1String("--tsql")) ok = value(&tsql);
        else if (a == QLatin1String("--tsql-schema")) ok = value(&tsqlSchema);
        else if (a == QLatin1String("--scale")) {
            QString n;
            ok = value(&n);
            // toInt overwrites ok, but a missing value is still caught: n is then empty, and an
            // empty string does not convert. 0 is accepted, while -1 converts and is refused by
            // the range test.
            options.scale = n.toInt(&ok);
            ok = ok && options.scale >= 0;
        } else if (a == QLatin1String("--big-level")) options.bigLevel = true;
        else if (a == QLatin1String("--big-branch")) options.bigBranch = true;
        else if (a == QLatin1String("--fresh-prevody")) options.freshPrevody = true;
        else if (a == QLatin1String("--force")) force = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Leaves before any output is created, because the work starts only after the whole
            // loop.
            std::fputs(kUsage, stdout);
            return 0;
        } else ok = false;
        if (!ok) return fail(QStringLiteral("Neplatný argument: %1\n%2").arg(a, QString::fromUtf8(kUsage)));
    }
    // At least one output must be asked for; --scale alone, for example, prints the usage and ends
    // with 1.
    if (folder.isEmpty() && tsql.isEmpty() && tsqlSchema.isEmpty()) return fail(QString::fromUtf8(kUsage));

    QString error;
    // The three outputs are independent and can be combined in one call. They run in this order,
    // and the first failure ends the program while earlier outputs stay.
    if (!folder.isEmpty()) {
        // force is handed over only here; the script files below are replaced without it.
        if (!demo::writeDemoFolder(folder, moduleIni, options, force, &error)) return fail(error);
        std::printf("Ukážkové databázy vytvorené v %s\n", QDir(folder).absolutePath().toLocal8Bit().constData());
    }
    if (!tsql.isEmpty()) {
        QString script;
        // Building the script reports errors by exception, unlike the folder, which uses the error
        // text.
        try {
            script = demo::demoTsql(options);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        if (!save(tsql, script, &error)) return fail(error);
    }
    if (!tsqlSchema.isEmpty()) {
        // mkpath also creates missing parent folders and succeeds when the folder already exists.
        if (!QDir().mkpath(tsqlSchema)) return fail(QStringLiteral("Priečinok %1 sa nedá vytvoriť.").arg(tsqlSchema));
        // Each entry gives a file name and its text. Scripts saved before a failure remain in the
        // folder.
        for (const auto& [name, text] : demo::schemaScripts())
            if (!save(QDir(tsqlSchema).filePath(name), text, &error)) return fail(error);
    }
    return 0;
}
