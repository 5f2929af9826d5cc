#pragma once
// Where the programs of the module look for the module INI. One list for the window and the
// command line, so that a new place is added for both at once.
#include <QString>
#include <QStringList>
#include <cstdio>

// The system-wide place, after the one beside the executable and the user's own.
inline const QString kSystemModuleIni = QStringLiteral("/etc/datovy_modul/datovy_modul.INI");

// The user's own place: ${XDG_CONFIG_HOME:-~/.config}/datovy_modul/datovy_modul.INI.
QString userModuleIni();

// The places, in order. Beside the executable: for the module itself its own path with ".INI"
// (moduleIniPath); for a companion program such as the command line, iniFileName beside it. Then
// the user's configuration folder, ${XDG_CONFIG_HOME:-~/.config}/datovy_modul/datovy_modul.INI
// (an XDG_CONFIG_HOME that is no absolute path counts as unset), then kSystemModuleIni.
QStringList moduleIniCandidates(const QString& executablePath, const QString& iniFileName = QString());
// The first place that holds a file. When none does, the places searched are written to report
// (standard error) and the first place is returned: the start-up message is then about that file.
QString locateModuleIni(const QString& executablePath, const QString& iniFileName = QString(),
                        std::FILE* report = stderr);
