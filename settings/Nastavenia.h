#pragma once
// The settings read at start: the module INI beside the executable, the mode from the command
// line, and the central INI that the module INI names. Also the one key the module ever writes,
// the date of the last complete backup in the central INI.
#include "settings/ModuleSettings.h"
#include "base/Interaction.h"
#include <QDate>
#include <QString>
#include <QStringList>

// The start-up messages of a failed read.
inline const QString msgModuleIniMissing =
    QStringLiteral("Nebolo možné nájsť inicializačný súbor modulu. Program sa nespustí.");
inline const QString msgCentralIniMissing =
    QStringLiteral("Nebolo možné nájsť centrálny inicializačný súbor. Program sa nespustí.");
inline const QString msgSettingsUnreadable =
    QStringLiteral("Nebolo možné načítať inicializčné parametre. Program sa nespustí.");

// The module INI: the executable's path with the extension of its file name replaced by ".INI"
// ("/opt/dm/datovy_modul" gives "/opt/dm/datovy_modul.INI", "C:/x/dm.exe" gives "C:/x/dm.INI").
QString moduleIniPath(const QString& executablePath);

// What the start reads.
struct StartupSettings {
    ModuleSettings settings;
    AppModeT mode = appmode::kEnded;  // also after a failed read
    QString title;        // mode 19 only: the executable's file name without path and extension
};

// Reads the module INI at moduleIni, the mode from the first of the arguments (the program itself
// not included) or else [SETUP] APP_MOD, the prepared commands when the mode is below 100, and,
// except in mode 19, the central INI named by [CESTY] CONFIG. On failure shows one of the three
// messages above through ui, sets the mode to 255 and returns false.
//
// The first argument is a whole number in the 32-bit range, with blanks around it and a sign
// allowed; its low 8 bits are the mode (300 gives 44, -5 gives 251). Anything else ("abc", "1e3",
// "1.0", "99999999999", an empty argument) cannot be read and gives the third message.
//
// placesSearched: where the module INI was looked for; a missing INI's message lists them after
// its text (a start from a desktop menu shows no standard error).
bool Nacitaj_Nastavenia(const QString& moduleIni, const QStringList& arguments,
                        const QString& executablePath, Interaction& ui, StartupSettings& result,
                        const QStringList& placesSearched = {});

// The message of a missing module INI, with the places searched after it.
QString moduleIniMissingMessage(const QStringList& placesSearched);

// Writes [DATABAZY] ZALOHA = dateText into the central INI, changing nothing else in it. False
// when the file does not exist, is read-only or cannot be replaced; the file is then untouched.
bool writeBackupDate(const QString& centralIni, const QString& dateText);
// The same with the date in the system's short date format.
bool writeBackupDate(const QString& centralIni, const QDate& date);
