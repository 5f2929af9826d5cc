// Backing up a 90 MB construction-data database on the embedded engine, as the module does it
// (Backup_DB, in this process: the online backup API into a temporary file, quick_check, sync,
// publication under the numbered name), against a floor of the same steps written straight
// against SQLite's C API and the system, in this process too: a one-step online backup into a
// new temporary file in the backup folder with the same pragmas, quick_check of the copy through
// a read-only connection, fsync of the file, the rename to its name and an fsync of the folder.
// Both run on the same file in the same run, alternating which goes first; the median of the
// rounds' ratios is the figure. Target: at most 1.05x.
//
//   backup_embedded [--scale N] [--rounds R] [--megabytes M]
//
// The catalogue comes from the demo's scale option (N more stock cards; 60,000 by default); its
// stock cards are then copied under fresh identifiers until the file holds M megabytes (90),
// because a scale that alone reached 90 MB would build a PREVODY of several gigabytes first.
#include "Rounds.h"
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
#include <QUrl>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>
#include <cstring>
#include <vector>

namespace {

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

// The floor: the module's backup steps and nothing else. Milliseconds, or -1 when a step failed.
double floorBackup(const QString& source, const QString& folder) {
    const QByteArray temp = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".floor.bak.part")));
    const QByteArray final = QFile::encodeName(QDir(folder).filePath(QStringLiteral("floor_1.bak")));
    ::unlink(temp.constData());
    ::unlink(final.constData());
    bool ok = true;
    QElapsedTimer t;
    t.start();
    const int fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    sqlite3 *from = nullptr, *to = nullptr;
    ok = fd >= 0 && sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
         sqlite3_open_v2(temp.constData(), &to, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(from, 60000);
    ok = ok && exec(to, "PRAGMA journal_mode=OFF") && exec(to, "PRAGMA synchronous=OFF");
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        sqlite3_backup_finish(b);
    }
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    // The header names a rollback journal again, as the module's copy does.
    const unsigned char legacy[2] = {1, 1};
    ok = ok && ::pwrite(fd, legacy, 2, 18) == 2;
    sqlite3* check = nullptr;
    const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLocal8Bit(temp), "/")) +
                        QStringLiteral("?immutable=1");
    ok = ok && sqlite3_open_v2(uri.toUtf8().constData(), &check, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(check, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
         sqlite3_step(st) == SQLITE_ROW && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close_v2(check);
    ok = ok && ::fsync(fd) == 0 && ::rename(temp.constData(), final.constData()) == 0;
    if (fd >= 0) ::close(fd);
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0) ::close(dirFd);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    ::unlink(final.constData());
    ::unlink(temp.constData());
    return ok ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int scale = 60000, rounds = 7, megabytes = 90;
    bench::Args("backup_embedded",
                "Backup_DB of a 90 MB BKD in this process against a floor of the same steps through SQLite's C API.")
        .number("--scale", scale, 1, 10000000, "more stock cards in the demo catalogue (60000)")
        .number("--rounds", rounds, 1, 100000, "rounds counted (7)")
        .number("--megabytes", megabytes, 1, 100000, "the size the database is grown to (90)")
        .parse(argc, argv);
    QCoreApplication app(argc, argv);
    bench::printLoad("at start");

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

    const QString floorFolder = QDir(folder).filePath(QStringLiteral("floor"));
    QDir().mkpath(floorFolder);
    auto module = [&] {
        for (const QString& f : QDir(backups).entryList({QStringLiteral("*.bak")}, QDir::Files)) QFile::remove(backups + f);
        QElapsedTimer t;
        t.start();
        const bool ok = zalohy.Backup_DB(QStringLiteral("BKD_DEMO"), backups).ok;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const bool published = QFileInfo::exists(backups + QStringLiteral("BKD_DEMO_1.bak"));
        for (const QString& f : QDir(backups).entryList({QStringLiteral("*.bak")}, QDir::Files)) QFile::remove(backups + f);
        return ok && published ? ms : -1;
    };
    // The first backup also selects the configured BKD: it is the uncounted round.
    const bench::Pairs p = bench::alternate(rounds, 1, module, [&] { return floorBackup(source, floorFolder); });
    std::printf("floor: in this process, a one-step online backup into a new temporary file in the backup folder "
                "(journal_mode=OFF, synchronous=OFF), quick_check of the copy, fsync of the file, rename, fsync of "
                "the folder\n");
    std::printf("caches: warm (one uncounted round of both sides first: the file in the system's cache)\n");
    std::printf("verdict: the median of the per-round ratios Backup_DB / floor, the order alternating\n");
    const bool ok = bench::report("backup of BKD_DEMO", p, 1.05);
    bench::printLoad("at the end");
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
