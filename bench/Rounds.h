#pragma once
// Alternating rounds of a measured step and its floor in one run. Each round times both sides,
// the order flipping from round to round, so drift of a shared machine hits both alike; the
// verdict is the median of the ratios taken pair by pair, with their spread beside it. A side
// that fails returns a negative time; a round with a failed side counts as failed, and a run
// with no round counted or any round failed never meets its target.
#include <QElapsedTimer>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Pairs {
    std::vector<double> measured, floor, ratios;  // milliseconds, and measured / floor
    int failed = 0;                                // rounds in which a side failed

    double ratio() const { return median(ratios); }
    double low() const { return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()); }
    double high() const { return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()); }
};

// Milliseconds one call takes.
inline double timeMs(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

// warmup rounds first (not counted), then rounds counted. Each side gets its own time.
inline Pairs alternate(int rounds, int warmup, const std::function<double()>& measured,
                       const std::function<double()>& floor) {
    Pairs p;
    for (int r = 0; r < warmup + rounds; ++r) {
        double m = 0, f = 0;
        if (r % 2 == 0) {
            m = measured();
            f = floor();
        } else {
            f = floor();
            m = measured();
        }
        const bool ok = std::isfinite(m) && std::isfinite(f) && m > 0 && f > 0;
        if (r < warmup) {
            p.failed += ok ? 0 : 1;
            continue;
        }
        if (!ok) {
            ++p.failed;
            continue;
        }
        p.measured.push_back(m);
        p.floor.push_back(f);
        p.ratios.push_back(m / f);
    }
    return p;
}

// One line: both medians, the median ratio, its spread and the verdict against a bound (none
// when bound <= 0). Returns false when the bound is missed, when no round was counted or when a
// side failed, with or without a bound.
inline bool report(const char* what, const Pairs& p, double bound) {
    if (p.ratios.empty() || p.failed > 0) {
        std::printf("%s: %d round(s) failed, %zu counted; target %s\n", what, p.failed, p.ratios.size(),
                    bound > 0 ? "MISSED" : "none, run FAILED");
        return false;
    }
    const bool met = bound <= 0 || p.ratio() <= bound;
    std::printf("%s: %.2f ms against a floor of %.2f ms (medians); ratio median %.2fx, spread %.2f-%.2fx over %zu rounds",
                what, median(p.measured), median(p.floor), p.ratio(), p.low(), p.high(), p.ratios.size());
    if (bound > 0)
        std::printf("; target <= %.2fx: %s\n", bound, met ? "met" : "MISSED");
    else
        std::printf("; no target\n");
    return met;
}

// The rounds given on a command line: a whole number from 1 up, or fallback when none is given.
// Anything else is no count of rounds: 0, and the caller stops with its usage.
inline int roundsArgument(int argc, char** argv, int index, int fallback) {
    if (argc <= index) return fallback;
    char* end = nullptr;
    const long n = std::strtol(argv[index], &end, 10);
    return end != argv[index] && *end == 0 && n >= 1 && n <= 100000 ? int(n) : 0;
}

// Heap in use: small blocks and mmapped ones.
inline size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace bench
