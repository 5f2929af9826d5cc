// Copying and then deleting a branch on the embedded engine, each in its operation scope, at two
// sizes of the branch (and so of the database), against its floor: the same statements,
// recorded by the connection, replayed straight through SQLite's C API inside one transaction on
// a copy of the same starting file, with the connection's own settings. Within a round both
// sizes run, module and floor each, and the order flips from round to round; the figures are the
// medians of the rounds. The floor times every statement, so the cost per call of each statement
// shape (the text with its numbers left out) is printed at both sizes: a shape whose cost grows
// with the database is where the operation stops being linear.
// The recorded statements are copied once into blocks of their own before any round: recorded
// between the module's short-lived blocks, they left a heap full of holes that made every later
// allocation (SQLite's parser allocates for every statement) slower the more was recorded, and
// the copy and the deletion grew as n^1.1-1.2 on both sides for no cause of their own.
// Targets: every shape's cost per call grows at most 15 % from the small to the large branch;
// the copy and the deletion take at most 1.15x their floor at both sizes.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Replay.h"
#include "Rounds.h"
#include "db/DbConnection.h"
#include "db/Databases.h"
#include "db/OperationScope.h"
#include "store/Store.h"
#include "tools/demo/DataSet.h"
#include "tools/demo/DemoData.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

using bench::fail;
using bench::KeptStatements;

namespace {

constexpr int kPerGroup = 100;
constexpr int kSizes[] = {10000, 100000};  // nodes of the branch, about
constexpr double kGrowthBound = 1.15, kRatioBound = 1.15;
constexpr int kFewCalls = 100;  // shapes called fewer times are printed, not judged

// The source branch under the root 100000001: a label on top, `groups` labelled groups of 100
// leaves that cycle through numbers, ordered labels, rasters and references.
QStringList branch(int groups) {
    const QString g = QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1)").arg(groups);
    const QString n =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < %1)").arg(groups * 100 + 99);
    return {
        "INSERT OR REPLACE INTO TYP_PARAM VALUES (4, 'Skupina', 3, 0), (16, 'Položka', 10, 0),"
        " (60, 'Množstvo', 4, 0), (50, 'Raster', 31, 0), (84, 'Odkaz', 2, 0)",
        "INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2)",
        "INSERT INTO HODN_001 VALUES (1, 'Koreň'), (2, 'Vetva')",
        g + " INSERT INTO PARAM_01 SELECT 100000100 + i, 100000002, 4, 2 + i FROM g",
        g + " INSERT INTO HODN_001 SELECT 2 + i, 'Skupina ' || i FROM g",
        g + ", k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 99)"
            " INSERT INTO PARAM_01 SELECT 100010000 + i * 100 + j, 100000100 + i,"
            " CASE j % 4 WHEN 0 THEN 60 WHEN 1 THEN 16 WHEN 2 THEN 50 ELSE 84 END,"
            " CASE j % 4 WHEN 3 THEN 100000001 ELSE i * 100 + j END FROM g, k",
        n + " INSERT INTO HODN_002 SELECT i, i * 1.25 FROM n",
        n + " INSERT INTO HODN_010 SELECT i, 'Položka ' || i, i % 100 FROM n",
        n + " INSERT INTO HODN_031 SELECT i, 0, i * 0.5, 0, i * 0.25 FROM n",
    };
}

// A statement's shape: its text with every number left out.
QString shapeOf(const QString& sql) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    return QString(sql).replace(digits, QStringLiteral("#"));
}

struct Part {
    QList<SentStatement> sent;
    std::vector<int> shape;  // index into Recording::shapes, per statement
};

struct Recording {
    QStringList shapes;
    Part copy, remove;
};

// The floor of one part: its statements replayed in one transaction, each timed; the
// nanoseconds of each shape are added to perShape.
double replay(sqlite3* db, const Part& part, std::vector<double>& perShape, int64_t& sink) {
    QElapsedTimer all, one;
    all.start();
    KeptStatements kept(db);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, "begin");
    for (qsizetype k = 0; k < part.sent.size(); ++k) {
        one.start();
        bench::send(db, kept, part.sent[k], sink);
        perShape[size_t(part.shape[size_t(k)])] += double(one.nsecsElapsed());
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, "commit");
    return double(all.nsecsElapsed()) / 1e6;
}

// The module's copy of the branch as the copy command runs it (one scope around the node and
// its contents), then its deletion; the milliseconds of each, negative when it failed.
struct Times {
    double copy = -1, remove = -1;
};
Times moduleRun(Store& store, Databases& db) {
    Times out;
    int32_t nove = 0;
    bool copied = false;
    out.copy = bench::timeMs([&] {
        OperationScope scope(db.ADOConnection1);
        copied = store.branches.Kopiruj_Parameter("PARAM_01", 100000002, 100000001, nove) &&
                 store.branches.Kopiruj_Vetvu(100000002, nove) && scope.commit();
    });
    if (!copied) out.copy = -1;
    bool deleted = false;
    out.remove = bench::timeMs([&] { deleted = copied && store.branches.Zmaz_Vetvu(nove, true); });
    if (!deleted) out.remove = -1;
    return out;
}

