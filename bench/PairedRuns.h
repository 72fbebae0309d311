#pragma once

#include <algorithm>
#include <chrono>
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

// A figure of the program against its baseline, each the median of its
// side's runs, in seconds.
struct PairedFigure
{
    double bare = 0;
    double layer = 0;

    double ratio() const { return bare > 0 ? layer / bare : 0.0; }
};

// Runs the two sides in pairs, one right after the other, so that load on a
// busy machine falls on both alike; which side goes first changes from pair
// to pair (A B, B A, ...), so that neither always finds the caches as the
// other left them.
inline PairedFigure RunPairs(int nPairs, const BenchSide& bare, const BenchSide& layer)
{
    std::vector<double> times[2];
    const BenchSide* sides[2] = {&bare, &layer};
    for (int i = 0; i < nPairs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int nSide = i % 2 == 0 ? k : 1 - k;
            const BenchSide& side = *sides[nSide];
            if (side.prepare)
                side.prepare();
            const auto start = std::chrono::steady_clock::now();
            side.work();
            times[nSide].push_back(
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
    return {median(times[0]), median(times[1])};
}
