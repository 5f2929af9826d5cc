#pragma once
// Alternating rounds of a measured step and its floor in one run. Each round times both sides,
// the order flipping from round to round, so drift of a shared machine hits both alike; the
// verdict is the median of the ratios taken pair by pair, with their spread beside it.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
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
        if (r < warmup) continue;
        p.measured.push_back(m);
        p.floor.push_back(f);
        p.ratios.push_back(f > 0 ? m / f : 0);
    }
    return p;
}

// One line: both medians, the median ratio, its spread and the verdict against a bound.
inline bool report(const char* what, const Pairs& p, double bound) {
    const bool met = bound <= 0 || p.ratio() <= bound;
    std::printf("%s: %.2f ms against a floor of %.2f ms (medians); ratio median %.2fx, spread %.2f-%.2fx over %zu rounds",
                what, median(p.measured), median(p.floor), p.ratio(), p.low(), p.high(), p.ratios.size());
    if (bound > 0)
        std::printf("; target <= %.2fx: %s\n", bound, met ? "met" : "MISSED");
    else
        std::printf("; no target\n");
    return met;
}

// Heap in use: small blocks and mmapped ones.
inline size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace bench
