#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <vector>

enum class BenchClock
{
    Wall,
    Cpu // the calling thread's CPU time
};

// Times of two sides (0 the baseline, 1 the program) doing the same work in
// steps, each step of one side timed right after the same step of the other,
// so that load on a busy machine falls on both alike. A figure is either the
// best (each step's shortest time over the rounds, summed: the time the work
// takes when nothing else runs) or the typical one (the median over the
// rounds of the program's total ÷ the baseline's).
class PairedTimes
{
public:
    explicit PairedTimes(int nSteps) : m_best{unmeasured(nSteps), unmeasured(nSteps)} {}

    // Runs f as step nStep of side nSide in the current round.
    template <typename F> void timed(int nSide, int nStep, F f)
    {
        const Sample start = now();
        f();
        const Sample end = now();
        const Sample took{end.wall - start.wall, end.cpu - start.cpu};
        Sample& best = m_best[nSide][size_t(nStep)];
        best = {std::min(best.wall, took.wall), std::min(best.cpu, took.cpu)};
        m_round[nSide].wall += took.wall;
        m_round[nSide].cpu += took.cpu;
    }

    // Ends a round in which every step of both sides ran once.
    void endRound()
    {
        m_ratios.push_back({m_round[1].wall / m_round[0].wall, m_round[1].cpu / m_round[0].cpu});
        m_round[0] = m_round[1] = {};
    }

    // Seconds.
    double best(int nSide, BenchClock clock) const
    {
        double sum = 0;
        for (const Sample& step : m_best[nSide])
            sum += pick(step, clock);
        return sum;
    }

    double bestRatio(BenchClock clock) const { return best(1, clock) / best(0, clock); }

    double typicalRatio(BenchClock clock) const
    {
        std::vector<double> ratios;
        for (const Sample& round : m_ratios)
            ratios.push_back(pick(round, clock));
        std::sort(ratios.begin(), ratios.end());
        return ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    }

private:
    struct Sample
    {
        double wall = 0; // seconds
        double cpu = 0;  // seconds
    };
    using Steps = std::vector<Sample>;

    static Steps unmeasured(int nSteps)
    {
        const double never = std::numeric_limits<double>::infinity();
        return Steps(size_t(nSteps), Sample{never, never});
    }

    static Sample now()
    {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
                double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9};
    }

    static double pick(const Sample& sample, BenchClock clock)
    {
        return clock == BenchClock::Wall ? sample.wall : sample.cpu;
    }

    Steps m_best[2];
    Sample m_round[2];
    std::vector<Sample> m_ratios; // per round, side 1 ÷ side 0
};
