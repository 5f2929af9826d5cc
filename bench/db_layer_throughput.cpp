// Statements per second through the layer (Exec and Query on the embedded engine) against the
// same statement stream sent straight to SQLite's C API on the same file, alternated over several
// rounds in one run (each round's INSERTs write rows of their own). Prints the median of the
// per-round cost ratios and their spread. Targets: at most 1.3x for INSERT, 1.15x for SELECT.
// Beside them, the check that the database file is still the one opened, as the layer makes it
// outside transactions: the same SELECT stream through a connection without the check against
// one with it. Target: the check costs less than 5 % of a one-row SELECT.
#include "Rounds.h"
#include "db/Databases.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <sqlite3.h>

namespace {

const int kRows = 5000;  // statements per side and round

QString insertText(int i) {
    return QStringLiteral("INSERT INTO HODN_001 (ID_HODN, HODN) VALUES (%1, 'Položka %1')").arg(i);
}
QString selectText(int i) {
    return QStringLiteral("SELECT ID_HODN, HODN FROM HODN_001 WHERE ID_HODN = %1").arg(i);
}

// Statements per second; negative when a statement failed.
double rawStream(const QString& file, int offset, bool select) {
    bool failed = false;
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // The pragmas the layer sets on its own connections.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=268435456", nullptr,
                 nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        const QByteArray sql = (select ? selectText(offset + i) : insertText(offset + i)).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) failed = true;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            volatile sqlite3_int64 id = sqlite3_column_int64(st, 0);
            volatile const unsigned char* text = sqlite3_column_text(st, 1);
            (void)id;
            (void)text;
        }
        if (rc != SQLITE_DONE) failed = true;
        sqlite3_finalize(st);
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return failed ? -1 : kRows / seconds;
}

// Statements per second; negative when a statement failed.
double layerStream(Databases& d, const ScriptedInteraction& ui, int offset, bool select) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        if (select) {
            if (!d.Query(13, selectText(offset + i))) return -1;
            volatile qlonglong id = d.ADOQuery13.field(0).toLongLong();
            (void)id;
        } else {
            d.Exec(d.ADOQuery13, insertText(offset + i));
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    // A failed statement shows its message.
    return ui.messages.isEmpty() ? kRows / seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    std::string check = "watched";
    bench::Args("db_layer_throughput",
                "INSERT and one-row SELECT statements through the layer against the same stream through SQLite's C "
                "API, and the cost of the layer's check of the file's identity.")
        .number("--rounds", rounds, 1, 100000, "rounds counted (7)")
        .text("--identity-check", check, "MODE",
              "the check of the measured connection: watched (the module's), stat (before every statement) or off")
        .parse(argc, argv);
    if (check != "watched" && check != "stat" && check != "off") {
        std::fprintf(stderr, "db_layer_throughput: --identity-check is watched, stat or off\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    fixture::makeDatabase(dir.path(), "BKD", 4,
                          {"CREATE TABLE HODN_001 (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)"});
    const QString file = QDir(dir.path()).filePath("BKD.sqlite");

    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(dir.path());
    ScriptedInteraction ui;
    const DbConnection::IdentityCheck mode = check == "off"    ? DbConnection::IdentityCheck::Off
                                             : check == "stat" ? DbConnection::IdentityCheck::Stat
                                                               : DbConnection::IdentityCheck::Watched;
    DbConnection::setIdentityCheck(mode);
    Databases d(settings, ui);
    if (!d.Open_BKD("BKD", 1, false)) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }

    bench::printLoad("at start");
    // Cost ratio per round: the layer's time over the raw stream's, from their rates.
    int insertBlock = 0;
    const bench::Pairs inserts = bench::alternate(
        rounds, 1, [&] { return 1000.0 * kRows / layerStream(d, ui, kRows * insertBlock++, false); },
        [&] { return 1000.0 * kRows / rawStream(file, kRows * insertBlock++, false); });
    const bench::Pairs selects = bench::alternate(
        rounds, 1, [&] { return 1000.0 * kRows / layerStream(d, ui, 0, true); },
        [&] { return 1000.0 * kRows / rawStream(file, 0, true); });
    // The same connection with its check and without it.
    const bench::Pairs checked = bench::alternate(
        rounds, 1, [&] { return 1000.0 * kRows / layerStream(d, ui, 0, true); },
        [&] {
            DbConnection::setIdentityCheck(DbConnection::IdentityCheck::Off);
            const double ms = 1000.0 * kRows / layerStream(d, ui, 0, true);
            DbConnection::setIdentityCheck(mode);
            return ms;
        });

    std::printf("statements: %d of each kind per side and round, WAL + synchronous=NORMAL + mmap_size=256 MiB, "
                "autocommit\n", kRows);
    std::printf("floor: the same statement stream prepared, stepped and finalized through SQLite's C API on the same "
                "file (its connection opened before its timing starts)\n");
    std::printf("identity check of the measured connection: %s%s\n", check.c_str(),
                check == "watched" ? " (the module's: an inotify watch, a stat only after it heard of a change)" : "");
    std::printf("caches: warm (one uncounted round of both sides first)\n");
    std::printf("verdict: the median of the per-round ratios layer time / floor time\n");
    const bool insertOk = bench::report("INSERT through Exec ", inserts, 1.3);
    std::printf("    %.0f statements/s through the layer, %.0f raw (medians)\n", 1000.0 * kRows / bench::median(inserts.measured),
                1000.0 * kRows / bench::median(inserts.floor));
    const bool selectOk = bench::report("SELECT through Query", selects, 1.15);
    std::printf("    %.0f statements/s through the layer, %.0f raw (medians)\n", 1000.0 * kRows / bench::median(selects.measured),
                1000.0 * kRows / bench::median(selects.floor));
    const bool checkOk = bench::report("SELECT with the identity check against the layer without it", checked, 1.05);
    std::printf("    the check costs %.1f %% of a one-row SELECT through the layer (%.2f us per statement)\n",
                (checked.ratio() - 1) * 100,
                (bench::median(checked.measured) - bench::median(checked.floor)) * 1000.0 / kRows);
    bench::printLoad("at the end");
    const bool ok = insertOk && selectOk && checkOk;
    std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 2;
}
