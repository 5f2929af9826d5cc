// Every import of the table of imports on a scaled demo (BKD_NOVA with its basic data objects
// and the nodes entered by hand, PREVODY before any import, 20,000 more rows in every source
// table), in the order of the walk-through of a new database with its fills of PREVODY between
// the imports (done before the import is measured, on both sides), in source rows per
// second, against its floor: the same statements, recorded by the connections, replayed straight
// through SQLite's C API in the order they were sent, inside one transaction per database, on
// copies of the same starting files. Neither side's time includes opening or closing its connections (closing one ends with
// a WAL checkpoint): both are open before the timer starts and closed after it stops. The two
// sides alternate over several rounds; the median ratio and its spread are the verdict. Target:
// at most 1.2x for every import. Then the grid import of a 99 x 99 grid, imported and imported
// again (under 1 s each).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Replay.h"
#include "Rounds.h"
#include "db/Databases.h"
#include "imports/GridImport.h"
#include "imports/Importy.h"
#include "session/FunctionTable.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

namespace {

// --scale and --rounds change them, e.g. for a run under a profiler.
int kScale = 20000;
int kRounds = 5;
constexpr double kTarget = 1.2;
const QString kNova = demo::kNewBkdName, kPrevody = demo::kPrevodyName;

// Every question of the walk-through of a new database is answered Yes: the stock comes first,
// so articles and colours are converted through what the imports before wrote back.
const QList<bool> kAnswers(8, true);

// A connection of the floor on the file, set as the module's connections are while an import runs:
// no memory map and a page cache of 2 MB, which bound an import's memory.
sqlite3* openFloor(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        std::exit((std::fprintf(stderr, "cannot open %s\n", qPrintable(file)), 1));
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=0; PRAGMA cache_size=-2048",
                 nullptr, nullptr, nullptr);
    return db;
}

struct Folders {
    QString base, work;
    QString file(const QString& folder, const QString& name) const {
        return QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    }
    void reset() const {
        for (const QString& name : {kNova, kPrevody}) {
            QFile::remove(file(work, name));
            QFile::remove(file(work, name) + QStringLiteral("-wal"));
            QFile::remove(file(work, name) + QStringLiteral("-shm"));
            QFile::copy(file(base, name), file(work, name));
        }
    }
    void keep() const {  // the work folder's state becomes the next import's start
        for (const QString& name : {kNova, kPrevody}) {
            QFile::remove(file(base, name));
            QFile::copy(file(work, name), file(base, name));
        }
    }
};