void record(Part& part, const QList<SentStatement>& sent, qsizetype from, qsizetype to, QStringList& shapes) {
    for (qsizetype k = from; k < to; ++k) {
        const QString s = shapeOf(sent[k].sql);
        qsizetype i = shapes.indexOf(s);
        if (i < 0) {
            i = shapes.size();
            shapes << s;
        }
        // A copy of its own, made in one go (see the top of the file).
        SentStatement own{QString(sent[k].sql.constData(), sent[k].sql.size()), {}};
        for (const QVariant& v : sent[k].params)
            own.params << (v.typeId() == QMetaType::QString ? QVariant(QString(v.toString().constData(), v.toString().size())) : v);
        part.sent << own;
        part.shape.push_back(int(i));
    }
}

// One size: a database with the branch, the module's session on it, the floor's own connection
// on a copy of the starting file, and what the module sends for the copy and the deletion.
struct Bed {
    int nodes = 0;
    qsizetype fileKiB = 0;
    QTemporaryDir dir;
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;
    sqlite3* raw = nullptr;
    Recording rec;
    qsizetype statements = 0;
    int64_t sink = 0;  // keeps the fetched values alive
    // Per round: the module and the floor, and the floor's nanoseconds of each shape.
    bench::Pairs copy, remove;
    std::vector<std::vector<double>> shapeNs;

    ~Bed() {
        if (raw) sqlite3_close(raw);
        if (db) db->CloseBDS_BKD_IMP();
    }
};

