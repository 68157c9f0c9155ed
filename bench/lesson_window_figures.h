// The runs and figures of the teacher's window's three benchmarks, alike in
// both toolkits: vote pressed to bar painted, the redraw of the chart and of
// the list of who has not answered, and the CPU of an idle open question.
// Each toolkit's program measures; these say how much and print the figures
// beside their targets.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/lesson_window_rig.h"
#include "bench/vote_latency.h"

namespace ombrivote::bench {

inline const char* Verdict(bool met)
{
    return met ? "met" : "missed";
}

// ---- Vote pressed to bar painted ----
inline constexpr int VotesToBar = 100;
// Each vote this long after the one before (bench/vote_stream.h).
inline constexpr double VoteMinGapMs = 100;
inline constexpr double VoteMaxGapMs = 500;
inline constexpr double VoteToBarTargetP99Ms = 300;

// `toolkit`: "Qt, offscreen", "Win32", ...
inline void PrintVoteToBar(const char* toolkit, const std::vector<double>& latencies)
{
    const LatencyFigures figures = Summarise(latencies);
    std::printf("teacher's window (%s): vote pressed to bar painted, %zu votes of a class of %d,\n", toolkit,
                latencies.size(), ClassSize);
    std::printf("each pressed %.0f to %.0f ms after the one before, whatever the window is doing\n", VoteMinGapMs,
                VoteMaxGapMs);
    PrintLatencyFigures(figures);
    PrintLatencyHistogram(latencies, 50);
    std::printf("  target: p99 under %.0f ms (%s)\n", VoteToBarTargetP99Ms,
                Verdict(figures.p99 < VoteToBarTargetP99Ms));
}

// ---- Redraw of the chart and the list, 299 of 300 waiting ----
inline constexpr int Redraws = 500;
inline constexpr double RedrawTargetMs = 5;

struct RedrawFigures {
    LatencyFigures chart;      // the chart control repainted
    LatencyFigures list;       // the list repainted
    LatencyFigures both;       // the two, one after the other
    LatencyFigures afterVote;  // the list's text set anew and painted, the chart repainted
};

struct RedrawSizes {
    std::size_t listText = 0;  // the list's length in characters or bytes
    int chartWidth = 0, chartHeight = 0;
    int listWidth = 0, listHeight = 0;
};

// The figures of `redraw`, timed Redraws times.
inline LatencyFigures TimeRedraw(const std::function<void()>& redraw)
{
    std::vector<double> ms;
    for (int k = 0; k < Redraws; ++k) {
        const auto start = std::chrono::steady_clock::now();
        redraw();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Summarise(ms);
}

// `redrawChart` and `redrawList` repaint the control at once;
// `setList(whole)` gives the list its whole text, or the text with its
// first name left out, and has it painted at once (a Win32 static control
// paints itself as its text is set; Qt's label waits for a repaint).
inline RedrawFigures TimeRedraws(const std::function<void()>& redrawChart, const std::function<void()>& redrawList,
                                 const std::function<void(bool whole)>& setList)
{
    RedrawFigures figures;
    figures.chart = TimeRedraw(redrawChart);
    figures.list = TimeRedraw(redrawList);
    figures.both = TimeRedraw([&] {
        redrawChart();
        redrawList();
    });
    bool whole = true;
    figures.afterVote = TimeRedraw([&] {
        whole = !whole;
        setList(whole);
        redrawChart();
    });
    setList(true);
    return figures;
}

inline void PrintRedraws(const char* toolkit, const RedrawFigures& figures, const RedrawSizes& sizes)
{
    std::printf("teacher's window (%s): redraw with a class of %d, %d waiting (a list of %zu), %dx%d chart,\n", toolkit,
                ClassSize, ClassSize - 1, sizes.listText, sizes.chartWidth, sizes.chartHeight);
    std::printf("%dx%d list; %d redraws each\n", sizes.listWidth, sizes.listHeight, Redraws);
    const auto print = [](const char* what, const LatencyFigures& f) {
        std::printf("  %-38s median %6.3f ms  p99 %6.3f ms  max %6.3f ms  (%s)\n", what, f.median, f.p99, f.max,
                    Verdict(f.p99 < RedrawTargetMs));
    };
    print("chart", figures.chart);
    print("list of who has not answered", figures.list);
    print("chart and list", figures.both);
    print("after a vote: list set anew, chart", figures.afterVote);
    std::printf("  target: under %.0f ms\n", RedrawTargetMs);
}

// ---- Idle CPU, a question open and no votes ----
inline constexpr double IdleSeconds = 10;
inline constexpr double IdleTargetPercent = 1;

inline void PrintIdleCpu(const char* toolkit, double cpuSeconds, double wallSeconds, std::size_t polls)
{
    const double percent = 100 * cpuSeconds / wallSeconds;
    std::printf("teacher's window (%s): question open, results shown, no votes, class of %d\n", toolkit, ClassSize);
    std::printf("  CPU %.3f %% of one core over %.2f s, %zu polls  (target: under %.0f %%, %s)\n", percent, wallSeconds,
                polls, IdleTargetPercent, Verdict(percent < IdleTargetPercent));
}

}  // namespace ombrivote::bench
