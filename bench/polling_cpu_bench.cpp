// CPU used by the ID window during 10 s of polling with no votes, against
// the simulated base on the real clock and Qt's event loop (offscreen),
// side by side with the same window on a pause that spins (delivering
// events in a loop until the deadline, as a busy wait would). Plain
// program: prints CPU time as a share of one core.

#include <sys/resource.h>

#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "bench/caption_watch_pump.h"
#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "program/program_end.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/qt/form2.h"
#include "ui/qt/qt_event_pump.h"

namespace {

using namespace ombrivote;

constexpr int PollingMs = 10000;

using testing::NeverEnds;

// A pause that never sleeps: each wait delivers pending events and returns,
// so Pause goes round its loop until the deadline.
class SpinningPump final : public EventPump {
public:
    void ProcessPendingEvents() override { QCoreApplication::processEvents(); }
    void WaitForEvents(double) override { QCoreApplication::processEvents(); }
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double cpuPercent;
    double wallSeconds;
    std::size_t polls;
};

Figures Measure(EventPump& pump)
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    NeverEnds end;
    SteadyClock clock;
    BaseStack stack(bus, pump, clock);
    Form2 form(stack.api, stack.comms, pump, end);
    form.MakeVisible();
    base.ClearOutputReports();

    QEventLoop loop;
    QTimer::singleShot(PollingMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double cpuStart = CpuSeconds();
    const double wallStart = clock.NowMs();
    loop.exec();
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = (clock.NowMs() - wallStart) / 1000;
    return {100 * cpu / wall, wall, base.OutputReports().size()};
}

}  // namespace

int main()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "polling_cpu_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    NeverEnds end;
    QtEventPump sleeping(end);
    SpinningPump spinning;
    const Figures asBuilt = Measure(sleeping);
    const Figures spun = Measure(spinning);

    std::printf("ID window polling %d s with no votes            CPU (%% of one core)  wall (s)  polls\n",
                PollingMs / 1000);
    std::printf("  Qt event pump (sleeps until event/deadline)  %19.2f  %8.2f  %5zu\n", asBuilt.cpuPercent,
                asBuilt.wallSeconds, asBuilt.polls);
    std::printf("  spinning pause                               %19.2f  %8.2f  %5zu\n", spun.cpuPercent,
                spun.wallSeconds, spun.polls);
    std::printf("  target: under 1 %% of one core\n");
    return 0;
}
