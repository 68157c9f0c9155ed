// Vote to caption: from a virtual remote's press, at a random moment of the
// poll cycle, to lblFobcode's new caption, against the simulated base on the
// real clock and Qt's event loop (offscreen). Plain program: prints every
// latency's summary beside the bound set by the window's fixed waits.
//
// The caption is seen by the event pump, which the window calls within
// microseconds of setting it (the echo's first pause follows at once).
// tmrShowID's hold is cut to 300 ms so that 50 votes take a minute; the hold
// lies outside the measured path.

#include <functional>
#include <random>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "bench/caption_watch_pump.h"
#include "bench/vote_latency.h"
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

constexpr int Votes = 50;
constexpr int ShortHoldMs = 300;

using WatchPump = bench::CaptionWatchPump<QtEventPump>;

// The window's own timers keep the loop waking, so the condition is looked
// at often enough; the latency itself is taken by the pump.
void RunUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "vote_to_caption_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    testing::NeverEnds end;
    WatchPump pump(end);
    SteadyClock clock;
    BaseStack stack(bus, pump, clock);
    Form2 form(stack.api, stack.comms, pump, end);
    auto* lblFobcode = form.findChild<QLabel*>("lblFobcode");
    auto* timer1 = form.findChild<QTimer*>("Timer1");
    auto* tmrShowID = form.findChild<QTimer*>("tmrShowID");
    tmrShowID->setInterval(ShortHoldMs);
    pump.Watch([&] { return !lblFobcode->text().isEmpty(); });
    form.MakeVisible();

    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> moment(0, bench::CycleMs);
    std::vector<double> latencies;
    for (int vote = 0; vote < Votes; ++vote) {
        RunUntil([&] { return timer1->isActive() && !tmrShowID->isActive() && lblFobcode->text().isEmpty(); });
        pump.Reset();
        latencies.push_back(bench::OneVoteLatency(base, pump, vote, moment(random), RunUntil));
    }

    bench::PrintVoteLatencies(latencies);
    return 0;
}
