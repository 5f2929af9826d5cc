#include "db/FileWatch.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kFileEvents = IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Another file renamed to the file's name, or the folder itself moved or gone. (A file created
// under the name needs the old one gone first, which its own watch hears; leaving IN_CREATE out
// spares a signal for every journal or lock file made beside it.)
constexpr uint32_t kFolderEvents = IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

std::atomic<bool> g_pending{false};
struct sigaction g_previous {};

void onSignal(int sig, siginfo_t* info, void* context) {
    g_pending.store(true, std::memory_order_release);
    // Whoever used SIGIO before keeps getting it.
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) g_previous.sa_sigaction(sig, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN && g_previous.sa_handler) {
        g_previous.sa_handler(sig);
    }
}

// File systems whose files other machines change without inotify hearing of it.
bool networkFileSystem(const QByteArray& path) {
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE
    case 0x01021997:  // 9P
    case 0x564C:      // NCP
    case 0x73757245:  // Coda
    case 0x47504653:  // GPFS
    case 0x00C36400:  // Ceph
    case 0x0BD00BD0:  // Lustre
        return true;
    default:
        return false;
    }
}

}  // namespace

// The process's one inotify descriptor and who watches what through it.
struct FileWatchRegistry {
    std::mutex mutex;
    int fd = -1;
    bool failed = false;
    std::map<int, int> uses;                           // watch descriptor -> watches using it
    std::multimap<int, FileWatch*> byFile, byFolder;  // watch descriptor -> watches

    static FileWatchRegistry& get() {
        static FileWatchRegistry r;
        return r;
    }

    // Under the mutex. The descriptor raises SIGIO whenever an event is queued on it.
    bool ready() {
        if (fd >= 0) return true;
        if (failed) return false;
        fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd >= 0) {
            struct sigaction action {};
            action.sa_sigaction = onSignal;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            const bool handled = ::sigaction(SIGIO, &action, &g_previous) == 0;
            if (!handled || ::fcntl(fd, F_SETOWN, ::getpid()) != 0 ||
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_ASYNC | O_NONBLOCK) != 0) {
                if (handled) ::sigaction(SIGIO, &g_previous, nullptr);
                ::close(fd);
                fd = -1;
            }
        }
        failed = fd < 0;
        return !failed;
    }
    int add(const QByteArray& path, uint32_t mask) {
        const int wd = ::inotify_add_watch(fd, path.constData(), mask | IN_MASK_ADD);
        if (wd >= 0) ++uses[wd];
        return wd;
    }
    void remove(int wd) {
        if (wd < 0) return;
        auto it = uses.find(wd);
        if (it == uses.end()) return;
        if (--it->second == 0) {
            uses.erase(it);
            ::inotify_rm_watch(fd, wd);  // fails harmlessly when the kernel dropped it already
        }
    }
    static void erase(std::multimap<int, FileWatch*>& m, int wd, FileWatch* w) {
        for (auto [it, end] = m.equal_range(wd); it != end; ++it)
            if (it->second == w) {
                m.erase(it);
                return;
            }
    }
    static void mark(std::multimap<int, FileWatch*>& m, int wd, const char* name) {
        for (auto [it, end] = m.equal_range(wd); it != end; ++it)
            if (!name || it->second->name_ == name) it->second->changed_.store(true, std::memory_order_relaxed);
    }
};

std::atomic<bool>& FileWatch::pending() { return g_pending; }

bool FileWatch::start(const QString& file) {
    stop();
    const QFileInfo info(file);
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (networkFileSystem(path)) return false;
    FileWatchRegistry& r = FileWatchRegistry::get();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.ready()) return false;
    const int fileWd = r.add(path, kFileEvents);
    const int folderWd = fileWd >= 0 ? r.add(folder, kFolderEvents) : -1;
    if (folderWd < 0) {
        r.remove(fileWd);
        return false;
    }
    name_ = QFile::encodeName(info.fileName());
    changed_.store(false);
    fileWd_ = fileWd;
    folderWd_ = folderWd;
    r.byFile.emplace(fileWd_, this);
    r.byFolder.emplace(folderWd_, this);
    return true;
}

void FileWatch::stop() {
    if (fileWd_ < 0) return;
    FileWatchRegistry& r = FileWatchRegistry::get();
    std::lock_guard<std::mutex> lock(r.mutex);
    FileWatchRegistry::erase(r.byFile, fileWd_, this);
    FileWatchRegistry::erase(r.byFolder, folderWd_, this);
    r.remove(fileWd_);
    r.remove(folderWd_);
    fileWd_ = folderWd_ = -1;
}

void FileWatch::readEvents() {
    FileWatchRegistry& r = FileWatchRegistry::get();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Cleared before reading: an event queued while reading raises the signal again.
    g_pending.store(false, std::memory_order_release);
    if (r.fd < 0) return;
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(r.fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: every watched file may have changed.
                for (auto& [wd, w] : r.byFile) w->changed_.store(true, std::memory_order_relaxed);
                continue;
            }
            // The kernel dropped the watch (its file is gone): that file changed for good.
            if (e->mask & (kFileEvents | IN_IGNORED)) FileWatchRegistry::mark(r.byFile, e->wd, nullptr);
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                FileWatchRegistry::mark(r.byFolder, e->wd, nullptr);  // the folder itself went
            else if (e->len > 0)
                FileWatchRegistry::mark(r.byFolder, e->wd, e->name);
        }
    }
}
