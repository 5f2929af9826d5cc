/*
 * Shows the progress of an operation in one of two ways. On a terminal, a background thread
 * redraws a single line with a moving bar and the elapsed seconds; elsewhere, each changed text is
 * written as a line of its own. The mutex guards the state shared by the callers and that thread.
 */
#include "cli/ProgressLine.h"

#include <chrono>

namespace {
constexpr int kBarWidth = 12;
constexpr int kBlock = 4;
}

void ProgressLine::show(const QString& caption, const QString& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    caption_ = caption;
    text_ = text;
    if (!terminal_) {
        const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
        if (line != printed_) std::fprintf(out_, "%s\n", line.toUtf8().constData());
        printed_ = line;
        std::fflush(out_);
        return;
    }
    // Only the first call starts the clock and the thread; later ones just change the texts.
    if (!visible_) {
        visible_ = true;
        stop_ = false;
        elapsed_.start();
        ticker_ = std::thread([this] { tick(); });
    }
    draw();
}

void ProgressLine::setText(const QString& text) {
    {
        // The inner block releases the lock before show() takes it again, as a std::mutex must not
        // be locked twice by one thread.
        std::unique_lock<std::mutex> lock(mutex_);
        if (terminal_ && !visible_) {
            text_ = text;
            return;  // a text without a window: nothing to show yet
        }
    }
    show(caption_, text);
}

void ProgressLine::hide() {
    std::thread ticker;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        printed_.clear();
        if (!visible_) return;
        // Must come before visible_ is cleared, since clearLine() does nothing for a hidden line.
        clearLine();
        visible_ = false;
        stop_ = true;
        ticker.swap(ticker_);
    }
    wake_.notify_all();
    // Joined with the mutex released: tick() needs it to wake, see stop_ and finish.
    if (ticker.joinable()) ticker.join();
}

void ProgressLine::draw() {
    // A block that runs to and fro: the operations report texts, not fractions.
    const int span = kBarWidth - kBlock;
    const int at = frame_ % (2 * span);
    // With a span of 8 the position climbs from 0 to 8 and falls back: step 11 gives 16 - 11 = 5.
    const int pos = at <= span ? at : 2 * span - at;
    QString bar(kBarWidth, QLatin1Char(' '));
    for (int i = 0; i < kBlock; ++i) bar[pos + i] = QLatin1Char('=');
    const QString line = QLatin1Char('[') + bar + QStringLiteral("] ") +
                         (caption_.isEmpty() ? QString() : caption_ + QStringLiteral(": ")) + text_ +
                         QStringLiteral(" (%1 s)").arg(elapsed_.elapsed() / 1000);
    std::fprintf(out_, "\r\033[K%s", line.toUtf8().constData());
    std::fflush(out_);
}

void ProgressLine::clearLine() {
    if (!terminal_ || !visible_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
}

void ProgressLine::tick() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, std::chrono::milliseconds(150));
        // Checked again after the wait, so no line is drawn once hide() has cleared it.
        if (stop_) break;
        ++frame_;
        draw();
    }
}
