// CPU used by the Win32 ID window (under Wine, or on Windows) during 10 s of
// polling with no votes, against the simulated base on the real clock, side
// by side with the same windows on a pause that spins (delivering messages
// in a loop until the deadline, as a busy wait would). Plain program: prints
// CPU time as a share of one core.

#include <cstdio>

#include <windows.h>

#include "bench/caption_watch_pump.h"
#include "bench/process_cpu.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/win32/win32_id_windows.h"

namespace {

using namespace ombrivote;

constexpr int PollingMs = 10000;

// A pause that never sleeps: each wait delivers pending messages and
// returns, so Pause goes round its loop until the deadline.
class SpinningPump final : public EventPump {
public:
    void ProcessPendingEvents() override { Deliver(); }
    void WaitForEvents(double) override { Deliver(); }

private:
    static void Deliver()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            win32::DeliverMessage(message);
    }
};

struct Figures {
    double cpuPercent;
    double wallSeconds;
    std::size_t polls;
};

Figures Measure(EventPump* waits)
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    testing::NeverEnds end;
    win32::Win32IdWindows program(bus, end, waits);
    program.Start();
    base.ClearOutputReports();

    SteadyClock clock;
    const double cpuStart = bench::ProcessCpuSeconds();
    const double wallStart = clock.NowMs();
    // The message loop until the deadline, as the program's own would run.
    while (clock.NowMs() - wallStart < PollingMs)
        program.Pump().WaitForEvents(PollingMs - (clock.NowMs() - wallStart));
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    const double wall = (clock.NowMs() - wallStart) / 1000;
    return {100 * cpu / wall, wall, base.OutputReports().size()};
}

}  // namespace

int main()
{
    const Figures asBuilt = Measure(nullptr);
    SpinningPump spinning;
    const Figures spun = Measure(&spinning);

    std::printf("Win32 ID window polling %d s with no votes             CPU (%% of one core)  wall (s)  reports\n",
                PollingMs / 1000);
    std::printf("  Win32 pump (MsgWaitForMultipleObjectsEx to the deadline)  %10.2f  %8.2f  %7zu\n", asBuilt.cpuPercent,
                asBuilt.wallSeconds, asBuilt.polls);
    std::printf("  spinning pause                                            %10.2f  %8.2f  %7zu\n", spun.cpuPercent,
                spun.wallSeconds, spun.polls);
    std::printf("  target: under 1 %% of one core\n");
    return 0;
}
