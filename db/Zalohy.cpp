/*
 * Backs up and restores databases of both engines through the shared query ADOQuery13 on
 * ADOConnection1. The entry points check the folder or the file, then reach Backup_DB() or
 * Restore_DB(), which run their long statements through runLong() and return an Outcome whose
 * message and reason the callers complete and show. A restore moves the connection to MASTER, asks
 * when the backup is not known to be the target's own, verifies the file, replaces the database
 * and then sets up the login in it. It is refused while AktBKD has a name, and it leaves
 * ADOConnection1 closed.
 */
#include "db/Zalohy.h"

#include "settings/Nastavenia.h"
#include "db/DbError.h"
#include "db/ConnectionString.h"
#include "db/Dialect.h"
#include "db/LongStatement.h"
#include "base/Interaction.h"
#include "base/Trim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kMaster = QStringLiteral("MASTER");
// Highest number tried for one database: when 1 to 1000 are all taken, no path is given and the
// backup is refused.
const int kMaxBackups = 1000;
// The server refuses to overwrite a backup file it keeps (RETAINDAYS with NOSKIP).
const int kProtectedMedium = 4030;

// The database name becomes part of a file name: it must not lead out of the backup folder.
bool usableInFileName(const QString& name) {
    // An empty name would give files called _1.bak; the two dot names hold no separator, so the
    // loop below would let them pass.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString folderOf(const QString& zalohy) {
    QString folder = zalohy;
    // The last remaining character is kept, so / stays / while /srv/zal// becomes /srv/zal.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}
}  // namespace

// An empty folder gives the bare file name. D:\zal gives D:\zal\BDS_1.bak, while a folder that
// holds both kinds of slash, or neither, is joined with a forward slash.
QString joinBackupFolder(const QString& folder, const QString& fileName) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + fileName;
    // A folder written with backslashes only is a server path on Windows: keep its separator.
    const QChar sep = folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/'))
                          ? QLatin1Char('\\') : QLatin1Char('/');
    return folder + sep + fileName;
}

namespace {
QString numberedPath(const QString& folder, const QString& name, int n) {
    return joinBackupFolder(folder, name + QLatin1Char('_') + QString::number(n) + QLatin1String(".bak"));
}
}  // namespace

// Takes the first free number, so gaps are filled: with BDS_1.bak and BDS_3.bak present the answer
// is BDS_2.bak. The path is looked up, not reserved. An empty result means that the name cannot be
// used in a file name or that no number from the given one up to kMaxBackups is free.
QString nextBackupPath(const QString& folder, const QString& name, int from) {
    if (!usableInFileName(name)) return QString();
    for (int n = qMax(1, from); n <= kMaxBackups; ++n) {
        const QString path = numberedPath(folder, name, n);
        if (!QFileInfo::exists(path)) return path;
    }
    return QString();
}

// O_EXCL makes the check and the creation one step: of two processes trying the same number, one
// creates the empty file and the other gets EEXIST and goes on to the next number. The file stays
// for the server to write over, so a caller that gets claimed as true must remove it when the
// backup fails.
QString claimBackupPath(const QString& folder, const QString& name, bool& claimed, int from) {
    claimed = false;
    if (!usableInFileName(name)) return QString();
    for (int n = qMax(1, from); n <= kMaxBackups; ++n) {
        const QString path = numberedPath(folder, name, n);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            claimed = true;
            return path;
        }
        // Another error, such as a folder without write access, ends the claiming. The path
        // returned below is then merely looked up and claimed stays false, so the caller will not
        // delete a file it did not create.
        if (errno == EEXIST) continue;
        // The module may see the folder without writing into it: the server still can.
        return nextBackupPath(folder, name, n);
    }
    return QString();
}

// requirementFor() demands these tables of a backup restored onto a BKD on the embedded engine, so
// a name added here makes that restore refuse backups without the table.
const QStringList& bkdTableNames() {
    static const QStringList names = {
        QStringLiteral("PARAM_01"), QStringLiteral("PARAM_02"), QStringLiteral("PARAM_03"), QStringLiteral("PARAM_04"),
        QStringLiteral("TYP_PARAM"), QStringLiteral("TYP_HODN"),  QStringLiteral("HODN_001"), QStringLiteral("HODN_002"),
        QStringLiteral("HODN_004"), QStringLiteral("HODN_010"),  QStringLiteral("HODN_011"), QStringLiteral("HODN_012"),
        QStringLiteral("HODN_013"), QStringLiteral("HODN_020"),  QStringLiteral("HODN_021"), QStringLiteral("HODN_030"),
        QStringLiteral("HODN_031"), QStringLiteral("HODN_032"),  QStringLiteral("HODN_040"), QStringLiteral("OBJEKTY")};
    return names;
}

