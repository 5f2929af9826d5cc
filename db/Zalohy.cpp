#include "db/Zalohy.h"

#include "settings/Nastavenia.h"
#include "db/DbError.h"
#include "db/ConnectionString.h"
#include "db/Dialect.h"
#include "base/Interaction.h"
#include "base/Trim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kMaster = QStringLiteral("MASTER");
const int kMaxBackups = 1000;

// The database name becomes part of a file name: it must not lead out of the backup folder.
bool usableInFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString folderOf(const QString& zalohy) {
    QString folder = zalohy;
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}
}  // namespace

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

QString nextBackupPath(const QString& folder, const QString& name) {
    if (!usableInFileName(name)) return QString();
    for (int n = 1; n <= kMaxBackups; ++n) {
        const QString path = numberedPath(folder, name, n);
        if (!QFileInfo::exists(path)) return path;
    }
    return QString();
}

QString claimBackupPath(const QString& folder, const QString& name, bool& claimed) {
    claimed = false;
    if (!usableInFileName(name)) return QString();
    for (int n = 1; n <= kMaxBackups; ++n) {
        const QString path = numberedPath(folder, name, n);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            claimed = true;
            return path;
        }
        if (errno == EEXIST) continue;
        // The module may see the folder without writing into it: the server still can.
        return nextBackupPath(folder, name);
    }
    return QString();
}

const QStringList& bkdTableNames() {
    static const QStringList names = {
        QStringLiteral("PARAM_01"), QStringLiteral("PARAM_02"), QStringLiteral("PARAM_03"), QStringLiteral("PARAM_04"),
        QStringLiteral("TYP_PARAM"), QStringLiteral("TYP_HODN"),  QStringLiteral("HODN_001"), QStringLiteral("HODN_002"),
        QStringLiteral("HODN_004"), QStringLiteral("HODN_010"),  QStringLiteral("HODN_011"), QStringLiteral("HODN_012"),
        QStringLiteral("HODN_013"), QStringLiteral("HODN_020"),  QStringLiteral("HODN_021"), QStringLiteral("HODN_030"),
        QStringLiteral("HODN_031"), QStringLiteral("HODN_032"),  QStringLiteral("HODN_040"), QStringLiteral("OBJEKTY")};
    return names;
}

QString proposedDatabaseName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    if (name.size() > 4) name.chop(4);
    return name;
}

Zalohy::Zalohy(Databases& db, Interaction& ui) : db_(db), ui_(ui) {}

Outcome& Zalohy::show(Outcome& out) {
    if (!out.shown && !out.text().isEmpty()) {
        if (out.ok)
            ui_.message(out.text());
        else
            ui_.failure(out.text());
    }
    out.shown = true;
    return out;
}

Outcome Zalohy::Backup_DB(const QString& name, const QString& folder) {
    ui_.progressText(QStringLiteral("Vytváranie zálohy databázy: ") + name);
    Outcome noName = Outcome::failure(QStringLiteral("Nebolo možné vytvoriť názov záložného súboru databázy: ") + name);
    QString path = nextBackupPath(folder, name);
    if (path.isEmpty()) return show(noName);
    const ModuleSettings& s = db_.settings();
    bool claimed = false;
    try {
        if (db_.AktBKD.name.isEmpty()) {
            const bool selected = Kontrola_BKD && s.BKD >= 0 && s.BKD <= 0xFFFF &&
                                  Kontrola_BKD(uint16_t(s.BKD), 0);
            if (!selected) {
                db_.ADOQuery13.close();
                db_.ADOQuery13.setSql(QString());
                db_.reconnect(db_.ADOConnection1, s.SQLK, kMaster, s.DBUSER, s.DBPASS);
            }
        }
        // The server writes the file: two backups started at once would pick the same free name
        // and the second BACKUP … WITH INIT would overwrite the first. The embedded engine
        // publishes its file under the next free number itself, once it is complete.
        if (db_.ADOConnection1.engine() == Engine::SqlServer && QFileInfo(folder).isDir()) {
            path = claimBackupPath(folder, name, claimed);
            if (path.isEmpty()) return show(noName);
        }
        db_.ADOQuery13.close();
        db_.ADOQuery13.setSql(QString());
        db_.Exec(db_.ADOQuery13, Dialect::backupDatabase(),
                 {name, path, name + QStringLiteral(" BackUp")});
        return Outcome::success();
    } catch (const DbError& e) {
        if (claimed) QFile::remove(path);
        return Outcome::failure(QString(), e.text());
    }
}

