/*
 * Reads the start-up settings in two steps, the module INI and then the central INI it names, and
 * writes the backup date back into the central one. Nacitaj_Nastavenia() resets the result, lets
 * read() fill it and turns a failure into one message and the mode kEnded. The mode is settled
 * between the two files because it decides whether the prepared commands and the central INI are
 * read at all.
 */
#include "settings/Nastavenia.h"
#include "settings/IniFile.h"
#include "base/WholeNumber.h"
#include "base/Trim.h"
#include <QFileInfo>
#include <QLocale>
#include <exception>

namespace {

// Keeps the lowest eight bits, so 275 becomes mode 19.
AppModeT low8(int32_t value) { return AppModeT(uint32_t(value) & 0xFFu); }

void readModuleIni(const IniFile& ini, ModuleSettings& s) {
    s.CONFIG = ini.value("CESTY", "CONFIG");
    s.ZALOHY = trimBlanks(ini.value("CESTY", "ZALOHY"));
    s.Maximized = ini.integer("SETUP", "Maximized", 0) != 0;
    s.SQLI = ini.value("SETUP", "SQLI");
    s.DBUSER = ini.value("SETUP", "DBUSER");
    s.DBPASS = ini.value("SETUP", "DBPASS");
    s.SYSUSER = ini.value("SETUP", "SYSUSER");
    s.SYSPASS = ini.value("SETUP", "SYSPASS");
}

// Every place 1..POCET is filled in both lists, a missing key with an empty text.
void readPreparedCommands(const IniFile& ini, ModuleSettings& s) {
    // Only the lower 16 bits count: 65537 gives one command. A missing or non-numeric POCET gives
    // none.
    const uint16_t count = uint16_t(uint32_t(ini.integer("DBVIEWS", "POCET", 0)) & 0xFFFFu);
    s.DBVIEWS_NAZOV.clear();
    s.DBVIEWS_PRIKAZ.clear();
    s.DBVIEWS_NAZOV.reserve(count);
    s.DBVIEWS_PRIKAZ.reserve(count);
    for (int i = 1; i <= count; ++i) {
        s.DBVIEWS_NAZOV.append(ini.value("DBVIEWS", QString::number(i) + QLatin1String("NAZOV")));
        s.DBVIEWS_PRIKAZ.append(ini.value("DBVIEWS", QString::number(i) + QLatin1String("PRIKAZ")));
    }
}

void readCentralIni(const IniFile& ini, ModuleSettings& s) {
    s.SQLK = ini.value("DATABAZY", "SQLK");
    s.BDS = trimBlanks(ini.value("DATABAZY", "BDS"));
    s.BKD = ini.integer("DATABAZY", "BKD", 0);
    s.BOD = trimBlanks(ini.value("DATABAZY", "BOD"));
    s.BDU = trimBlanks(ini.value("DATABAZY", "BDU"));
    s.BDZ = trimBlanks(ini.value("DATABAZY", "BDZ"));
    // The name belongs to the BKD number just read, so one from an earlier reading must not
    // remain.
    s.BKD_DATABAZA.clear();
}

// Each failure has its own message. Unreadable covers a file that cannot be loaded or decoded as
// well as a first argument that is no number.
enum class Outcome { Ok, ModuleIniMissing, CentralIniMissing, Unreadable };

// Fills result as it goes, so a failure leaves the settings read up to that point in it.
Outcome read(const QString& moduleIni, const QStringList& arguments, const QString& executablePath,
             StartupSettings& result) {
    if (!QFileInfo(moduleIni).isFile())
        return Outcome::ModuleIniMissing;
    IniFile module;
    if (!module.load(moduleIni) || !module.readable())
        return Outcome::Unreadable;
    ModuleSettings& s = result.settings;
    readModuleIni(module, s);

    AppModeT mode = 0;
    if (!arguments.isEmpty()) {
        const auto number = parseInt32(arguments.first());
        if (!number)
            return Outcome::Unreadable;
        mode = low8(*number);
    }
    // Runs for an argument of 0 as well as for none. Without a usable APP_MOD the mode stays 0,
    // which only browses.
    if (appmode::isUnset(mode))
        mode = low8(module.integer("SETUP", "APP_MOD", 0));
    result.mode = mode;

    if (appmode::readsPreparedCommands(mode))
        readPreparedCommands(module, s);

    // Returns before the central INI is looked for, so SQLK, BDS and the other database settings
    // stay at their defaults here.
    if (appmode::isStandaloneSqlBrowser(mode)) {
        result.title = QFileInfo(executablePath).completeBaseName();
        return Outcome::Ok;
    }
    if (trimBlanks(s.CONFIG).isEmpty() || !QFileInfo(s.CONFIG).isFile())
        return Outcome::CentralIniMissing;
    IniFile central;
    if (!central.load(s.CONFIG) || !central.readable())
        return Outcome::Unreadable;
    readCentralIni(central, s);
    return Outcome::Ok;
}

}  // namespace

QString moduleIniPath(const QString& executablePath) {
    const QString fileName = QFileInfo(executablePath).fileName();
    const QString folder = executablePath.left(executablePath.size() - fileName.size());
    QString base = fileName;
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name: "/opt/.app" gives "/opt/.app.INI", while
    // "/opt/a.b.exe" gives "/opt/a.b.INI".
    if (dot > 0)
        base.truncate(dot);
    return folder + base + QLatin1String(".INI");
}

QString moduleIniMissingMessage(const QStringList& placesSearched) {
    if (placesSearched.isEmpty()) return msgModuleIniMissing;
    QString text = msgModuleIniMissing + QStringLiteral("\n\nHľadal sa na týchto miestach:");
    for (const QString& place : placesSearched) text += QStringLiteral("\n") + place;
    return text + QStringLiteral("\n\nPrvú ukážkovú inštaláciu vytvorí príkaz: datovy_modul_cli demo PRIEČINOK");
}

bool Nacitaj_Nastavenia(const QString& moduleIni, const QStringList& arguments,
                        const QString& executablePath, Interaction& ui, StartupSettings& result,
                        const QStringList& placesSearched) {
    result = StartupSettings{};
    Outcome outcome = Outcome::Unreadable;
    // An exception derived from std::exception ends as an unreadable file, so the user gets a
    // message and the caller false.
    try {
        outcome = read(moduleIni, arguments, executablePath, result);
    } catch (const std::exception&) {
        outcome = Outcome::Unreadable;
    }
    switch (outcome) {
    case Outcome::Ok:
        return true;
    case Outcome::ModuleIniMissing:
        ui.message(moduleIniMissingMessage(placesSearched));
        break;
    case Outcome::CentralIniMissing:
        ui.message(msgCentralIniMissing);
        break;
    case Outcome::Unreadable:
        ui.message(msgSettingsUnreadable);
        break;
    }
    // Replaces a mode that read() may already have stored, so the main window closes without
    // asking after a failed start.
    result.mode = appmode::kEnded;
    return false;
}

bool writeBackupDate(const QString& centralIni, const QString& dateText) {
    return IniFile::writeValue(centralIni, QStringLiteral("DATABAZY"), QStringLiteral("ZALOHA"), dateText);
}

// The text follows the machine's regional settings, so the same day may be written differently on
// two machines.
bool writeBackupDate(const QString& centralIni, const QDate& date) {
    return writeBackupDate(centralIni, QLocale::system().toString(date, QLocale::ShortFormat));
}
