#pragma once
// Backups and restores of the system's databases. The database server writes and reads the
// backup files; the module picks the file names, runs the statements on ADOConnection1 through
// ADOQuery13 and records the date of the last complete backup in the central INI.
#include "db/Databases.h"
#include "db/RestoreRequirement.h"
#include "base/Outcome.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class Interaction;

// The messages of this part of the module.
namespace zalohy_msg {
inline const QString sprava = QStringLiteral("Správa dát");
inline const QString vPoriadku = QStringLiteral("Zálohovanie prebehlo v poriadku.");
inline const QString bezZaznamu = QStringLiteral("Nebolo možné vykonať záznam o vykonaní zálohy.");
inline const QString chybaPrefix = QStringLiteral("Nastala chyba pri načítavaní databázy: ");
}  // namespace zalohy_msg

class Zalohy {
public:
    Zalohy(Databases& db, Interaction& ui);

    // Makes the configured BKD current by its ID with language mutation 0; filled in by the
    // parameter store. Without it a backup connects to MASTER.
    std::function<bool(uint16_t idBkd, uint16_t mutacia)> Kontrola_BKD;
    // Today's date for the ZALOHA record.
    std::function<QDate()> dnes = [] { return QDate::currentDate(); };
    // The command line's answer to "Vytvoriť novú databázu …?" (--new); unset: the question is
    // asked.
    std::optional<bool> novaDatabaza;
    // "Záloha všetkých databáz" backs up every BKD of BKDS (--all-bkd; also [ZALOHY] VSETKY_BKD).
    bool vsetkyBkd = false;

    // Backs the database up into the next free file of the folder. Shows a message only when all
    // 1000 names are taken; a database error fails without a message, its text kept as the
    // reason. On SQL Server the name is claimed by creating the file exclusively (when the
    // module sees the folder), and the claim is removed again when the backup fails.
    Outcome Backup_DB(const QString& name, const QString& folder);
    // Restores the database from the file. Refused, with its message shown, once a BKD is open.
    // The backup set is verified (RESTORE VERIFYONLY) before RESTORE … REPLACE; a database error
    // fails without a message, its text kept as the reason for the caller to report.
    Outcome Restore_DB(const QString& file, const QString& name);

    // The actions below show their final message themselves (the outcome is then `shown`), the
    // reasons the database gave on the lines after it.
    // "Záloha všetkých databáz": BDS, BKD, BOD, BDU, BDZ in this order, errors collected, and the
    // ZALOHA record after a run without errors.
    Outcome backupAll();
    // "Záloha jednej databázy": asks for the name and backs that one database up.
    Outcome backupChosen();
    // The same for a name already known (the command line): folder check, backup, message.
    Outcome backupNamed(const QString& name);
    // "Načítanie databázy zo zálohy": a backup file, a database name, the restore. The file
    // dialog opens in the backup folder, or in fallbackFolder when none is configured.
    Outcome restoreChosen(const QString& fallbackFolder);
    // The same for a file and a name already known; a file that does not exist is reported.
    Outcome restoreNamed(const QString& file, const QString& name);

    // Embedded engine: what a backup of the database must hold to be restored: the configured
    // BDS its two lists, a BKD named in BKDS the catalogue's tables, each with a structure
    // version the module accepts; PREVODY its own tables; BOD, BDU and BDZ (whose schema the
    // module does not own) anything not recognisable as a BDS, BKD or PREVODY; nothing beyond a
    // complete database for any other name.
    std::optional<RestoreRequirement> requirementFor(const QString& name);

private:
    bool folderExists(Outcome& out);
    Outcome backupOne(const QString& name);
    Outcome restoreOne(const QString& file, const QString& name);
    QStringList bkdNames();
    // BACKUP, RESTORE VERIFYONLY and RESTORE on ADOConnection1 with the time-out CAS_OBNOVY; on
    // SQL Server on a worker thread, the progress window showing the elapsed time and the
    // server's percentage.
    void runLong(const QString& statement, const QVariantList& params, const QString& progress);
    // A name of BKDS or one of the databases the settings name (central INI, PREVODY).
    bool knownDatabase(const QString& name);
    // Asks before a restore creates a database nobody knows, or puts another database's backup
    // in place; the outcome when it must not go on.
    std::optional<Outcome> confirmTarget(const QString& file, const QString& name, const QString& source, bool known);
    // SQL Server: DatabaseName of the file's first backup set.
    QString backupDatabaseName(const QString& file);
    // SQL Server: a line saying the database's state when a failed restore left it not ONLINE.
    QString stateAfterFailure(const QString& name);
    void reattachUser();
    Databases& db_;
    Interaction& ui_;
};

// The backup folder joined with a file name; the folder may end with a separator or not.
QString joinBackupFolder(const QString& folder, const QString& fileName);
// folder/name_n.bak for the smallest n from 1 to 1000 that names no file yet; empty when all do.
QString nextBackupPath(const QString& folder, const QString& name, int from = 1);
// The same name claimed by creating the file exclusively, so that no other backup started at the
// same moment can take it. Empty when all 1000 names are taken; `claimed` false (and the path
// unclaimed) when the folder does not let the module create files.
QString claimBackupPath(const QString& folder, const QString& name, bool& claimed, int from = 1);
// The number n of a backup path …_n.bak; 0 for any other name.
int backupNumber(const QString& path);
// Whose backup a file of the embedded engine is: <name> of <name>_<n>.bak; empty for any other
// file name (unknown).
QString embeddedBackupDatabase(const QString& path);
// The database name proposed for a backup file: its file name without the last four characters.
QString proposedDatabaseName(const QString& path);

// The tables every construction-data database holds.
const QStringList& bkdTableNames();
// The tables of the import database PREVODY: a backup holding all of them is one of PREVODY.
const QStringList& prevodyTableNames();
