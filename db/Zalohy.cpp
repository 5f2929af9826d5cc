#include "db/Zalohy.h"

#include "app/core/Nastavenia.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Interaction.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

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

QString cestaVZlozke(const QString& folder, const QString& fileName) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + fileName;
    // A folder written with backslashes only is a server path on Windows: keep its separator.
    const QChar sep = folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/'))
                          ? QLatin1Char('\\') : QLatin1Char('/');
    return folder + sep + fileName;
}

QString volnyNazovZalohy(const QString& folder, const QString& name) {
    if (!usableInFileName(name)) return QString();
    for (int n = 1; n <= kMaxBackups; ++n) {
        const QString path = cestaVZlozke(folder, name + QLatin1Char('_') + QString::number(n) +
                                                      QLatin1String(".bak"));
        if (!QFileInfo::exists(path)) return path;
    }
    return QString();
}

QString navrhNazvuDatabazy(const QString& path) {
    QString name = QFileInfo(path).fileName();
    if (name.size() > 4) name.chop(4);
    return name;
}

Zalohy::Zalohy(Databases& db, Interaction& ui) : db_(db), ui_(ui) {}

bool Zalohy::Backup_DB(const QString& name, const QString& folder) {
    ui_.progressText(QStringLiteral("Vytváranie zálohy databázy: ") + name);
    const QString path = volnyNazovZalohy(folder, name);
    if (path.isEmpty()) {
        ui_.message(QStringLiteral("Nebolo možné vytvoriť názov záložného súboru databázy: ") + name);
        return false;
    }
    const ModuleSettings& s = db_.settings();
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
        db_.ADOQuery13.close();
        db_.ADOQuery13.setSql(QString());
        db_.Exec(db_.ADOQuery13, Dialect::backupDatabase(),
                 {name, path, name + QStringLiteral(" BackUp")});
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool Zalohy::Restore_DB(const QString& file, const QString& name) {
    ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vykonávanie načítania databázy: ") + name);
    if (!db_.AktBKD.name.isEmpty()) {
        ui_.progressHide();
        ui_.message(QStringLiteral(
            "Načítanie databázy môžete vykonávať len pred vstupom do databáz. Príkaz nebude "
            "vykonaný. Ak ho chcete vykonať zatvorte a otvorte znovu modul."));
        return false;
    }
    const ModuleSettings& s = db_.settings();
    bool ok = true;
    try {
        // A name that cannot be connected to afterwards is refused before anything is restored.
        db_.connectionStringFor(s.SQLK, name);
        db_.ADOQuery13.close();
        db_.ADOQuery13.setSql(QString());
        db_.reconnect(db_.ADOConnection1, s.SQLK, kMaster, s.DBUSER, s.DBPASS);
        db_.Exec(db_.ADOQuery13, Dialect::restoreDatabase(), {name, file});
        db_.reconnect(db_.ADOConnection1, s.SQLK, name, s.DBUSER, s.DBPASS);
        for (const QString& statement : Dialect::reattachUser())
            db_.Exec(db_.ADOQuery13, statement, {s.SYSUSER});
    } catch (const DbError&) {
        ok = false;
    }
    db_.ADOQuery13.close();
    db_.ADOQuery13.setSql(QString());
    db_.ADOConnection1.close();
    ui_.progressHide();
    return ok;
}

bool Zalohy::folderExists(ZalohaVysledok& out) {
    const QString& folder = db_.settings().ZALOHY;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return true;
    out.sprava = QStringLiteral("Neexistuje cesta: ") + folder;
    ui_.message(out.sprava);
    out.shown = true;
    return false;
}

ZalohaVysledok Zalohy::Zalohuj_Vsetky() {
    ZalohaVysledok out;
    if (!folderExists(out)) return out;
    const ModuleSettings& s = db_.settings();
    QString errors;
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
            else if (!Backup_DB(name, s.ZALOHY))
                errors += zalohy_msg::chybaPrefix + name + QStringLiteral(", preto nebola zálohovaná. ");
        }
        if (!errors.isEmpty()) {
            out.sprava = QStringLiteral("Pri zálohovaní sa vyskytli tieto chyby: ") + errors;
        } else {
            // A central INI that vanished or cannot be written gets the same message as a missing one.
            if (!QFileInfo(s.CONFIG).isFile() || !writeBackupDate(s.CONFIG, dnes()))
                ui_.message(zalohy_msg::bezZaznamu);
            out.ok = true;
            out.sprava = zalohy_msg::vPoriadku;
        }
    } catch (const std::exception&) {
        out.ok = false;
        out.sprava = errors;
    }
    ui_.progressHide();
    if (!out.sprava.isEmpty()) ui_.message(out.sprava);
    out.shown = !out.sprava.isEmpty();
    return out;
}

ZalohaVysledok Zalohy::Zalohuj_Jednu() {
    ZalohaVysledok out;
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
    ui_.progressShow(zalohy_msg::sprava, QStringLiteral("Vytváranie zálohy databázy: ") + name);
    out.ok = Backup_DB(name, s.ZALOHY);
    ui_.progressHide();
    out.sprava = out.ok ? zalohy_msg::vPoriadku : zalohy_msg::chybaPrefix + name + QStringLiteral(". ");
    ui_.message(out.sprava);
    out.shown = true;
    return out;
}

ZalohaVysledok Zalohy::Obnov_Jednu(const QString& fallbackFolder) {
    ZalohaVysledok out;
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
    prompt.initial = navrhNazvuDatabazy(path);
    const std::optional<QString> answer = ui_.askValue(prompt);
    if (!answer) return out;
    const QString name = answer->trimmed();
    if (name.isEmpty()) return out;

    out.ok = Restore_DB(path, name);
    out.sprava = out.ok ? QStringLiteral("Databáza: ") + name + QStringLiteral(" bola úspešne načítaná.")
                        : zalohy_msg::chybaPrefix + name;
    ui_.message(out.sprava);
    out.shown = true;
    return out;
}
