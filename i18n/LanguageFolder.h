#pragma once
// Where the language files are looked for. "./Language/" below the working directory comes
// first, as a module started from its own folder has always found them; a module started from
// a desktop menu (working directory: the home folder) finds them beside its executable, in the
// package's data folder relative to it ("../share/datovy_modul/Language/", so an unpacked copy
// of the package works wherever it lies), or in the system's data folder.
#include <QString>
#include <QStringList>

inline const QString kSystemLanguageFolder = QStringLiteral("/usr/share/datovy_modul/Language/");

// The folders in the order they are tried, each ending with "/"; the first stays relative to
// the working directory.
QStringList languageFolderCandidates(const QString& executableDir,
                                     const QString& systemFolder = kSystemLanguageFolder);
// The first folder that holds a language file (".lng"); "./Language/" when none does.
QString locateLanguageFolder(const QString& executableDir,
                             const QString& systemFolder = kSystemLanguageFolder);