Outcome Zalohy::Restore_DB(const QString& file, const QString& name) {
    ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vykonávanie načítania databázy: ") + name);
    if (!db_.AktBKD.name.isEmpty()) {
        ui_.progressHide();
        Outcome refused = Outcome::failure(QStringLiteral(
            "Načítanie databázy môžete vykonávať len pred vstupom do databáz. Príkaz nebude "
            "vykonaný. Ak ho chcete vykonať zatvorte a otvorte znovu modul."));
        return show(refused);
    }
    const ModuleSettings& s = db_.settings();
    QString error;
    try {
        // A name that cannot be connected to afterwards is refused before anything is restored.
        db_.connectionStringFor(s.SQLK, name);
        const std::optional<RestoreRequirement> requirement =
            connstr::isEmbedded(s.SQLK) ? requirementFor(name) : std::nullopt;
        db_.ADOQuery13.close();
        db_.ADOQuery13.setSql(QString());
        db_.reconnect(db_.ADOConnection1, s.SQLK, kMaster, s.DBUSER, s.DBPASS);
        // A damaged or partial backup set must never replace a database.
        db_.Exec(db_.ADOQuery13, Dialect::verifyBackup(), {file});
        if (requirement) db_.ADOConnection1.setRestoreRequirement(*requirement);
        db_.Exec(db_.ADOQuery13, Dialect::restoreDatabase(), {name, file});
        db_.reconnect(db_.ADOConnection1, s.SQLK, name, s.DBUSER, s.DBPASS);
        for (const QString& statement : Dialect::reattachUser())
            db_.Exec(db_.ADOQuery13, statement, {s.SYSUSER});
    } catch (const DbError& e) {
        error = e.text().isEmpty() ? QStringLiteral("Príkaz zlyhal.") : e.text();
    }
    db_.ADOConnection1.takeRestoreRequirement();
    db_.ADOQuery13.close();
    db_.ADOQuery13.setSql(QString());
    db_.ADOConnection1.close();
    ui_.progressHide();
    // The caller's message says which database failed; the reason follows it.
    return error.isEmpty() ? Outcome::success() : Outcome::failure(QString(), error);
}

std::optional<RestoreRequirement> Zalohy::requirementFor(const QString& name) {
    const ModuleSettings& s = db_.settings();
    if (!s.BDS.isEmpty() && name.compare(s.BDS, Qt::CaseInsensitive) == 0)
        return RestoreRequirement{QStringLiteral("BDS"), {QStringLiteral("BKDS"), QStringLiteral("MUTACIE")},
                                  kBdsVersions.min, kBdsVersions.max};
    if (bkdNames().contains(name, Qt::CaseInsensitive))
        return RestoreRequirement{QStringLiteral("BKD"), bkdTableNames(), kBkdVersions.min, kBkdVersions.max};
    return std::nullopt;
}

QStringList Zalohy::bkdNames() {
    // Read on a query object of its own: the slots keep what the tree holds there. In mode 20
    // the system database is not open; it is opened for this one read and closed before the
    // restore, so that a restore of the system database itself is not refused by this look-up.
    const ModuleSettings& s = db_.settings();
    QStringList names;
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
        q.setSql(QStringLiteral("SELECT DATABAZA FROM BKDS"));
        q.open();
        for (q.first(); !q.eof(); q.next()) names << trimBlanks(q.field(0).toString());
    } catch (const DbError&) {
        // Without the list the restore still demands a complete, non-empty database.
    }
    return names;
}

