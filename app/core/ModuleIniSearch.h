#pragma once
// Where the programs of the module look for the module INI. One list for the window and the
// command line, so that a new place is added for both at once.
#include <QString>
#include <QStringList>

// The places, in order. Beside the executable: for the module itself its own path with ".INI"
// (moduleIniPath); for a companion program such as the command line, iniFileName beside it.
QStringList moduleIniCandidates(const QString& executablePath, const QString& iniFileName = QString());
// The first place that holds a file; the first place when none does (the start-up message is
// then about that file).
QString locateModuleIni(const QString& executablePath, const QString& iniFileName = QString());
