// Backing up a 90 MB construction-data database on the embedded engine, as the module does it
// (Backup_DB: the online backup API into a temporary file, quick_check, sync, publication under
// the numbered name), against what an administrator would do by hand with the sqlite3 shell:
// ".backup" into a file, then "PRAGMA quick_check" of the copy. Both run on the same file in the
// same run, alternating; the median of the rounds' ratios is the figure. Target: at most 1.2x.
//
//   backup_embedded [--scale N] [--rounds R] [--megabytes M]
//
// The catalogue comes from the demo's scale option (N more stock cards; 60,000 by default); its
// stock cards are then copied under fresh identifiers until the file holds M megabytes (90),
// because a scale that alone reached 90 MB would build a PREVODY of several gigabytes first.
#include "settings/Nastavenia.h"
#include "db/Databases.h"
#include "db/Zalohy.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
    sqlite3_free(error);
    return false;
}

// Copies the stock cards (HODN_040) under fresh identifiers until the file reaches the size.
bool grow(const QString& file, qint64 bytes) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) return false;
    bool ok = exec(db, "PRAGMA journal_mode=DELETE");
    while (ok && QFileInfo(file).size() < bytes) {
        ok = exec(db,
                  "INSERT INTO HODN_040 (ID_HODN, KARTA, MATER_C, NAZOV, JEDN_CENA, M_J, DODAVATEL, ART_SKUP) "
                  "SELECT ID_HODN + m, KARTA + m, MATER_C, NAZOV, JEDN_CENA, M_J, DODAVATEL, ART_SKUP "
                  "FROM HODN_040, (SELECT max(ID_HODN) AS m FROM HODN_040) LIMIT 50000");
    }
    ok = ok && exec(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    return ok;
}

// The sqlite3 shell: .backup, then quick_check of the copy. Milliseconds, or -1.
double byHand(const QString& source, const QString& copy) {
    QFile::remove(copy);
    QElapsedTimer t;
    t.start();
    QProcess backup;
    backup.start(QStringLiteral("sqlite3"), {source, QStringLiteral(".backup '") + copy + '\''});
    if (!backup.waitForFinished(-1) || backup.exitCode() != 0) return -1;
    QProcess check;
    check.start(QStringLiteral("sqlite3"), {copy, QStringLiteral("PRAGMA quick_check")});
    if (!check.waitForFinished(-1) || check.readAllStandardOutput().trimmed() != "ok") return -1;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QFile::remove(copy);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int scale = 60000, rounds = 7;
    qint64 megabytes = 90;
    const QStringList args = app.arguments();
    bool usable = args.size() % 2 == 1;
    for (int i = 1; usable && i + 1 < args.size(); i += 2) {
        bool number = false;
        const qint64 value = args[i + 1].toLongLong(&number);
        if (!number || value < 1) usable = false;
        else if (args[i] == QLatin1String("--scale")) scale = int(value);
        else if (args[i] == QLatin1String("--rounds")) rounds = int(value);
        else if (args[i] == QLatin1String("--megabytes")) megabytes = value;
        else usable = false;
    }
    if (!usable) {
        std::fprintf(stderr, "usage: backup_embedded [--scale N] [--rounds N] [--megabytes N]   (whole numbers from 1)\n");
        return 1;
    }
    if (QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}) != 0) {
        std::fprintf(stderr, "the sqlite3 shell is needed for the comparison\n");
        return 1;
    }

    QTemporaryDir tmp;
    QString error;
    demo::DemoOptions options;
    options.scale = scale;
    std::printf("demo with --scale %d ...\n", scale);
    std::fflush(stdout);
    if (!tmp.isValid() || !demo::writeDemoFolder(tmp.path(), QString(), options, true, &error)) {
        std::fprintf(stderr, "demo: %s\n", error.toUtf8().constData());
        return 1;
    }
    const QString folder = tmp.path();
    const QString source = QDir(folder).filePath(QStringLiteral("BKD_DEMO.sqlite"));
    const QString backups = QDir(folder).filePath(QStringLiteral("zalohy")) + '/';
    if (!grow(source, megabytes * 1024 * 1024)) return 1;
    std::printf("BKD_DEMO: %.1f MB\n", double(QFileInfo(source).size()) / (1024.0 * 1024.0));

    ScriptedInteraction ui;
    StartupSettings start;
    if (!Nacitaj_Nastavenia(QDir(folder).filePath(QStringLiteral("datovy_modul.INI")), {QStringLiteral("20")},
                            QString(), ui, start))
        return 1;
    Databases db(start.settings, ui);
    Zalohy zalohy(db, ui);

    // One round of each first, unmeasured: the file is in the page cache for both.
    byHand(source, QDir(folder).filePath(QStringLiteral("rucne.bak")));
    std::vector<double> ours, hand, ratios;
    for (int r = 0; r <= rounds; ++r) {
        for (const QString& f : QDir(backups).entryList({QStringLiteral("*.bak")}, QDir::Files)) QFile::remove(backups + f);
        QElapsedTimer t;
        t.start();
        if (!zalohy.Backup_DB(QStringLiteral("BKD_DEMO"), backups)) {
            std::fprintf(stderr, "Backup_DB failed\n");
            return 1;
        }
        const double module = double(t.nsecsElapsed()) / 1e6;
        const double shell = byHand(source, QDir(folder).filePath(QStringLiteral("rucne.bak")));
        if (shell <= 0) {
            std::fprintf(stderr, "sqlite3 .backup failed\n");
            return 1;
        }
        if (r == 0) continue;
        ours.push_back(module);
        hand.push_back(shell);
        ratios.push_back(module / shell);
        std::printf("round %d: Backup_DB %.0f ms, sqlite3 .backup + quick_check %.0f ms, ratio %.2f\n", r, module, shell,
                    module / shell);
        std::fflush(stdout);
    }
    const double ratio = median(ratios);
    std::printf("median: Backup_DB %.0f ms, by hand %.0f ms\n", median(ours), median(hand));
    std::printf("ratio (median of rounds): %.2fx  target <= 1.20x  %s\n", ratio, ratio <= 1.2 ? "OK" : "OVER");
    return 0;
}
