// Statements per second through the layer (Exec and Query on the embedded engine) against the
// same statement stream sent straight to SQLite's C API, in the same run. Prints the ratios.
#include "db/Databases.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const int kRows = 20000;

QString insertText(int i) {
    return QStringLiteral("INSERT INTO HODN_001 (ID_HODN, HODN) VALUES (%1, 'Položka %1')").arg(i);
}
QString selectText(int i) {
    return QStringLiteral("SELECT ID_HODN, HODN FROM HODN_001 WHERE ID_HODN = %1").arg(i);
}

double rawStream(const QString& file, int offset, bool select) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        const QByteArray sql = (select ? selectText(offset + i) : insertText(offset + i)).toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            volatile sqlite3_int64 id = sqlite3_column_int64(st, 0);
            volatile const unsigned char* text = sqlite3_column_text(st, 1);
            (void)id;
            (void)text;
        }
        sqlite3_finalize(st);
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return kRows / seconds;
}

double layerStream(Databases& d, int offset, bool select) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRows; ++i) {
        if (select) {
            d.Query(13, selectText(offset + i));
            volatile qlonglong id = d.ADOQuery13.field(0).toLongLong();
            (void)id;
        } else {
            d.Exec(d.ADOQuery13, insertText(offset + i));
        }
    }
    return kRows / (t.nsecsElapsed() / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    fixture::makeDatabase(dir.path(), "BKD", 4,
                          {"CREATE TABLE HODN_001 (ID_HODN INTEGER PRIMARY KEY, HODN TEXT)"});
    const QString file = QDir(dir.path()).filePath("BKD.sqlite");

    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(dir.path());
    ScriptedInteraction ui;
    Databases d(settings, ui);
    if (!d.Open_BKD("BKD", 1, false)) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }

    const double rawInsert = rawStream(file, 0, false);
    const double layerInsert = layerStream(d, kRows, false);
    // Warm both paths once, then measure each twice in alternation and keep the better run.
    layerStream(d, 0, true);
    double rawSelect = 0, layerSelect = 0;
    for (int round = 0; round < 2; ++round) {
        layerSelect = std::max(layerSelect, layerStream(d, 0, true));
        rawSelect = std::max(rawSelect, rawStream(file, 0, true));
    }

    std::printf("statements: %d of each kind, WAL + synchronous=NORMAL, autocommit\n", kRows);
    std::printf("INSERT  raw C API %9.0f/s   layer Exec  %9.0f/s   cost ratio %.2fx\n", rawInsert,
                layerInsert, rawInsert / layerInsert);
    std::printf("SELECT  raw C API %9.0f/s   layer Query %9.0f/s   cost ratio %.2fx\n", rawSelect,
                layerSelect, rawSelect / layerSelect);
    std::printf("target: cost ratio at most 1.30x\n");
    return 0;
}
