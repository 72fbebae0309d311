#pragma once

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <string>

// What the benchmarks share: the small run that the tests make of each
// (VODI_BENCH_SMALL=1: sizes cut so that a run takes seconds, to show that the
// benchmark still works, not how fast), and figures kept as the best of
// several rounds.

inline bool SmallBenchRun()
{
    return qEnvironmentVariableIntValue("VODI_BENCH_SMALL") == 1;
}

// full, or small in the small run.
template <typename T> T BenchSize(T full, T small)
{
    return SmallBenchRun() ? small : full;
}

// The best time of each timed step over the rounds, in wall time and in the
// process's CPU time, which other load on the machine disturbs less.
class BenchTimes
{
public:
    template <typename F> void timed(const std::string& what, F f)
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        f();
        keepBest(m_wall, what,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        keepBest(m_cpu, what, cpuSeconds() - cpuStart);
    }

    double wall(const std::string& what) const { return find(m_wall, what); }
    double cpu(const std::string& what) const { return find(m_cpu, what); }

private:
    static double cpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    static void keepBest(std::map<std::string, double>& times, const std::string& what, double seconds)
    {
        const auto found = times.find(what);
        times[what] = found == times.end() ? seconds : std::min(found->second, seconds);
    }

    static double find(const std::map<std::string, double>& times, const std::string& what)
    {
        const auto found = times.find(what);
        return found == times.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> m_wall;
    std::map<std::string, double> m_cpu;
};

// a / b, 0 without a baseline.
inline double BenchRatio(double a, double b)
{
    return b > 0 ? a / b : 0.0;
}
