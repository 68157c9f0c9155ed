// The vote-to-caption figures of the ID window, shared by the benchmarks of
// both toolkits: the bound that the window's fixed waits set, and the
// summary printed beside it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "sim/simulated_base.h"

namespace ombrivote::bench {

// The fixed waits of a vote that just missed a request: the rest of that
// tick (its 50 ms collection pause), the 200 ms poll timer, the next tick's
// 50 ms pause; then StopPolling (50 ms, and 50 ms in each of its two
// collections) before the caption is set.
inline constexpr double MissedTickRestMs = 50;
inline constexpr double PollTimerMs = 200;
inline constexpr double NextTickPauseMs = 50;
inline constexpr double StopPollingMs = 50 + 2 * 50;
inline constexpr double BoundToCountMs = MissedTickRestMs + PollTimerMs + NextTickPauseMs;
inline constexpr double BoundToCaptionMs = BoundToCountMs + StopPollingMs;
// A poll cycle: one tick and the timer after it.
inline constexpr double CycleMs = NextTickPauseMs + PollTimerMs;

// One vote's latency: remote 12ABCD + `vote` presses A from a thread of
// its own `delayMs` after the call, and the latency runs from the press to
// the moment the pump (a CaptionWatchPump, reset before) saw the caption.
// `runUntil` delivers the toolkit's events until its condition holds.
template <typename WatchPump>
double OneVoteLatency(sim::SimulatedBase& base, WatchPump& pump, int vote, double delayMs,
                      const std::function<void(const std::function<bool()>&)>& runUntil)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> pressed{false};
    Clock::time_point pressedAt;
    std::thread remote([&] {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
        pressedAt = Clock::now();
        base.Press(0x12ABCD + static_cast<std::uint32_t>(vote), 'a');
        pressed = true;
    });
    runUntil([&] { return pressed && pump.shownAt != Clock::time_point{}; });
    remote.join();
    return std::chrono::duration<double, std::milli>(pump.shownAt - pressedAt).count();
}

// The order statistics of a run's latencies, in ms.
struct LatencyFigures {
    double min = 0;
    double median = 0;
    double mean = 0;
    double p99 = 0;
    double max = 0;
};

// The figures of a run; all zero for no latencies.
inline LatencyFigures Summarise(std::vector<double> latencies)
{
    if (latencies.empty())
        return {};
    double sum = 0;
    for (double latency : latencies)
        sum += latency;
    std::sort(latencies.begin(), latencies.end());
    const auto rank = [&](double p) {
        return latencies[static_cast<std::size_t>(std::ceil(p * static_cast<double>(latencies.size()))) - 1];
    };
    return {latencies.front(), rank(0.5), sum / static_cast<double>(latencies.size()), rank(0.99), latencies.back()};
}

inline void PrintLatencyFigures(const LatencyFigures& figures)
{
    std::printf("  min %.2f ms  median %.2f ms  mean %.2f ms  p99 %.2f ms  max %.2f ms\n", figures.min, figures.median,
                figures.mean, figures.p99, figures.max);
}

// How many latencies fall in each `bucketMs` from 0 up to the longest, on
// one line: "0-50: 3  50-100: 12 ...".
inline void PrintLatencyHistogram(const std::vector<double>& latencies, double bucketMs)
{
    std::vector<int> buckets;
    for (double latency : latencies) {
        const auto at = static_cast<std::size_t>(std::max(latency, 0.0) / bucketMs);
        if (buckets.size() <= at)
            buckets.resize(at + 1);
        ++buckets[at];
    }
    std::printf("  ms:");
    for (std::size_t k = 0; k < buckets.size(); ++k)
        std::printf("  %.0f-%.0f: %d", static_cast<double>(k) * bucketMs, static_cast<double>(k + 1) * bucketMs,
                    buckets[k]);
    std::printf("\n");
}

inline void PrintVoteLatencies(const std::vector<double>& latencies)
{
    if (latencies.empty())
        return;
    const LatencyFigures figures = Summarise(latencies);
    std::printf("vote to caption over %zu votes, pressed at random moments of the %.0f ms poll cycle\n",
                latencies.size(), CycleMs);
    PrintLatencyFigures(figures);
    std::printf("  bound: %.0f ms to the vote counted (tick rest %.0f + timer %.0f + next tick's pause %.0f)\n",
                BoundToCountMs, MissedTickRestMs, PollTimerMs, NextTickPauseMs);
    std::printf("         %.0f ms to the caption (+ StopPolling's pauses %.0f)\n", BoundToCaptionMs, StopPollingMs);
    std::printf("  p99 - bound to the caption: %+.2f ms\n", figures.p99 - BoundToCaptionMs);
}

}  // namespace ombrivote::bench
