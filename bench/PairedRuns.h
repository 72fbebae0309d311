#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

// One side of a figure: prepare and restore run untimed around the timed
// work.
struct BenchSide
{
    std::function<void()> prepare;
    std::function<void()> work;
    std::function<void()> restore;
};

// A figure of the program against its baseline: each side's median time, in
// seconds, on the wall clock and in the thread's CPU time (which other load
// on a busy machine disturbs less).
struct PairedFigure
{
    double bare = 0;
    double layer = 0;
    double bareCpu = 0;
    double layerCpu = 0;

    double ratio() const { return bare > 0 ? layer / bare : 0.0; }
    double cpuRatio() const { return bareCpu > 0 ? layerCpu / bareCpu : 0.0; }
};

// Runs the two sides in pairs, one right after the other, so that load on a
// busy machine falls on both alike; which side goes first changes from pair
// to pair (A B, B A, ...), so that neither always finds the caches as the
// other left them.
inline PairedFigure RunPairs(int nPairs, const BenchSide& bare, const BenchSide& layer)
{
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    std::vector<double> wall[2], cpu[2];
    const BenchSide* sides[2] = {&bare, &layer};
    for (int i = 0; i < nPairs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int nSide = i % 2 == 0 ? k : 1 - k;
            const BenchSide& side = *sides[nSide];
            if (side.prepare)
                side.prepare();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = cpuNow();
            side.work();
            cpu[nSide].push_back(cpuNow() - cpuStart);
            wall[nSide].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (side.restore)
                side.restore();
        }
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        if (v.empty())
            return 0.0;
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    return {median(wall[0]), median(wall[1]), median(cpu[0]), median(cpu[1])};
}
