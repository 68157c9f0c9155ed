// Vote to caption: from a virtual remote's press, at a random moment of the
// poll cycle, to lblFobcode's new caption, against the simulated base on the
// real clock and Qt's event loop (offscreen). Plain program: prints every
// latency's summary beside the bound set by the window's fixed waits.
//
// The caption is seen by the event pump, which the window calls within
// microseconds of setting it (the echo's first pause follows at once).
// tmrShowID's hold is cut to 300 ms so that 50 votes take a minute; the hold
// lies outside the measured path.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "ui/qt/form2.h"
#include "protocol/monotonic_clock.h"
#include "ui/program_end.h"
#include "ui/qt/qt_event_pump.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "link/usb_microchip.h"

namespace {

using namespace ombrivote;
using Clock = std::chrono::steady_clock;

constexpr int Votes = 50;
constexpr int ShortHoldMs = 300;

// The fixed waits of a vote that just missed a request: the rest of that
// tick (its 50 ms collection pause), the 200 ms poll timer, the next tick's
// 50 ms pause; then StopPolling (50 ms, and 50 ms in each of its two
// collections) before the caption is set.
constexpr double MissedTickRestMs = 50;
constexpr double PollTimerMs = 200;
constexpr double NextTickPauseMs = 50;
constexpr double StopPollingMs = 50 + 2 * 50;
constexpr double BoundToCountMs = MissedTickRestMs + PollTimerMs + NextTickPauseMs;
constexpr double BoundToCaptionMs = BoundToCountMs + StopPollingMs;
// A poll cycle: one tick and the timer after it.
constexpr double CycleMs = NextTickPauseMs + PollTimerMs;

class NeverEnds final : public ProgramEnd {
public:
    void EndNow() override {}
    bool Ended() const override { return false; }
};

// Qt's pump, noting the moment lblFobcode first carries a caption.
class CaptionWatchPump final : public EventPump {
public:
    explicit CaptionWatchPump(const ProgramEnd& end) : m_pump(end) {}
    void Watch(QLabel* label) { m_label = label; }
    void Reset() { shownAt = {}; }

    void ProcessPendingEvents() override
    {
        Look();
        m_pump.ProcessPendingEvents();
    }
    void WaitForEvents(double timeoutMs) override
    {
        Look();
        m_pump.WaitForEvents(timeoutMs);
    }

    Clock::time_point shownAt{};

private:
    void Look()
    {
        if (m_label && shownAt == Clock::time_point{} && !m_label->text().isEmpty())
            shownAt = Clock::now();
    }

    QtEventPump m_pump;
    QLabel* m_label = nullptr;
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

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
    NeverEnds end;
    CaptionWatchPump pump(end);
    SteadyClock clock;
    USB_Microchip link(bus, pump);
    BaseCommunications comms(link, pump, clock);
    BaseInterface api(link, comms);
    Form2 form(api, comms, end);
    auto* lblFobcode = form.findChild<QLabel*>("lblFobcode");
    auto* timer1 = form.findChild<QTimer*>("Timer1");
    auto* tmrShowID = form.findChild<QTimer*>("tmrShowID");
    tmrShowID->setInterval(ShortHoldMs);
    pump.Watch(lblFobcode);
    form.MakeVisible();

    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> moment(0, CycleMs);
    std::vector<double> latencies;
    for (int vote = 0; vote < Votes; ++vote) {
        RunUntil([&] { return timer1->isActive() && !tmrShowID->isActive() && lblFobcode->text().isEmpty(); });
        pump.Reset();
        const double delayMs = moment(random);
        std::atomic<bool> pressed{false};
        Clock::time_point pressedAt;
        // The remote presses from its own thread, at any moment of the cycle.
        std::thread remote([&] {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
            pressedAt = Clock::now();
            base.Press(0x12ABCD + vote, 'a');
            pressed = true;
        });
        RunUntil([&] { return pressed && pump.shownAt != Clock::time_point{}; });
        remote.join();
        latencies.push_back(Ms(pump.shownAt - pressedAt));
    }

    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double l : latencies)
        sum += l;
    const auto rank = [&](double p) { return sorted[static_cast<std::size_t>(std::ceil(p * sorted.size())) - 1]; };
    std::printf("vote to caption over %d votes, pressed at random moments of the %.0f ms poll cycle\n", Votes, CycleMs);
    std::printf("  min %.2f ms  median %.2f ms  mean %.2f ms  p99 %.2f ms  max %.2f ms\n", sorted.front(), rank(0.5),
                sum / latencies.size(), rank(0.99), sorted.back());
    std::printf("  bound: %.0f ms to the vote counted (tick rest %.0f + timer %.0f + next tick's pause %.0f)\n",
                BoundToCountMs, MissedTickRestMs, PollTimerMs, NextTickPauseMs);
    std::printf("         %.0f ms to the caption (+ StopPolling's pauses %.0f)\n", BoundToCaptionMs, StopPollingMs);
    std::printf("  p99 - bound to the caption: %+.2f ms\n", rank(0.99) - BoundToCaptionMs);
    return 0;
}
