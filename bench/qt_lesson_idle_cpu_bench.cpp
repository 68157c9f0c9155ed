// CPU used by the teacher's window (Qt) with a question open, its results
// shown and no votes, polling the simulated base every 200 ms for 10 s (or
// SECONDS), a class of 300 on the roster: the window as the program runs
// it, in Qt's event loop. With "countdown" the question counts down from an
// hour meanwhile (the state, the LCD and the projector once a second).
// Plain program: prints CPU time as a share of one core beside the target.
//   qt_lesson_idle_cpu_bench [SECONDS [FOLDER [countdown]]]
// QT_QPA_PLATFORM picks the platform (offscreen when unset; xcb on a
// display).

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include <QEventLoop>
#include <QTimer>

#include "bench/lesson_window_figures.h"
#include "bench/process_cpu.h"
#include "bench/qt_lesson_window_rig.h"
#include "protocol/monotonic_clock.h"
#include "tests/support/base_frames.h"

int main(int argc, char** argv)
{
    using namespace ombrivote;
    const double seconds = argc > 1 ? std::atof(argv[1]) : bench::IdleSeconds;
    bench::QtLessonBench r("qt_lesson_idle_cpu_bench",
                           argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path());
    const bool countdown = argc > 3 && std::string_view(argv[3]) == "countdown";
    if (!r.OpenQuestion(countdown ? std::optional<int>(lesson::MaxSeconds) : std::nullopt))
        return 1;
    // A second of settling (the first paints, the LCD's first count), then
    // the measured run.
    QEventLoop settle;
    QTimer::singleShot(1000, Qt::PreciseTimer, &settle, &QEventLoop::quit);
    settle.exec();

    SteadyClock clock;
    const std::size_t pollsBefore = testing::VoteRequestsReceived(r.base);
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double cpuStart = bench::ProcessCpuSeconds();
    const double wallStart = clock.NowMs();
    loop.exec();
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    const double wall = (clock.NowMs() - wallStart) / 1000;
    bench::PrintIdleCpu(qPrintable("Qt, " + r.Platform() + (countdown ? ", countdown running" : "")), cpu, wall,
                        testing::VoteRequestsReceived(r.base) - pollsBefore);
    return 0;
}
