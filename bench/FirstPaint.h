#pragma once
// For the start-up benchmark: the time from the moment the driver started this process (passed
// in DM_BENCH_T0 as CLOCK_MONOTONIC nanoseconds) until the first top-level window has been painted
// whole; printed as "first-paint <ms>", then the process ends at once.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!seen_ && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window()->isVisible()) {
            seen_ = true;
            // Runs once the paint of the whole window (it is painted in one pass) has ended.
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const long long t0 = std::atoll(qgetenv("DM_BENCH_T0").constData());
                const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
                std::printf("first-paint %.3f\n", double(ns - t0) / 1e6);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace bench
