#pragma once
// Whether a database file may have been deleted or replaced since it was opened, answered without
// a system call in the usual case. An inotify watch on the file (its last link removed, moved
// away, or replaced by a rename over it all reach it as IN_ATTRIB, IN_MOVE_SELF or IN_DELETE_SELF)
// and on its folder (another file renamed to its name, the folder moved) raises a signal when something happens;
// the signal only sets a flag, and the next question reads the events. So a question costs one
// load of that flag while nothing happens.
//
// Where a watch cannot be set (no inotify, its limits reached, a network file system whose other
// clients inotify never hears of) the watch is inactive and every question must be answered by
// comparing the file's identity (stat): possiblyChanged() is then always true.
#include <QString>
#include <atomic>

class FileWatch {
public:
    FileWatch() = default;
    ~FileWatch() { stop(); }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches the file from now on; false (and inactive) when it cannot be watched.
    bool start(const QString& file);
    void stop();
    bool active() const { return fileWd_ >= 0; }

    // True when the file may have changed since start() or the last settle(): an event arrived
    // for it, or the watch is inactive. The caller then compares the file's identity.
    bool possiblyChanged() {
        if (fileWd_ < 0) return true;
        if (pending().load(std::memory_order_acquire)) readEvents();
        return changed_.load(std::memory_order_relaxed);
    }
    // The identity was compared and found unchanged (an attribute change, e.g. a chmod).
    void settle() { changed_.store(false, std::memory_order_relaxed); }

private:
    friend struct FileWatchRegistry;
    static std::atomic<bool>& pending();  // set by the signal: events wait to be read
    static void readEvents();

    int fileWd_ = -1, folderWd_ = -1;
    QByteArray name_;  // the file's name in its folder
    std::atomic<bool> changed_{false};
};