bool Zalohy::folderExists(Outcome& out) {
    const QString& folder = db_.settings().ZALOHY;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return true;
    out = Outcome::failure(QStringLiteral("Neexistuje cesta: ") + folder);
    show(out);
    return false;
}

Outcome Zalohy::Zalohuj_Vsetky() {
    Outcome out;
    if (!folderExists(out)) return out;
    const ModuleSettings& s = db_.settings();
    QString errors;
    QStringList reasons;  // "name: text" for each backup the database refused
    try {
        ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vytváranie záloh databáz"));
        const std::pair<QString, QString> set[] = {
            {QStringLiteral("BDS"), s.BDS}, {QStringLiteral("BKD"), s.BKD_DATABAZA},
            {QStringLiteral("BOD"), s.BOD}, {QStringLiteral("BDU"), s.BDU},
            {QStringLiteral("BDZ"), s.BDZ}};
        for (const auto& [role, name] : set) {
            if (name.isEmpty())
                errors += QStringLiteral("Chýba názov ") + role +
                          QStringLiteral(" databázy, preto nebola zálohovaná. ");
            else if (const Outcome one = Backup_DB(name, s.ZALOHY); !one) {
                errors += zalohy_msg::chybaPrefix + name + QStringLiteral(", preto nebola zálohovaná. ");
                if (!one.reason.isEmpty()) reasons << name + QStringLiteral(": ") + one.reason;
            }
        }
        if (!errors.isEmpty()) {
            out.message = QStringLiteral("Pri zálohovaní sa vyskytli tieto chyby: ") + errors;
        } else {
            // A central INI that vanished or cannot be written gets the same message as a missing one.
            if (!QFileInfo(s.CONFIG).isFile() || !writeBackupDate(s.CONFIG, dnes()))
                ui_.message(zalohy_msg::bezZaznamu);
            out.ok = true;
            out.message = zalohy_msg::vPoriadku;
        }
    } catch (const std::exception&) {
        out.ok = false;
        out.message = errors;
    }
    out.reason = reasons.join(QLatin1Char('\n'));
    ui_.progressHide();
    if (out.text().isEmpty()) return out;
    return show(out);
}

Outcome Zalohy::Zalohuj_Jednu() {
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
    if (!answer) return out;
    const QString name = answer->trimmed();
    if (name.isEmpty()) return out;
    return backupOne(name);
}

Outcome Zalohy::Zalohuj_Databazu(const QString& name) {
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
    out.message = out.ok ? zalohy_msg::vPoriadku : zalohy_msg::chybaPrefix + name + QStringLiteral(". ");
    return show(out);
}

Outcome Zalohy::Obnov_Jednu(const QString& fallbackFolder) {
    Outcome out;
    const QString& zalohy = db_.settings().ZALOHY;
    FileRequest request;
    request.filter = QStringLiteral("záloha databázy (.bak)|*.bak");
    request.folder = zalohy.isEmpty() ? fallbackFolder : folderOf(zalohy);
    request.mustExist = true;
    const QString path = ui_.openFile(request).trimmed();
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

Outcome Zalohy::Obnov_Databazu(const QString& file, const QString& name) {
    const QString path = file.trimmed();
    if (!QFileInfo(path).isFile()) {
        Outcome out = Outcome::failure(QStringLiteral("Súbor zálohy neexistuje: ") + path);
        return show(out);
    }
    return restoreOne(path, name.trimmed());
}

Outcome Zalohy::restoreOne(const QString& file, const QString& name) {
    Outcome out = Restore_DB(file, name);
    // A refusal Restore_DB showed itself is followed by this one, as before.
    out.shown = false;
    out.message = out.ok ? QStringLiteral("Databáza: ") + name + QStringLiteral(" bola úspešne načítaná.")
                         : zalohy_msg::chybaPrefix + name;
    return show(out);
}
