/*
 * Builds the ordered list of places for the module INI and picks the first that holds a file.
 * moduleIniCandidates() makes the list, and locateModuleIni() walks it and reports it when nothing
 * is found.
 */
#include "settings/ModuleIniSearch.h"

#include "settings/Nastavenia.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kFileName = QStringLiteral("datovy_modul.INI");

QString userConfigFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
}
}  // namespace

QString userModuleIni() { return userConfigFolder() + QStringLiteral("/datovy_modul/") + kFileName; }

QStringList moduleIniCandidates(const QString& executablePath, const QString& iniFileName) {
    QStringList places;
    if (iniFileName.isEmpty()) {
        places << moduleIniPath(executablePath);
    } else {
        const QString fileName = QFileInfo(executablePath).fileName();
        // The folder is cut from the path as given: "/opt/m/cli" with "x.INI" gives
        // "/opt/m/x.INI", and a bare program name gives "x.INI" alone.
        places << executablePath.left(executablePath.size() - fileName.size()) + iniFileName;
    }
    places << userModuleIni() << kSystemModuleIni;
    return places;
}

QString locateModuleIni(const QString& executablePath, const QString& iniFileName, std::FILE* report) {
    const QStringList places = moduleIniCandidates(executablePath, iniFileName);
    // isFile() passes over a folder that bears the INI's name.
    for (const QString& place : places)
        if (QFileInfo(place).isFile()) return place;
    if (report) {
        QByteArray text = "Inicializačný súbor modulu sa nenašiel na žiadnom z týchto miest:\n";
        for (const QString& place : places) text += "  " + place.toUtf8() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), report);
        std::fflush(report);
    }
    // The list has three entries in either case, so this is the place beside the executable.
    return places.value(0);
}
