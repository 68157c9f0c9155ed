// Vote to caption in the Win32 windows (under Wine, or on Windows): from a
// virtual remote's press, at a random moment of the poll cycle, to
// lblFobcode's new caption, against the simulated base on the real clock and
// the Win32 message loop. Plain program: prints the latencies' summary
// beside the bound set by the window's fixed waits.
//
// The caption is seen by the event pump, which the window calls within
// microseconds of setting it (the echo's first pause follows at once). The
// 9 s hold is ended as soon as the caption is seen, by the hold timer's own
// handler; the hold lies outside the measured path.

#include <functional>
#include <random>
#include <vector>

#include "bench/caption_watch_pump.h"
#include "bench/vote_latency.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/id_window/form2_layout.h"
#include "ui/win32/win32_id_windows.h"

namespace {

using namespace ombrivote;
constexpr int Votes = 50;

using WatchPump = bench::CaptionWatchPump<win32::Win32EventPump>;

}  // namespace

int main()
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    testing::NeverEnds end;
    WatchPump pump(end);
    win32::Win32IdWindows program(bus, end, &pump);
    win32::Win32Window& idWindow = program.IdWindowView();
    pump.Watch([&] { return !idWindow.Text(form2::lblFobcode).empty(); });
    program.Start();

    const auto runUntil = [&](const std::function<bool()>& done) {
        while (!done())
            pump.WaitForEvents(20);
    };

    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> moment(0, bench::CycleMs);
    std::vector<double> latencies;
    for (int vote = 0; vote < Votes; ++vote) {
        runUntil([&] {
            return idWindow.TimerOn(form2::Timer1) && !idWindow.TimerOn(form2::tmrShowID)
                   && idWindow.Text(form2::lblFobcode).empty();
        });
        pump.Reset();
        latencies.push_back(bench::OneVoteLatency(base, pump, vote, moment(random), runUntil));
        // The echo's pauses first, then the hold's end as its timer would.
        runUntil([&] { return base.LcdLines()[1].rfind("ID = ", 0) == 0; });
        program.IdWindow().Timer(form2::tmrShowID);
    }
    bench::PrintVoteLatencies(latencies);
    return 0;
}
