// The peak memory of an import against the size of its source: a fresh datovy_modul_cli runs one
// import (popis-profilov unless told) on a scaled demo, BKD_NOVA with its basic data objects, the
// nodes entered by hand and the imports before it in the order of the walk-through of a new
// database (run in this process beforehand, every question answered Yes), and its peak resident
// set (VmHWM, read as the child's ru_maxrss when it has ended) is compared at a small and a large
// scale. Target: the large run's peak at most 4 MiB above the small one's: what an import holds
// must not grow with its source.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Rounds.h"
#include "db/Databases.h"
#include "imports/Importy.h"
#include "session/FunctionTable.h"
#include "store/Store.h"
#include "tests/support/ChildEnvironment.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"

namespace {

constexpr long kTargetKib = 4 * 1024;

struct Measured {
    bool ok = false;
    long peakKib = 0;
};

bool runImport(Importy& importy, const char* kind) {
    const FunctionEntry* e = functiontable::byKind(QString::fromLatin1(kind));
    if (!e) return false;
    FunctionContext context;
    context.importy = &importy;
    return bool(e->operation(context));
}

// The demo at the scale with every import before `kind` done, in a folder of its own.
bool prepare(const QString& folder, int scale, const QString& kind) {
    demo::DemoOptions options;
    options.scale = scale;
    options.freshPrevody = true;
    QString error;
    if (!demo::writeDemoFolder(folder, QString(), options, true, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return false;
    }
    ModuleSettings settings;
    settings.SQLK = fixture::embeddedPrefix(folder);
    settings.SQLI = fixture::embeddedPrefix(folder) + demo::kPrevodyName;
    ScriptedInteraction ui;
    ui.answers = QList<bool>(64, true);
    Databases db(settings, ui);
    Store store(db);
    Importy importy(db, store);
    if (!db.Open_BKD(demo::kNewBkdName, demo::kNewBkdId, true) || !importy.Kostra_BKD() ||
        !newdb::enterByHand(db, store)) {
        std::fprintf(stderr, "the skeleton failed\n");
        return false;
    }
    bool found = false;
    for (const newdb::Step& step : newdb::steps()) {
        if (kind == QLatin1String(step.kind)) {
            found = true;
            if (step.before && !step.before(db, store)) return false;
            break;
        }
        if (step.before && !step.before(db, store)) return false;
        ui.answers = QList<bool>(64, true);
        if (!runImport(importy, step.kind)) {
            std::fprintf(stderr, "%s failed: %s\n", step.kind, importy.outcome().message.toUtf8().constData());
            return false;
        }
    }
    if (!found) {
        std::fprintf(stderr, "%s is not an import of the walk-through\n", kind.toUtf8().constData());
        return false;
    }
    db.CloseBDS_BKD_IMP();
    return true;
}

// The process that starts the command line, forked before this one has grown: a child's peak
// resident set counts that of the process it was forked from (it is kept across exec), so the
// command line is started from a process that stays small. It reads requests from a pipe: the
// log file, the arguments and the environment, each list ended by an empty string; it answers
// with the exit status and the peak in KiB.
class Launcher {
public:
    void start() {
        int request[2], answer[2];
        if (::pipe(request) != 0 || ::pipe(answer) != 0) std::exit((std::perror("pipe"), 1));
        pid_ = ::fork();
        if (pid_ < 0) std::exit((std::perror("fork"), 1));
        if (pid_ == 0) {
            ::close(request[1]);
            ::close(answer[0]);
            serve(request[0], answer[1]);
            ::_exit(0);
        }
        ::close(request[0]);
        ::close(answer[1]);
        to_ = request[1];
        from_ = answer[0];
    }
    ~Launcher() {
        if (pid_ <= 0) return;
        ::close(to_);  // the launcher ends at the end of its input
        ::close(from_);
        ::waitpid(pid_, nullptr, 0);
    }
    // Runs the program; false when it could not be asked.
    bool run(const std::string& log, const std::vector<std::string>& args, const std::vector<std::string>& env,
             int* status, long* peakKib) {
        std::string r = log + '\0';
        for (const std::string& a : args) r += a + '\0';
        r += '\0';
        for (const std::string& e : env) r += e + '\0';
        r += '\0';
        const uint64_t size = r.size();
        long answer[2] = {0, 0};
        if (!put(to_, &size, sizeof size) || !put(to_, r.data(), r.size()) || !get(from_, answer, sizeof answer))
            return false;
        *status = int(answer[0]);
        *peakKib = answer[1];
        return true;
    }

private:
    static bool put(int fd, const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(fd, p, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    static bool get(int fd, void* data, size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(fd, p, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    [[noreturn]] static void serve(int in, int out) {
        for (;;) {
            uint64_t size = 0;
            if (!get(in, &size, sizeof size)) ::_exit(0);
            std::string r(size, '\0');
            if (!get(in, r.data(), size)) ::_exit(0);
            std::vector<char*> fields[3];  // log, arguments, environment
            int list = 0;
            for (size_t i = 0; i < r.size() && list < 3;) {
                char* field = r.data() + i;
                const size_t length = std::strlen(field);
                i += length + 1;
                if (list == 0) {
                    fields[0].push_back(field);
                    list = 1;
                } else if (length == 0) {
                    ++list;
                } else {
                    fields[list].push_back(field);
                }
            }
            fields[1].push_back(nullptr);
            fields[2].push_back(nullptr);
            long answer[2] = {-1, 0};
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The command's own messages would drown the figures: they go to the log.
                const int log = ::open(fields[0][0], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                if (log < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0) ::_exit(126);
                ::execve(fields[1][0], fields[1].data(), fields[2].data());
                ::_exit(127);
            }
            int status = 0;
            rusage usage{};
            if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
                answer[0] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                answer[1] = usage.ru_maxrss;  // KiB on Linux: the process's VmHWM
            }
            if (!put(out, answer, sizeof answer)) ::_exit(0);
        }
    }

    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

Launcher g_launcher;

// Starts the command line on the folder's INI with a clean environment and waits for it.
Measured measure(const std::string& cli, const QString& folder, const QString& kind) {
    Measured m;
    const std::vector<std::string> args = {cli,
                                           "--ini",
                                           QDir(folder).filePath(demo::kModuleIniName).toStdString(),
                                           "--bkd",
                                           demo::kNewBkdName.toStdString(),
                                           "--yes",
                                           "import",
                                           kind.toStdString()};
    std::vector<std::string> env;
    for (const QString& v : childEnvironment().toStringList()) env.push_back(v.toStdString());
    const QString log = QDir(folder).filePath(QStringLiteral("cli.log"));
    int status = -1;
    if (!g_launcher.run(log.toStdString(), args, env, &status, &m.peakKib)) return m;
    m.ok = status == 0;
    if (!m.ok) {
        QFile file(log);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll().right(4000) : QByteArray();
        std::fprintf(stderr, "%s ended with %d:\n%s\n", cli.c_str(), status, text.constData());
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    int small = 20000, middle = 40000, large = 80000;
    std::string kindArg = "popis-profilov", cli = DM_CLI, prepareOnly;
    bench::Args("imports_memory",
                "The peak resident set of a fresh datovy_modul_cli running one import on a small and a large scaled "
                "demo: the large one at most 4 MiB above the small one.")
        .number("--small", small, 0, 10000000, "more rows in every source table for the small run (20000)")
        .number("--middle", middle, 0, 10000000, "a run between them, shown only; 0 leaves it out (40000)")
        .number("--large", large, 0, 10000000, "more rows for the large run (80000)")
        .text("--import", kindArg, "KIND", "the import measured (popis-profilov)")
        .text("--cli", cli, "PATH", "the datovy_modul_cli measured (the one built beside this benchmark)")
        .text("--prepare", prepareOnly, "FOLDER", "only write the demo at the small scale into FOLDER, for a profiler")
        .parse(argc, argv);
    g_launcher.start();  // before anything grows
    QCoreApplication app(argc, argv);
    bench::printLoad("at start");
    const QString kind = QString::fromStdString(kindArg);
    if (!prepareOnly.empty()) return prepare(QString::fromStdString(prepareOnly), small, kind) ? 0 : 1;
    std::printf("%s by a fresh %s on BKD_NOVA after the imports before it; peak resident set "
                "(VmHWM) of the process\n",
                kindArg.c_str(), cli.c_str());
    std::vector<int> scales = {small};
    if (middle > 0) scales.push_back(middle);
    scales.push_back(large);
    std::vector<long> peaks;
    for (int scale : scales) {
        QTemporaryDir dir;
        if (!dir.isValid() || !prepare(dir.path(), scale, kind)) return 1;
        const Measured m = measure(cli, dir.path(), kind);
        if (!m.ok) return 1;
        peaks.push_back(m.peakKib);
        std::printf("scale %7d: VmHWM %8ld KiB (%.1f MiB)\n", scale, m.peakKib, m.peakKib / 1024.0);
        std::fflush(stdout);
    }
    const long grown = peaks.back() - peaks.front();
    const bool met = grown <= kTargetKib;
    std::printf("grown from scale %d to %d: %ld KiB (%.2f KiB per source row); target <= %ld KiB: %s\n", small, large,
                grown, large > small ? double(grown) / (large - small) : 0.0, kTargetKib, met ? "met" : "MISSED");
    bench::printLoad("at the end");
    return met ? 0 : 2;
}
