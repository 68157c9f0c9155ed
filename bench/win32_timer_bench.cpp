// How closely the Win32 windows' timers keep their intervals (under Wine, or
// on Windows): the poll timer's cycle as the ID window runs it (turned on,
// fired, turned off, turned on again), 50 times at 200 ms, beside SetTimer's
// WM_TIMER for the same cycle. Plain program: prints the intervals' spread.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <windows.h>

#include "bench/caption_watch_pump.h"
#include "ui/win32/precise_timer.h"
#include "ui/win32/win32_event_pump.h"

namespace {

using namespace ombrivote;
using Clock = std::chrono::steady_clock;

constexpr int IntervalMs = 200;
constexpr int Cycles = 50;

void Print(const char* what, std::vector<double> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    double sum = 0;
    for (double interval : intervals)
        sum += interval;
    const double p90 = intervals[intervals.size() * 9 / 10];
    std::printf("  %-34s min %7.2f  mean %7.2f  p90 %7.2f  max %7.2f ms\n", what, intervals.front(),
                sum / static_cast<double>(intervals.size()), p90, intervals.back());
}

// Runs `cycles` timer cycles: `start` turns the timer on, and the returned
// interval runs from that moment to the tick.
std::vector<double> Cycle(const std::function<void()>& start, const bool& ticked, EventPump& pump)
{
    std::vector<double> intervals;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        const Clock::time_point started = Clock::now();
        start();
        while (!ticked)
            pump.WaitForEvents(1000);
        intervals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    return intervals;
}

bool g_systemTicked = false;

void CALLBACK SystemTick(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_systemTicked = true;
}

}  // namespace

int main()
{
    testing::NeverEnds end;
    win32::Win32EventPump pump(end);

    bool ticked = false;
    win32::PreciseTimer timer([&] {
        timer.Stop();
        ticked = true;
    });
    timer.SetInterval(IntervalMs);
    const std::vector<double> precise = Cycle(
        [&] {
            ticked = false;
            timer.Start();
        },
        ticked, pump);

    const std::vector<double> system = Cycle(
        [&] {
            g_systemTicked = false;
            SetTimer(nullptr, 0, IntervalMs, &SystemTick);
        },
        g_systemTicked, pump);

    std::printf("timer turned on, fired and turned on again, %d cycles of %d ms\n", Cycles, IntervalMs);
    Print("PreciseTimer (timer queue, 1 ms)", precise);
    Print("SetTimer (WM_TIMER)", system);
    return 0;
}
