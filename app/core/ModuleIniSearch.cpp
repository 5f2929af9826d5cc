/*
 * Works out where the module's ini file belongs, beside the executable when a file name is given.
 */
#include "app/core/ModuleIniSearch.h"

#include "app/core/Nastavenia.h"

#include <QFileInfo>

QStringList moduleIniCandidates(const QString& executablePath, const QString& iniFileName) {
    if (iniFileName.isEmpty()) return {moduleIniPath(executablePath)};
    const QString fileName = QFileInfo(executablePath).fileName();
    // "/opt/m/app" with "x.ini" loses the three characters of "app" and gives "/opt/m/x.ini".
    return {executablePath.left(executablePath.size() - fileName.size()) + iniFileName};
}

QString locateModuleIni(const QString& executablePath, const QString& iniFileName) {
    const QStringList places = moduleIniCandidates(executablePath, iniFileName);
    for (const QString& place : places)
        if (QFileInfo(place).isFile()) return place;
    // When no file exists, the first candidate is still returned.
    return places.value(0);
}
