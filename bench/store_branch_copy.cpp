// Copying and then deleting a branch of 10,000 nodes on the embedded engine, each in its
// operation scope, against its floor: the same statements, recorded by the connection, replayed
// straight through SQLite's C API inside one transaction on a copy of the same starting file.
// The rounds alternate which of the two runs first; the figures are the median ratio of the
// rounds with its spread. Target: at most 1.25x for the copy and for the deletion.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Replay.h"
#include "db/Databases.h"
#include "db/OperationScope.h"
#include "store/Store.h"
#include "tools/demo/DataSet.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

namespace {

constexpr int kGroups = 99, kPerGroup = 100;  // 1 top + 99 groups + 9,900 leaves = 10,000 nodes
constexpr int kNodes = 1 + kGroups + kGroups * kPerGroup;

// The source branch under the root 100000001: a label on top, labelled groups, and leaves that
// cycle through numbers, ordered labels, rasters and references.
QStringList branch() {
    QStringList s = {
        "INSERT OR REPLACE INTO TYP_PARAM VALUES (4, 'Skupina', 3, 0), (16, 'Položka', 10, 0),"
        " (60, 'Množstvo', 4, 0), (50, 'Raster', 31, 0), (84, 'Odkaz', 2, 0)",
        "INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2)",
        "INSERT INTO HODN_001 VALUES (1, 'Koreň'), (2, 'Vetva')",
        "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 99)"
        " INSERT INTO PARAM_01 SELECT 100000100 + i, 100000002, 4, 2 + i FROM g",
        "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 99)"
        " INSERT INTO HODN_001 SELECT 2 + i, 'Skupina ' || i FROM g",
        "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 99),"
        " k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 99)"
        " INSERT INTO PARAM_01 SELECT 100010000 + i * 100 + j, 100000100 + i,"
        " CASE j % 4 WHEN 0 THEN 60 WHEN 1 THEN 16 WHEN 2 THEN 50 ELSE 84 END,"
        " CASE j % 4 WHEN 3 THEN 100000001 ELSE i * 100 + j END FROM g, k",
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)"
        " INSERT INTO HODN_002 SELECT i, i * 1.25 FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)"
        " INSERT INTO HODN_010 SELECT i, 'Položka ' || i, i % 100 FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)"
        " INSERT INTO HODN_031 SELECT i, 0, i * 0.5, 0, i * 0.25 FROM n",
    };
    return s;
}

// The floor of one part: its statements replayed in one transaction.
double replay(sqlite3* db, const QList<SentStatement>& s, qsizetype from, qsizetype to, int64_t& sink) {
    QElapsedTimer t;
    t.start();
    bench::replay(db, s, from, to, sink);
    return double(t.nsecsElapsed()) / 1e9;
}

struct Times {
    double copy = 0, remove = 0;
};

// The module's copy of the branch as the copy command runs it (one scope around the node and its
// contents), then its deletion; both timed.
Times moduleRun(Store& store, Databases& db) {
    Times out;
    QElapsedTimer t;
    t.start();
    int32_t nove = 0;
    bool copied = false;
    {
        OperationScope scope(db.ADOConnection1);
        copied = store.branches.Kopiruj_Parameter("PARAM_01", 100000002, 100000001, nove) &&
                 store.branches.Kopiruj_Vetvu(100000002, nove) && scope.commit();
    }
    out.copy = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    const bool deleted = copied && store.branches.Zmaz_Vetvu(nove, true);
    out.remove = double(t.nsecsElapsed()) / 1e9;
    if (!copied || !deleted) {
        std::fprintf(stderr, "copy %d delete %d\n", copied, deleted);
        std::exit(1);
    }
    return out;
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kRounds = 5;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("BKD1.sqlite");
    schema::writeSqliteFile(demo::buildEmptyBkd("BKD1"), file);
    fixture::makeDatabase(dir.path(), "BKD1", 4, branch());
    const QString replayFile = QDir(dir.path()).filePath("REPLAY.sqlite");
    QFile::copy(file, replayFile);

    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(dir.path());
    ScriptedInteraction ui;
    Databases db(settings, ui);
    Store store(db);
    if (!db.Open_BKD("BKD1", 1, true)) return std::fprintf(stderr, "open failed\n"), 1;

    // A first round, not timed, records what the module sends. The copy and its deletion leave
    // the file as it was, so every round sends the same statements.
    db.ADOConnection1.setRecording(true);
    int32_t nove = 0;
    if (!store.branches.Kopiruj_Parameter("PARAM_01", 100000002, 100000001, nove) ||
        !store.branches.Kopiruj_Vetvu(100000002, nove))
        return std::fprintf(stderr, "copy failed\n"), 1;
    const qsizetype split = db.ADOConnection1.recorded().size();
    if (!store.branches.Zmaz_Vetvu(nove, true)) return std::fprintf(stderr, "delete failed\n"), 1;
    const QList<SentStatement> sent = db.ADOConnection1.recorded();
    db.ADOConnection1.setRecording(false);
    db.ADOConnection1.clearRecorded();

    sqlite3* raw = nullptr;
    sqlite3_open(replayFile.toUtf8().constData(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    int64_t sink = 0;  // keeps the fetched values alive

    std::vector<double> copyRatio, deleteRatio;
    Times moduleSum, rawSum;
    for (int r = 0; r < kRounds; ++r) {
        Times m, w;
        auto rawRun = [&] {
            w.copy = replay(raw, sent, 0, split, sink);
            w.remove = replay(raw, sent, split, sent.size(), sink);
        };
        if (r % 2 == 0) {
            m = moduleRun(store, db);
            rawRun();
        } else {
            rawRun();
            m = moduleRun(store, db);
        }
        copyRatio.push_back(m.copy / w.copy);
        deleteRatio.push_back(m.remove / w.remove);
        moduleSum.copy += m.copy;
        moduleSum.remove += m.remove;
        rawSum.copy += w.copy;
        rawSum.remove += w.remove;
    }
    sqlite3_close(raw);
    db.CloseBDS_BKD_IMP();

    std::printf("branch of %d nodes, %lld statements (%lld copy, %lld delete), %d rounds, checksum %lld\n", kNodes,
                (long long)sent.size(), (long long)split, (long long)(sent.size() - split), kRounds, (long long)sink);
    constexpr double kTarget = 1.25;
    bool met = true;
    auto line = [&](const char* what, double module, double floor, const std::vector<double>& ratios) {
        const Spread s = spread(ratios);
        met = met && s.median <= kTarget;
        std::printf("%s %8.0f nodes/s (%.3f s)   one transaction %8.0f nodes/s (%.3f s)   ratio %.2fx (%.2f..%.2f)\n",
                    what, kNodes * kRounds / module, module / kRounds, kNodes * kRounds / floor, floor / kRounds,
                    s.median, s.low, s.high);
    };
    line("copy:  ", moduleSum.copy, rawSum.copy, copyRatio);
    line("delete:", moduleSum.remove, rawSum.remove, deleteRatio);
    std::printf("target: median ratio at most %.2fx for the copy and the deletion: %s\n", kTarget,
                met ? "met" : "NOT met");
    return met ? 0 : 2;
}
