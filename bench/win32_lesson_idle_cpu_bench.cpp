// CPU used by the teacher's window in Win32 (under Wine, or on Windows)
// with a question open, its results shown and no votes, polling the
// simulated base every 200 ms for 10 s (or SECONDS), a class of 300 on the
// roster: the window in the program's message loop. Plain program: prints
// CPU time as a share of one core beside the target.
//   win32_lesson_idle_cpu_bench.exe [SECONDS [FOLDER]]

#include <cstdlib>
#include <filesystem>

#include <windows.h>

#include "bench/lesson_window_figures.h"
#include "bench/process_cpu.h"
#include "bench/win32_lesson_window_rig.h"
#include "protocol/monotonic_clock.h"
#include "tests/support/base_frames.h"
#include "ui/win32/win32_event_pump.h"

int main(int argc, char** argv)
{
    using namespace ombrivote;
    const double seconds = argc > 1 ? std::atof(argv[1]) : bench::IdleSeconds;
    bench::Win32LessonBench r(argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path());
    if (!r.OpenQuestion())
        return 1;
    // A second of settling (the first paints, the LCD's first count), then
    // the measured run.
    r.PumpFor(1000);

    SteadyClock clock;
    const std::size_t pollsBefore = testing::VoteRequestsReceived(r.base);
    const double cpuStart = bench::ProcessCpuSeconds();
    const double wallStart = clock.NowMs();
    // The program's message loop; the window's poll timer brings a message
    // at least every 200 ms.
    MSG message;
    while (clock.NowMs() - wallStart < seconds * 1000 && GetMessageW(&message, nullptr, 0, 0) > 0)
        win32::DeliverMessage(message);
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    const double wall = (clock.NowMs() - wallStart) / 1000;
    bench::PrintIdleCpu("Win32", cpu, wall, testing::VoteRequestsReceived(r.base) - pollsBefore);
    return 0;
}