struct Session {
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;
    std::unique_ptr<Importy> importy;
    explicit Session(const QString& folder) {
        settings.SQLK = fixture::embeddedPrefix(folder);
        settings.SQLI = fixture::embeddedPrefix(folder) + kPrevody;
        db = std::make_unique<Databases>(settings, ui);
        store = std::make_unique<Store>(*db);
        importy = std::make_unique<Importy>(*db, *store);
        if (!db->Open_BKD(kNova, demo::kNewBkdId, true)) std::exit((std::fprintf(stderr, "open failed\n"), 1));
    }
    ~Session() { db->CloseBDS_BKD_IMP(); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string onlyArg;
    bench::Args("imports_throughput",
                "Every import of the table of imports on a scaled demo against the raw replay of its statements, "
                "then the grid import of a 99 x 99 grid.")
        .number("--scale", kScale, 0, 10000000, "more rows in every source table (20000)")
        .number("--rounds", kRounds, 1, 100000, "rounds counted per import (5)")
        .text("--import", onlyArg, "KIND", "measure only this import (the earlier ones still run to set it up)")
        .parse(argc, argv);
    QCoreApplication app(argc, argv);
    bench::printLoad("at start");
    QTemporaryDir base, work;
    demo::DemoOptions options;
    options.scale = kScale;
    options.freshPrevody = true;
    QString error;
    if (!demo::writeDemoFolder(base.path(), QString(), options, true, &error))
        return std::fprintf(stderr, "%s\n", error.toUtf8().constData()), 1;
    const Folders f{base.path(), work.path()};
    f.reset();
    {
        Session s(f.work);
        if (!s.importy->Kostra_BKD() || !newdb::enterByHand(*s.db, *s.store))
            return std::fprintf(stderr, "skeleton failed\n"), 1;
    }
    f.keep();

    std::printf("imports on BKD_NOVA, PREVODY scaled by %d rows per table; %d rounds, module and raw replay "
                "alternating, caches warm (the files were just written)\n",
                kScale, kRounds);
    std::printf("floor: the statements the module's connections sent, replayed through SQLite's C API in the order "
                "they were sent, inside one transaction per database, on copies of the same starting files (a text "
                "that comes again on its kept prepared statement, up to 32, as the module keeps them), with the module's settings during an "
                "import (WAL, synchronous=NORMAL, no memory map, a 2 MB page cache); both sides timed without opening "
                "and closing their connections\n");
    bool allMet = true;
    int64_t sink = 0;
    // An argument names the one import to measure (the earlier ones still run to set it up).
    const QString only = QString::fromStdString(onlyArg);
    QStringList ran;
    int measured = 0;
    for (const newdb::Step& step : newdb::steps()) {
        const QString kind = QString::fromLatin1(step.kind);
        const FunctionEntry* entry = functiontable::byKind(kind);
        if (!entry || (step.needs && !ran.contains(QString::fromLatin1(step.needs)))) {
            std::printf("%-24s not measured: %s\n", step.kind,
                        entry ? "the import whose write-backs it needs is missing" : "not in the table of imports");
            continue;
        }
        const FunctionEntry& e = *entry;
        const auto run = [&e](Importy& importy) {
            FunctionContext context;
            context.importy = &importy;
            return bool(e.operation(context));
        };
        ran << kind;
        if (step.before) {  // the administrator's fills, part of the starting state of both sides
            f.reset();
            {
                Session s(f.work);
                if (!step.before(*s.db, *s.store)) return std::fprintf(stderr, "%s: fill failed\n", step.kind), 1;
            }
            f.keep();
        }
        if (!only.isEmpty() && kind != only) {
            f.reset();
            {
                Session s(f.work);
                s.ui.answers = kAnswers;
                run(*s.importy);
            }
            f.keep();
            continue;
        }
        std::vector<double> ratios, seconds;
        int rows = 0;
        QList<SentStatement> bkd, prevody;
        // Round 0 records the statements (recording costs time of its own) and is not measured.
        for (int round = 0; round <= kRounds; ++round) {
            auto module = [&] {
                f.reset();
                Session s(f.work);
                s.ui.answers = kAnswers;
                s.db->Open_IMP();
                s.db->ADOConnection1.setRecording(round == 0);
                s.db->ADOConnection6.setRecording(round == 0);
                QElapsedTimer t;
                t.start();
                const bool ok = run(*s.importy);
                const double elapsed = double(t.nsecsElapsed()) / 1e9;
                if (!ok) std::exit((std::fprintf(stderr, "%s failed\n", e.kind), 1));
                rows = s.db->ADOQuery61.recordCount();
                if (round == 0) {
                    bkd = s.db->ADOConnection1.recorded();
                    prevody = s.db->ADOConnection6.recorded();
                }
                return elapsed;
            };
            auto raw = [&] {
                f.reset();
                sqlite3* nova = openFloor(f.file(f.work, kNova));
                sqlite3* prev = openFloor(f.file(f.work, kPrevody));
                QElapsedTimer t;
                t.start();
                bench::replayInterleaved(nova, bkd, prev, prevody, sink);
                const double elapsed = double(t.nsecsElapsed()) / 1e9;
                sqlite3_close(nova);
                sqlite3_close(prev);
                return elapsed;
            };
            if (round == 0) {
                module();
                continue;
            }
            // The rounds alternate which side goes first.
            double m = 0, r = 0;
            if (round % 2 == 1) {
                m = module();
                r = raw();
            } else {
                r = raw();
                m = module();
            }
            seconds.push_back(m);
            ratios.push_back(m / r);
        }
        f.reset();
        {
            Session s(f.work);
            s.ui.answers = kAnswers;
            run(*s.importy);
        }
        f.keep();
        ++measured;
        const double ratio = median(ratios), secs = median(seconds);
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        const bool met = ratio <= kTarget;
        allMet = allMet && met;
        std::printf("%-24s %7d rows %9.0f rows/s  ratio to the raw replay %.2fx (spread %.2f-%.2f)  %s\n", e.kind, rows,
                    rows / secs, ratio, *lo, *hi, met ? "target <= 1.20x met" : "target <= 1.20x MISSED");
    }

    if (measured == 0) {
        std::printf("no import measured%s\n", only.isEmpty() ? "" : ": no import of the table has that kind");
        allMet = false;
    }

    // The grid import: the largest grid into a raster of its own, then the same grid again.
    {
        f.reset();
        Session s(f.work);
        StringGrid grid(StringGrid::kMax - 1, StringGrid::kMax - 1);
        for (int i = 1; i < grid.columnCount(); ++i) grid.setCell(i, 0, QString::number(i * 100));
        for (int r = 1; r < grid.rowCount(); ++r) grid.setCell(0, r, QString::number(r * 100));
        for (int c = 1; c < grid.columnCount(); ++c)
            for (int r = 1; r < grid.rowCount(); ++r) grid.setCell(c, r, QString::number(c + r));
        double times[2];
        for (double& time : times) {
            QElapsedTimer t;
            t.start();
            if (!gridimport::Import_Tab_do_Rastrov(*s.db, *s.store, grid, true, true, demo::node::kVseobecneData))
                return std::fprintf(stderr, "grid import failed\n"), 1;
            time = double(t.nsecsElapsed()) / 1e9;
        }
        const bool met = times[0] < 1 && times[1] < 1;
        allMet = allMet && met;
        std::printf("grid 99 x 99: first import %.3f s, again %.3f s  %s\n", times[0], times[1],
                    met ? "target under 1 s met" : "target under 1 s NOT met");
    }
    bench::printLoad("at the end");
    std::printf("checksum %lld; %s\n", (long long)sink, allMet ? "targets met" : "TARGETS MISSED");
    return allMet ? 0 : 2;
}
