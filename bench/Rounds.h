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
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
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

// The command line of a benchmark: options with a value ("--rounds 7") and flags, each with its
// help line. "--help" prints the usage and ends the program with 0; an unknown option, a missing
// value or a value out of its range prints the usage on stderr and ends it with 2. Options
// marked internal are left out of the usage: a benchmark passes them to its own child processes.
class Args {
public:
    Args(const char* program, const char* purpose) : program_(program), purpose_(purpose) {}

    Args& number(const char* name, int& value, int low, int high, const char* help, bool internal = false) {
        options_.push_back({name, "N", help, internal, [&value, low, high](const char* text) {
                                char* end = nullptr;
                                const long n = std::strtol(text, &end, 10);
                                if (end == text || *end != 0 || n < low || n > high) return false;
                                value = int(n);
                                return true;
                            }});
        return *this;
    }
    Args& text(const char* name, std::string& value, const char* valueName, const char* help, bool internal = false) {
        options_.push_back({name, valueName, help, internal, [&value](const char* t) {
                                value = t;
                                return *t != 0;
                            }});
        return *this;
    }
    Args& flag(const char* name, bool& value, const char* help, bool internal = false) {
        options_.push_back({name, nullptr, help, internal, [&value](const char*) { return value = true; }});
        return *this;
    }

    void parse(int argc, char** argv) const {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
                usage(stdout);
                std::exit(0);
            }
            const Option* o = find(argv[i]);
            if (!o) refuse("unknown argument", argv[i]);
            if (!o->valueName) {
                o->set(nullptr);
                continue;
            }
            if (i + 1 >= argc) refuse("a value is missing after", argv[i]);
            if (!o->set(argv[++i])) refuse("not a usable value", argv[i]);
        }
    }

private:
    struct Option {
        const char* name;
        const char* valueName;  // null for a flag
        const char* help;
        bool internal;
        std::function<bool(const char*)> set;
    };
    const Option* find(const char* name) const {
        for (const Option& o : options_)
            if (std::strcmp(o.name, name) == 0) return &o;
        return nullptr;
    }
    [[noreturn]] void refuse(const char* why, const char* what) const {
        std::fprintf(stderr, "%s: %s: %s\n", program_, why, what);
        usage(stderr);
        std::exit(2);
    }
    void usage(FILE* out) const {
        std::fprintf(out, "usage: %s [OPTION]...\n%s\n\n", program_, purpose_);
        for (const Option& o : options_) {
            if (o.internal) continue;
            std::string left = std::string(o.name) + (o.valueName ? std::string(" ") + o.valueName : std::string());
            std::fprintf(out, "  %-22s %s\n", left.c_str(), o.help);
        }
        std::fprintf(out, "  %-22s %s\n", "--help", "this text");
        std::fprintf(out, "\nExit status: 0 every target met, 2 a target missed or no verdict (or a refused "
                          "argument), 1 the benchmark itself failed.\n");
    }

    const char* program_;
    const char* purpose_;
    std::vector<Option> options_;
};

// The machine's load average over one minute from /proc/loadavg, printed with the moment it is
// taken; a load below 1.5 counts as a quiet machine. Returns the one-minute figure (-1 unknown).
inline double printLoad(const char* when) {
    double one = -1, five = -1, fifteen = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &one, &five, &fifteen) != 3) one = -1;
        std::fclose(f);
    }
    if (one < 0)
        std::printf("load average %s: unknown\n", when);
    else
        std::printf("load average %s: %.2f %.2f %.2f (1, 5, 15 min; %s)\n", when, one, five, fifteen,
                    one < 1.5 ? "a quiet machine" : "a LOADED machine: ratios less sure");
    std::fflush(stdout);
    return one;
}

// A count of rounds given as a bare argument (older command lines): a whole number from 1 up, or
// fallback when none is given; anything else gives 0.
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