// Builds the bed and records the module's statements in a first run, not timed. The copy and
// its deletion leave the file as it was, so every round sends the same statements.
bool prepare(Bed& bed, int groups) {
    bed.nodes = 1 + groups * (1 + kPerGroup);
    const QString file = QDir(bed.dir.path()).filePath("BKD1.sqlite");
    schema::writeSqliteFile(demo::buildEmptyBkd("BKD1"), file);
    fixture::makeDatabase(bed.dir.path(), "BKD1", 4, branch(groups));
    const QString replayFile = QDir(bed.dir.path()).filePath("REPLAY.sqlite");
    QFile::copy(file, replayFile);

    bed.settings.SQLK = fixture::embeddedPrefix(bed.dir.path());
    bed.db = std::make_unique<Databases>(bed.settings, bed.ui);
    bed.store = std::make_unique<Store>(*bed.db);
    DbConnection& c = bed.db->ADOConnection1;
    if (!bed.db->Open_BKD("BKD1", 1, true)) return std::fprintf(stderr, "open failed\n"), false;
    c.setRecording(true);
    int32_t nove = 0;
    const bool copied = bed.store->branches.Kopiruj_Parameter("PARAM_01", 100000002, 100000001, nove) &&
                        bed.store->branches.Kopiruj_Vetvu(100000002, nove);
    bed.fileKiB = QFileInfo(file).size() / 1024;
    const qsizetype split = c.recorded().size();
    if (!copied || !bed.store->branches.Zmaz_Vetvu(nove, true))
        return std::fprintf(stderr, "copy or delete failed\n"), false;
    {
        const QList<SentStatement> sent = c.recorded();
        bed.statements = sent.size();
        record(bed.rec.copy, sent, 0, split, bed.rec.shapes);
        record(bed.rec.remove, sent, split, sent.size(), bed.rec.shapes);
        c.setRecording(false);
        c.clearRecorded();
    }
    malloc_trim(0);
    bed.shapeNs.resize(size_t(bed.rec.shapes.size()));

    sqlite3_open(replayFile.toUtf8().constData(), &bed.raw);
    // The settings the module's embedded connection makes when it opens a file, and its page
    // cache while an operation's transaction is open.
    sqlite3_exec(bed.raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(bed.raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(bed.raw, DbConnection::kOperationCache, nullptr, nullptr, nullptr);
    return true;
}

// One round on a bed: the module and its floor, in the order given.
void round(Bed& bed, bool moduleFirst) {
    Times m;
    double floorCopy = 0, floorRemove = 0;
    std::vector<double> ns(bed.shapeNs.size());
    auto floor = [&] {
        floorCopy = replay(bed.raw, bed.rec.copy, ns, bed.sink);
        floorRemove = replay(bed.raw, bed.rec.remove, ns, bed.sink);
    };
    if (moduleFirst) {
        m = moduleRun(*bed.store, *bed.db);
        floor();
    } else {
        floor();
        m = moduleRun(*bed.store, *bed.db);
    }
    for (size_t s = 0; s < ns.size(); ++s) bed.shapeNs[s].push_back(ns[s]);
    auto add = [](bench::Pairs& p, double measured, double f) {
        if (measured <= 0) return void(++p.failed);
        p.measured.push_back(measured);
        p.floor.push_back(f);
        p.ratios.push_back(measured / f);
    };
    add(bed.copy, m.copy, floorCopy);
    add(bed.remove, m.remove, floorRemove);
}

// The floor's cost per call of each shape: calls per run, median nanoseconds per call.
QMap<QString, std::pair<int, double>> perCall(const Bed& bed) {
    std::vector<int> calls(size_t(bed.rec.shapes.size()));
    for (int s : bed.rec.copy.shape) ++calls[size_t(s)];
    for (int s : bed.rec.remove.shape) ++calls[size_t(s)];
    QMap<QString, std::pair<int, double>> out;
    for (qsizetype s = 0; s < bed.rec.shapes.size(); ++s)
        out[bed.rec.shapes[s]] = {calls[size_t(s)], bench::median(bed.shapeNs[size_t(s)]) / calls[size_t(s)]};
    return out;
}

// How a time grows with the size: t ~ n^exponent between the two sizes.
double exponent(double small, double large, int nSmall, int nLarge) {
    return std::log(large / small) / std::log(double(nLarge) / nSmall);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    bench::Args("store_branch_copy",
                "Copies and deletes a branch of 10,000 and of 100,000 nodes against the same statements replayed\n"
                "through SQLite, and prints the cost per call of each statement shape at both sizes.")
        .number("--rounds", rounds, 1, 1000, "rounds at each size (3)")
        .parse(argc, argv);
    QCoreApplication app(argc, argv);
    bench::printLoad("at the start");
    std::printf("floor: the same statements replayed through SQLite's C API in one transaction, same pragmas and page "
                "cache, a text that comes again on its kept prepared statement (up to 32, as the module keeps "
                "them), each statement timed\n");

    Bed a, b;
    if (!prepare(a, (kSizes[0] - 1) / (1 + kPerGroup)) || !prepare(b, (kSizes[1] - 1) / (1 + kPerGroup))) return 1;
    // The sizes take turns within each round, and the order flips from round to round, so that
    // a drift of a shared machine weighs on both sizes alike.
    for (int r = 0; r < rounds; ++r) {
        const bool flip = r % 2 == 1;
        round(flip ? b : a, !flip);
        round(flip ? a : b, !flip);
    }

    bool met = true;
    for (const Bed* bed : {&a, &b}) {
        std::printf("branch of %d nodes (file %lld KiB after the copy): %lld statements (%lld copy, %lld delete), checksum %lld\n",
                    bed->nodes, (long long)bed->fileKiB, (long long)bed->statements,
                    (long long)bed->rec.copy.sent.size(), (long long)bed->rec.remove.sent.size(), (long long)bed->sink);
        met = bench::report("  copy  ", bed->copy, kRatioBound) & met;
        met = bench::report("  delete", bed->remove, kRatioBound) & met;
    }
    const auto small = perCall(a), large = perCall(b);
    std::printf("\nfloor per call of each statement shape, %d -> %d nodes (median of %d rounds):\n", a.nodes, b.nodes,
                rounds);
    for (auto it = large.cbegin(); it != large.cend(); ++it) {
        const auto s = small.value(it.key(), {0, 0.0});
        const double growth = s.second > 0 ? it.value().second / s.second : 0;
        const bool judged = s.first >= kFewCalls;
        const bool ok = !judged || growth <= kGrowthBound;
        met = met && ok;
        std::printf("  %7d -> %7d calls  %7.2f -> %7.2f us  %+6.1f %%  %s  %s\n", s.first, it.value().first,
                    s.second / 1e3, it.value().second / 1e3, (growth - 1) * 100,
                    judged ? (ok ? "met   " : "MISSED") : "(few) ", qPrintable(it.key().left(150)));
    }
    auto grow = [&](const char* what, const bench::Pairs& p, const bench::Pairs& q) {
        if (p.measured.empty() || q.measured.empty()) return;
        std::printf("%s grows as n^%.2f (floor n^%.2f); ratio to the floor %.2fx -> %.2fx\n", what,
                    exponent(bench::median(p.measured), bench::median(q.measured), a.nodes, b.nodes),
                    exponent(bench::median(p.floor), bench::median(q.floor), a.nodes, b.nodes), p.ratio(), q.ratio());
    };
    grow("copy:  ", a.copy, b.copy);
    grow("delete:", a.remove, b.remove);
    std::printf("targets: every shape's cost per call grows at most %.0f %%, copy and delete at most %.2fx their floor: %s\n",
                (kGrowthBound - 1) * 100, kRatioBound, met ? "met" : "MISSED");
    bench::printLoad("at the end");
    return met ? 0 : 2;
}
