#pragma once
// The progress window of the command line, on standard error. On a terminal it is one line
// redrawn in place: a moving bar, the caption and text, and the seconds elapsed, kept alive by a
// small thread while the operation blocks. Elsewhere (a log, a pipe) each new text is one plain
// line.
#include <QElapsedTimer>
#include <QString>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

class ProgressLine {
public:
    ProgressLine(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}
    ~ProgressLine() { hide(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(const QString& caption, const QString& text);
    void setText(const QString& text);
    void hide();
    // Runs fn with the line taken off the terminal (to write a message or a question), then
    // draws it again.
    template <class F>
    void aside(F&& fn) {
        std::unique_lock<std::mutex> lock(mutex_);
        clearLine();
        fn();
        if (visible_) draw();
    }

private:
    void draw();       // with mutex_ held
    void clearLine();  // with mutex_ held
    void tick();

    std::FILE* out_;
    const bool terminal_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread ticker_;
    bool visible_ = false;
    bool stop_ = false;
    QString caption_, text_, printed_;
    QElapsedTimer elapsed_;
    int frame_ = 0;
};