// Reads back the number that numberedPath() put in: BKD_12.bak gives 12. A path without one to
// four digits between an underscore and the extension gives 0, which Backup_DB() takes as having
// no number to go on from.
int backupNumber(const QString& path) {
    static const QRegularExpression numbered(QStringLiteral("_(\\d{1,4})\\.bak$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numbered.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The first group is greedy, so just the last number is cut off: BKD_2024_3.bak gives BKD_2024. A
// file renamed out of this pattern gives an empty name, which Restore_DB() does not accept as the
// target's own backup.
QString embeddedBackupDatabase(const QString& path) {
    static const QRegularExpression numbered(QStringLiteral("^(.+)_\\d+\\.bak$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numbered.match(QFileInfo(path).fileName());
    return m.hasMatch() ? m.captured(1) : QString();
}

// Used in two ways by requirementFor(): as the tables a restore onto the imports database must
// find, and as the signature by which such a backup is refused for BOD, BDU and BDZ. The signature
// needs all of them, so a longer list recognises fewer files.
const QStringList& prevodyTableNames() {
    static const QStringList names = {
        QStringLiteral("SYS_FARB"), QStringLiteral("MRIEZKY"), QStringLiteral("SKL_VYPL"), QStringLiteral("VYSTUZE"),
        QStringLiteral("ZASK_TES"), QStringLiteral("PROFILY_DOPLNKY"), QStringLiteral("DOP_MENU"), QStringLiteral("POVRCH_UPR"),
        QStringLiteral("DOP_PLOS_TYPY"), QStringLiteral("KRIDLA1"), QStringLiteral("KRIDLA2"), QStringLiteral("SYS_KOV1"),
        QStringLiteral("SYS_KOV2"), QStringLiteral("SYS_KOV3"), QStringLiteral("VYS_KLUCIEK"), QStringLiteral("SKLAD")};
    return names;
}

// Cuts off the last four characters whatever they are, so BDS_3.bak proposes BDS_3, number
// included; a name of four characters or fewer stays whole. restoreChosen() offers the result as
// the prompt's initial text, which the user can change.
QString proposedDatabaseName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    if (name.size() > 4) name.chop(4);
    return name;
}

Zalohy::Zalohy(Databases& db, Interaction& ui) : db_(db), ui_(ui) {}

// Callers must tell two failures apart. Without a free path the failure is shown here and carries
// a message; when the database refuses, the outcome has an empty message and the error as its
// reason, and showing it is left to the caller.
Outcome Zalohy::Backup_DB(const QString& name, const QString& folder) {
    const QString progress = QStringLiteral("Vytváranie zálohy databázy: ") + name;
    ui_.progressText(progress);
    Outcome noName = Outcome::failure(QStringLiteral("Nebolo možné vytvoriť názov záložného súboru databázy: ") + name);
    QString path = nextBackupPath(folder, name);
    if (path.isEmpty()) return ui_.tell(noName);
    const ModuleSettings& s = db_.settings();
    bool claimed = false;
    try {
        if (db_.AktBKD.name.isEmpty()) {
            // The range is checked before the cast: 65536 would wrap to 0 and ask for a different
            // BKD. When Kontrola_BKD is not set, the number does not fit or the call returns
            // false, the backup runs from MASTER instead.
            const bool selected = Kontrola_BKD && s.BKD >= 0 && s.BKD <= 0xFFFF &&
                                  Kontrola_BKD(uint16_t(s.BKD), 0);
            if (!selected) {
                db_.ADOQuery13.close();
                db_.ADOQuery13.setSql(QString());
                db_.reconnect(db_.ADOConnection1, s.SQLK, kMaster, s.DBUSER, s.DBPASS);
            }
        }
        // Asked at this point because the steps above may have reconnected ADOConnection1.
        const bool server = db_.ADOConnection1.engine() == Engine::SqlServer;
        // A new round follows just the refusal 4030 on the server, and it starts above the number
        // refused: after BDS_4.bak the search goes on from 5. The numbers rise with each round, so
        // the loop ends at kMaxBackups at the latest, with an empty path.
        for (int from = 1;;) {
            // The server writes the file: two backups started at once would pick the same free
            // name and the second BACKUP … WITH INIT would overwrite the first. The embedded
            // engine publishes its file under the next free number itself, once it is complete.
            if (server && QFileInfo(folder).isDir())
                path = claimBackupPath(folder, name, claimed, from);
            else if (from > 1)
                path = nextBackupPath(folder, name, from);
            if (path.isEmpty()) return ui_.tell(noName);
            db_.ADOQuery13.close();
            db_.ADOQuery13.setSql(QString());
            try {
                runLong(Dialect::backupDatabase(), {name, path, name + QStringLiteral(" BackUp")}, progress);
                return Outcome::success();
            } catch (const DbError& e) {
                // The claimed file holds no finished backup; left there it would use up its number
                // and look like one. Clearing claimed keeps the outer handler from removing the
                // path a second time.
                if (claimed) QFile::remove(path);
                claimed = false;
                // 4030: the server's file holds a backup it keeps (RETAINDAYS) although the
                // module did not see it (the folder differs from the server's, or is not
                // visible here): the next number.
                if (!server || e.number() != kProtectedMedium || backupNumber(path) < 1) throw;
                from = backupNumber(path) + 1;
            }
        }
    } catch (const DbError& e) {
        if (claimed) QFile::remove(path);
        return Outcome::failure(QString(), e.text());
    }
}

// On the embedded engine this is a plain Exec() without progress. On SQL Server runLongStatement()
// calls back with the state of the statement, from which the progress text is made here; an error
// is noted in db_ and then passed on, so callers handle DbError the same way for both engines.
void Zalohy::runLong(const QString& statement, const QVariantList& params, const QString& progress) {
    DbConnection& c = db_.ADOConnection1;
    if (c.engine() != Engine::SqlServer) {
        db_.Exec(db_.ADOQuery13, statement, params);
        return;
    }
    QString shown;
    try {
        runLongStatement(c, statement, params, db_.settings().CAS_OBNOVY, [&](const LongStatementState& st) {
            // Each second in the first minute, then coarser: a log gets a line per new text.
            qint64 seconds = st.elapsedMs / 1000;
            // Rounds the time down: 47 s stays 47, 83 s becomes 80 (shown as 1:20) and 754 s
            // becomes 720 (12:00). Within one step the text changes just when the percentage does,
            // and an unchanged text is not sent again.
            seconds -= seconds >= 600 ? seconds % 60 : seconds >= 60 ? seconds % 10 : 0;
            QString text = progress + QStringLiteral(" – ");
            if (st.percent >= 0) text += QString::number(st.percent) + QStringLiteral(" %, ");
            text += QStringLiteral("uplynulo %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
            if (text == shown) return;
            shown = text;
            ui_.progressText(text);
        });
    } catch (const DbError& e) {
        db_.noteError(e);
        throw;
    }
}

namespace {
// One file of a backup: its logical name there and the path it is restored to. Restore_DB() passes
// the two as parameters in this order.
struct Move {
    QString logical, physical;
};
}  // namespace

// Where each file of the backup goes when it is restored under another name: onto the current
// files of the target database when it exists, otherwise <name>_<logical name>.mdf|.ndf|.ldf in
// the server's default folders (with their own separator: the server may run on Linux).
static QList<Move> movesFor(Databases& db, const QString& file, const QString& name) {
    // One query object runs these reads in turn, so each result is copied into a list before the
    // next statement replaces it.
    DbQuery& q = db.ADOQuery13;
    // The two lists mark a log file differently: the backup's by the letter L, the database's by
    // the number 1. Both end up in log, so that files can be matched by kind.
    struct Source {
        QString logical, physical;
        bool log;
    };
    QList<Source> sources;
    q.close();
    q.setSql(Dialect::backupFileList());
    q.setParams({file});
    q.open();
    for (q.first(); !q.eof(); q.next())
        sources << Source{q.field(QStringLiteral("LogicalName")).toString(), q.field(QStringLiteral("PhysicalName")).toString(),
                          q.field(QStringLiteral("Type")).toString().trimmed().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0};
    QList<Move> moves;
    QList<Source> current;
    q.close();
    q.setSql(Dialect::databaseFiles());
    q.setParams({name});
    q.open();
    for (q.first(); !q.eof(); q.next())
        current << Source{q.field(QStringLiteral("LogicalName")).toString(), q.field(QStringLiteral("PhysicalName")).toString(),
                          q.field(QStringLiteral("Type")).toInt() == 1};
    // Keeps the closing separator and accepts both kinds: D:\data\a.mdf gives D:\data\. For a bare
    // file name both searches give -1, so the length is 0 and the folder empty.
    const auto folderPart = [](const QString& path) {
        return path.left(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    };
    QString dataPath, logPath;
    // A file the target lacks goes beside the target's own files of its kind.
    for (const Source& f : current) (f.log ? logPath : dataPath) = folderPart(f.physical);
    // No files listed means that the target does not exist yet, so there is no folder of its own
    // to follow.
    if (current.isEmpty()) {
        q.close();
        q.setSql(Dialect::defaultFilePaths());
        q.setParams({});
        q.open();
        if (!q.eof()) {
            dataPath = q.field(QStringLiteral("DATA_PATH")).toString().trimmed();
            logPath = q.field(QStringLiteral("LOG_PATH")).toString().trimmed();
        }
    }
    q.close();
    bool firstData = true;
    // Marks the target's files already given away, so that no two files of the backup are moved
    // onto the same one.
    QList<bool> taken(current.size(), false);
    for (const Source& from : sources) {
        QString to;
        // The target's file of the same logical name, else its next unused file of the same kind.
        for (int pass = 0; pass < 2 && to.isEmpty(); ++pass)
            for (int i = 0; i < current.size() && to.isEmpty(); ++i)
                if (!taken[i] && current[i].log == from.log &&
                    (pass == 1 || current[i].logical.compare(from.logical, Qt::CaseInsensitive) == 0)) {
                    taken[i] = true;
                    to = current[i].physical;
                }
        if (to.isEmpty()) {
            QString folder = from.log ? logPath : dataPath;
            // Data and log files fall back on each other's folder, so one known folder is enough
            // to place both.
            if (folder.isEmpty()) folder = from.log ? dataPath : logPath;
            // No default folder given: the folder the backup's own file was in.
            if (folder.isEmpty()) folder = folderPart(from.physical);
            const QString ext = from.log ? QStringLiteral(".ldf") : firstData ? QStringLiteral(".mdf") : QStringLiteral(".ndf");
            to = joinBackupFolder(folder, name + QLatin1Char('_') + from.logical + ext);
        }
        if (!from.log) firstData = false;
        moves << Move{from.logical, to};
    }
    return moves;
}

// Once past the first check, a DbError or a declined question does not leave the method directly:
// it is kept in error or declined, and the clean-up after the try block runs first. That block
// empties the query, closes the connection and hides the progress.
Outcome Zalohy::Restore_DB(const QString& file, const QString& name) {
    ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vykonávanie načítania databázy: ") + name);
    // Checked before ADOConnection1 is touched, since the steps below move it to MASTER and
    // finally close it.
    if (!db_.AktBKD.name.isEmpty()) {
        ui_.progressHide();
        Outcome refused = Outcome::failure(QStringLiteral(
            "Načítanie databázy môžete vykonávať len pred vstupom do databáz. Príkaz nebude "
            "vykonaný. Ak ho chcete vykonať zatvorte a otvorte znovu modul."));
        return ui_.tell(refused);
    }
    const ModuleSettings& s = db_.settings();
    const QString progress = QStringLiteral("Vykonávanie načítania databázy: ") + name;
    QString error;
    std::optional<Outcome> declined;
    bool restored = false;
    try {
        // A name that cannot be connected to afterwards is refused before anything is restored.
        db_.connectionStringFor(s.SQLK, name);
        const bool embedded = connstr::isEmbedded(s.SQLK);
        // Both look-ups read the list of BKDs from the system database, so they come before the
        // restore, which may replace that very database.
        const bool known = knownDatabase(name);
        const std::optional<RestoreRequirement> requirement = embedded ? requirementFor(name) : std::nullopt;
        db_.ADOQuery13.close();
        db_.ADOQuery13.setSql(QString());
        db_.reconnect(db_.ADOConnection1, s.SQLK, kMaster, s.DBUSER, s.DBPASS);
        // The embedded engine's backup is named after its file, the server's in its own header,
        // which is read over the MASTER connection and so after the reconnect. An empty source
        // counts as a different database, so a backup that cannot be attributed has to be
        // confirmed too.
        const QString source = embedded ? embeddedBackupDatabase(file) : backupDatabaseName(file);
        const bool sameDatabase = !source.isEmpty() && source.compare(name, Qt::CaseInsensitive) == 0;
        if (!sameDatabase) declined = confirmTarget(file, name, source, known);
        if (!declined) {
            // A damaged or partial backup set must never replace a database.
            runLong(Dialect::verifyBackup(), {file}, progress);
            // The order is fixed: database, file, then the logical name and the path of each move,
            // so two moves make six values. The count must match, because restoreDatabase(moves)
            // builds the statement for it. A server backup of the same database goes without
            // moves.
            QVariantList params{name, file};
            int moves = 0;
            if (!embedded && !sameDatabase)
                for (const Move& m : movesFor(db_, file, name)) {
                    params << m.logical << m.physical;
                    ++moves;
                }
            if (requirement) db_.ADOConnection1.setRestoreRequirement(*requirement);
            try {
                runLong(Dialect::restoreDatabase(moves), params, progress);
            } catch (const DbError& e) {
                throw DbError(e.text() + stateAfterFailure(name), e.number(), e.sqlState());
            }
            // Set before the steps that follow, so that an error in them is reported as a login
            // that could not be set up in a restored database, not as a failed restore.
            restored = true;
            db_.reconnect(db_.ADOConnection1, s.SQLK, name, s.DBUSER, s.DBPASS);
            reattachUser();
        }
    } catch (const DbError& e) {
        error = e.text().isEmpty() ? QStringLiteral("Príkaz zlyhal.") : e.text();
        if (restored)
            error = QStringLiteral("Databáza bola načítaná, ale prístup prihlásenia ") + s.SYSUSER +
                    QStringLiteral(" do nej sa nepodarilo nastaviť: ") + error;
    }
    // Done on success and failure alike, so that a requirement set for this database does not stay
    // on the connection for a later restore of another.
    db_.ADOConnection1.takeRestoreRequirement();
    db_.ADOQuery13.close();
    db_.ADOQuery13.setSql(QString());
    db_.ADOConnection1.close();
    ui_.progressHide();
    if (declined) return *declined;
    // The caller's message says which database failed; the reason follows it.
    return error.isEmpty() ? Outcome::success() : Outcome::failure(QString(), error);
}

// Runs the statements in the order Dialect gives them, with the login as the parameter. A failure
// of the first is passed over, so the drop must stay first in that list; an error of a later one
// goes up to Restore_DB().
void Zalohy::reattachUser() {
    const QStringList statements = Dialect::reattachUser();
    for (int i = 0; i < statements.size(); ++i) {
        try {
            db_.Exec(db_.ADOQuery13, statements[i], {db_.settings().SYSUSER});
        } catch (const DbError&) {
            // Dropping: 15008 says the restored database has no such user, nothing to drop; any
            // other refusal leaves the grant that follows to say why it cannot be done.
            if (i == 0) continue;
            throw;
        }
    }
}

// Takes the name from the first row of the backup's header, so a renamed file still tells whose
// backup it is. The result is empty when the header has no rows.
QString Zalohy::backupDatabaseName(const QString& file) {
    DbQuery& q = db_.ADOQuery13;
    q.close();
    q.setSql(Dialect::backupHeader());
    q.setParams({file});
    q.open();
    const QString name = q.eof() ? QString() : trimBlanks(q.field(QStringLiteral("DatabaseName")).toString());
    q.close();
    return name;
}

// Gives a text to append to the restore's error, starting with a line break, or nothing when the
// state is ONLINE or cannot be read. An exception leaving this method would take the place of the
// restore's own error, so it is swallowed here.
QString Zalohy::stateAfterFailure(const QString& name) {
    // Asked on the same MASTER connection; when the server cannot say, nothing is added.
    try {
        DbQuery& q = db_.ADOQuery13;
        q.close();
        q.setSql(Dialect::databaseState());
        q.setParams({name});
        q.open();
        if (q.eof()) return QString();
        const QString state = trimBlanks(q.field(0).toString());
        q.close();
        if (state.isEmpty() || state.compare(QLatin1String("ONLINE"), Qt::CaseInsensitive) == 0) return QString();
        QString out = QStringLiteral("\nDatabáza ") + name + QStringLiteral(" je teraz v stave ") + state + QLatin1Char('.');
        if (state.compare(QLatin1String("RESTORING"), Qt::CaseInsensitive) == 0)
            out += QStringLiteral(" Nedá sa používať, kým sa do nej znova úspešne nenačíta záloha.");
        return out;
    } catch (const DbError&) {
        return QString();
    }
}

// Returns std::nullopt to go on, otherwise the outcome that ends the restore. A target that is not
// known is settled first by novaDatabaza: true goes on, false refuses without asking, and unset
// puts the question to the user. Consent to a new database skips the second question, about whose
// backup the file is.
std::optional<Outcome> Zalohy::confirmTarget(const QString& file, const QString& name, const QString& source,
                                             bool known) {
    const QString declined = QStringLiteral("Databáza ") + name + QStringLiteral(" nebola načítaná.");
    if (!known) {
        if (novaDatabaza.value_or(false)) return std::nullopt;
        if (!novaDatabaza) {
            ui_.progressHide();
            const bool yes = ui_.question(QStringLiteral("Vytvoriť novú databázu ") + name + QStringLiteral("?\nDatabáza ") +
                                          name + QStringLiteral(" nie je v zozname BKDS ani v centrálnom INI."));
            ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vykonávanie načítania databázy: ") + name);
            if (yes) return std::nullopt;
            Outcome out = Outcome::failure(declined);
            return out;
        }
        return Outcome::failure(QStringLiteral("Databáza ") + name +
                                QStringLiteral(" nie je v zozname BKDS ani v centrálnom INI; novú databázu vytvorí "
                                               "obnova s voľbou --new. Nič nebolo načítané."));
    }
    // The progress is hidden for the question and shown again whatever the answer, because
    // Restore_DB() hides it itself at its end.
    ui_.progressHide();
    const QString whose = source.isEmpty() ? QStringLiteral("neznámej databázy") : QStringLiteral("databázy ") + source;
    const bool yes = ui_.question(QStringLiteral("Súbor ") + QFileInfo(file).fileName() + QStringLiteral(" je záloha ") + whose +
                                  QStringLiteral(", nie databázy ") + name + QStringLiteral(". Nahradiť ňou databázu ") +
                                  name + QStringLiteral("?"));
    ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vykonávanie načítania databázy: ") + name);
    if (yes) return std::nullopt;
    return Outcome::failure(declined);
}

// Compares without regard to case and skips blank settings, so an unset name matches nothing. When
// the list of BKDs cannot be read, a BKD that is not in the settings counts as unknown and the
// restore treats it as a new database.
bool Zalohy::knownDatabase(const QString& name) {
    const ModuleSettings& s = db_.settings();
    QStringList names = bkdNames();
    names << s.BDS << s.BKD_DATABAZA << s.BOD << s.BDU << s.BDZ << connstr::value(s.SQLI, QStringLiteral("Database"));
    for (const QString& n : names)
        if (!n.trimmed().isEmpty() && n.trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The first match decides, so a name set both as BDS and as BOD is held to the requirement of BDS.
// BDS and BKD demand tables and a version range, the imports database tables in any version. BOD,
// BDU and BDZ demand no table but refuse a backup recognised as one of the other three kinds.
// Other names have no requirement.
std::optional<RestoreRequirement> Zalohy::requirementFor(const QString& name) {
    const ModuleSettings& s = db_.settings();
    if (!s.BDS.isEmpty() && name.compare(s.BDS, Qt::CaseInsensitive) == 0)
        return RestoreRequirement{QStringLiteral("BDS"), {QStringLiteral("BKDS"), QStringLiteral("MUTACIE")},
                                  kBdsVersions.min, kBdsVersions.max, {}};
    if (bkdNames().contains(name, Qt::CaseInsensitive))
        return RestoreRequirement{QStringLiteral("BKD"), bkdTableNames(), kBkdVersions.min, kBkdVersions.max, {}};
    const DatabaseSignature bds{QStringLiteral("BDS"), {QStringLiteral("BKDS"), QStringLiteral("MUTACIE")}};
    // Three tables are enough to recognise a BKD, so a backup that lacks others from
    // bkdTableNames() is still refused for the small databases.
    const DatabaseSignature bkd{QStringLiteral("BKD"), {QStringLiteral("PARAM_01"), QStringLiteral("TYP_PARAM"), QStringLiteral("OBJEKTY")}};
    const DatabaseSignature prevody{QStringLiteral("PREVODY"), prevodyTableNames()};
    const QString imports = connstr::value(s.SQLI, QStringLiteral("Database")).trimmed();
    if (!imports.isEmpty() && name.compare(imports, Qt::CaseInsensitive) == 0)
        return RestoreRequirement{QStringLiteral("PREVODY"), prevody.tables, 0, 0, {}};
    for (const QString& small : {s.BOD, s.BDU, s.BDZ})
        if (!small.isEmpty() && name.compare(small, Qt::CaseInsensitive) == 0)
            return RestoreRequirement{small, {}, 0, 0, {bds, bkd, prevody}};
    return std::nullopt;
}

QStringList Zalohy::bkdNames() {
    // Read on a query object of its own: the slots keep what the tree holds there. In mode 20
    // the system database is not open; it is opened for this one read and closed before the
    // restore, so that a restore of the system database itself is not refused by this look-up.
    const ModuleSettings& s = db_.settings();
    // Filled row by row: an error midway leaves the names read so far, and a failed connection
    // leaves none. Callers cannot tell either from a short list.
    QStringList names;
    // Declared before the query that may read through it, so the connection outlives that query.
    DbConnection own(QStringLiteral("BDS_ZOZNAM"));
    try {
        DbConnection* bds = &db_.ADOConnection5;
        if (!bds->connected()) {
            if (s.BDS.isEmpty()) return names;
            own.setTimeouts(15, 30);
            own.setConnectionString(db_.connectionStringFor(s.SQLK, s.BDS));
            own.open(s.SYSUSER, s.SYSPASS);
            bds = &own;
        }
        DbQuery q(bds);
        q.setSql(QStringLiteral("SELECT DATABAZA FROM BKDS ORDER BY ID_BKD"));
        q.open();
        for (q.first(); !q.eof(); q.next()) names << trimBlanks(q.field(0).toString());
    } catch (const DbError&) {
        // Without the list the restore still demands a complete, non-empty database.
    }
    return names;
}

// Shows the failure itself and leaves it in out, so a caller that gets false just returns out.
bool Zalohy::folderExists(Outcome& out) {
    const QString& folder = db_.settings().ZALOHY;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return true;
    out = Outcome::failure(QStringLiteral("Neexistuje cesta: ") + folder);
    ui_.tell(out);
    return false;
}

// A failed database does not stop the others: its failure adds a sentence to errors and, when a
// cause is known, a line to reasons. A database without a configured name counts as an error too.
// The date is written and the outcome becomes ok when errors is empty after the last one.
Outcome Zalohy::backupAll() {
    Outcome out;
    if (!folderExists(out)) return out;
    const ModuleSettings& s = db_.settings();
    QString errors;
    QStringList reasons;  // "name: text" for each backup the database refused
    try {
        ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vytváranie záloh databáz"));
        QList<std::pair<QString, QString>> set = {{QStringLiteral("BDS"), s.BDS}, {QStringLiteral("BKD"), s.BKD_DATABAZA}};
        // Every BKD of BKDS after the configured one, in the list's order.
        if (vsetkyBkd || s.VSETKY_BKD)
            for (const QString& bkd : bkdNames())
                if (!bkd.isEmpty() && bkd.compare(s.BKD_DATABAZA, Qt::CaseInsensitive) != 0)
                    set.append({QStringLiteral("BKD"), bkd});
        set.append({{QStringLiteral("BOD"), s.BOD}, {QStringLiteral("BDU"), s.BDU}, {QStringLiteral("BDZ"), s.BDZ}});
        for (const auto& [role, name] : set) {
            if (name.isEmpty())
                errors += QStringLiteral("Chýba názov ") + role +
                          QStringLiteral(" databázy, preto nebola zálohovaná. ");
            else if (const Outcome one = Backup_DB(name, s.ZALOHY); !one) {
                errors += zalohy_msg::chybaPrefix + name + QStringLiteral(", preto nebola zálohovaná. ");
                // The reason is empty when no file name was free; Backup_DB() has shown that
                // message itself.
                if (!one.reason.isEmpty()) reasons << name + QStringLiteral(": ") + one.reason;
            }
        }
        if (!errors.isEmpty()) {
            out.message = QStringLiteral("Pri zálohovaní sa vyskytli tieto chyby: ") + errors;
        } else {
            // A central INI that vanished or cannot be written gets the same message as a missing one.
            if (!QFileInfo(s.CONFIG).isFile() || !writeBackupDate(s.CONFIG, dnes()))
                ui_.message(zalohy_msg::bezZaznamu);
            // A date that could not be recorded gets its own message but does not turn finished
            // backups into a failure.
            out.ok = true;
            out.message = zalohy_msg::vPoriadku;
        }
    } catch (const std::exception&) {
        // Just the errors collected so far are reported; with none, the check below returns the
        // outcome without showing it.
        out.ok = false;
        out.message = errors;
    }
    out.reason = reasons.join(QLatin1Char('\n'));
    ui_.progressHide();
    if (out.text().isEmpty()) return out;
    return ui_.tell(out);
}

Outcome Zalohy::backupChosen() {
    Outcome out;
    if (!folderExists(out)) return out;
    const ModuleSettings& s = db_.settings();
    ValuePrompt prompt;
    prompt.layout = 2;
    prompt.selector = 150;
    prompt.lines = {QString(), QStringLiteral("Zadaj názov databázy"),
                    QStringList{s.BDS, s.BKD_DATABAZA, s.BOD, s.BDU, s.BDZ}.join(QStringLiteral(", ")) +
                        QStringLiteral(" ...")};
    const std::optional<QString> answer = ui_.askValue(prompt);
    // A cancelled prompt and a blank name end quietly: out goes back as it was made and nothing is
    // shown.
    if (!answer) return out;
    const QString name = answer->trimmed();
    if (name.isEmpty()) return out;
    return backupOne(name);
}

Outcome Zalohy::backupNamed(const QString& name) {
    Outcome out;
    if (!folderExists(out)) return out;
    return backupOne(name.trimmed());
}

Outcome Zalohy::backupOne(const QString& name) {
    ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vytváranie zálohy databázy: ") + name);
    Outcome out = Backup_DB(name, db_.settings().ZALOHY);
    ui_.progressHide();
    // A message Backup_DB showed itself is followed by this one, as before.
    out.shown = false;
    // The message is replaced but the reason is left alone, so the database's own explanation
    // still reaches the user.
    out.message = out.ok ? zalohy_msg::vPoriadku : zalohy_msg::chybaPrefix + name + QStringLiteral(". ");
    return ui_.tell(out);
}

Outcome Zalohy::restoreChosen(const QString& fallbackFolder) {
    Outcome out;
    const QString& zalohy = db_.settings().ZALOHY;
    FileRequest request;
    request.filter = QStringLiteral("záloha databázy (.bak)|*.bak");
    request.folder = zalohy.isEmpty() ? fallbackFolder : folderOf(zalohy);
    request.mustExist = true;
    const QString path = ui_.openFile(request).trimmed();
    // A cancelled dialogue gives an empty path. The file is tested here as well, so the restore
    // does not depend on the dialogue having honoured mustExist.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return out;

    ValuePrompt prompt;
    prompt.layout = 2;
    prompt.selector = 150;
    prompt.lines = {QString(), QStringLiteral("Zadaj názov databázy")};
    prompt.initial = proposedDatabaseName(path);
    const std::optional<QString> answer = ui_.askValue(prompt);
    if (!answer) return out;
    const QString name = answer->trimmed();
    if (name.isEmpty()) return out;
    return restoreOne(path, name);
}

Outcome Zalohy::restoreNamed(const QString& file, const QString& name) {
    const QString path = file.trimmed();
    // This path was not picked in a dialogue, so a missing file is reported instead of ending
    // quietly as in restoreChosen().
    if (!QFileInfo(path).isFile()) {
        Outcome out = Outcome::failure(QStringLiteral("Súbor zálohy neexistuje: ") + path);
        return ui_.tell(out);
    }
    return restoreOne(path, name.trimmed());
}

// There are three kinds of failure. A message not shown yet, from a declined question, is told as
// it is. One that Restore_DB() showed is followed by the general message. A failure with just a
// reason gets the general message, which names the database, and keeps its reason.
Outcome Zalohy::restoreOne(const QString& file, const QString& name) {
    Outcome out = Restore_DB(file, name);
    // A restore not made because a question was answered No (or --new was not given) says so.
    if (!out.ok && !out.shown && !out.message.isEmpty()) return ui_.tell(out);
    // A refusal Restore_DB showed itself is followed by this one, as before.
    out.shown = false;
    out.message = out.ok ? QStringLiteral("Databáza: ") + name + QStringLiteral(" bola úspešne načítaná.")
                         : zalohy_msg::chybaPrefix + name;
    return ui_.tell(out);
}
