// Start-up to the ID window shown, against the simulated base on the real
// clock and Qt's event loop (offscreen), beside the fixed pauses on that
// path. Plain program: prints the figures of each run and their median.
//
// Path: Form1's Load -> FindBase -> Form2's Load (FindBase, ResetVoting,
// StartPolling, Reset_LCD) -> Form2 shown -> Form1's StartPolling.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "program/program_end.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/qt/qt_id_windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fixed pauses, in milliseconds.
constexpr double BeginPollingPauses = 50 + 100;
constexpr double ResetLcdPauses = 100 + 30 + 100 + 30 + 100;  // two lines, 30 ms after each
constexpr double PausesToIdWindowShown = BeginPollingPauses + ResetLcdPauses;
constexpr double PausesOfWholeLoad = PausesToIdWindowShown + BeginPollingPauses;

constexpr int Runs = 7;

// Notes the moment the ID window is first shown.
class ShowWatch final : public QObject {
public:
    Clock::time_point shownAt{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Form2")
            && shownAt == Clock::time_point{})
            shownAt = Clock::now();
        return false;
    }
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    using namespace ombrivote;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    std::vector<double> toShown;
    std::vector<double> wholeLoad;
    std::printf("run  to ID window shown (ms)  whole Load handler (ms)\n");
    for (int run = 1; run <= Runs; ++run) {
        sim::SimulatedBase base;
        sim::SimulatedHidBus bus;
        bus.AddBase(base);
        ProcessEnd end;
        ShowWatch watch;
        app.installEventFilter(&watch);

        const Clock::time_point start = Clock::now();
        {
            QtIdWindows program(bus, end);
            program.Start();
            const Clock::time_point loaded = Clock::now();
            toShown.push_back(Ms(watch.shownAt - start));
            wholeLoad.push_back(Ms(loaded - start));
        }
        app.removeEventFilter(&watch);
        std::printf("%3d  %24.2f  %23.2f\n", run, toShown.back(), wholeLoad.back());
    }
    std::printf("median: to ID window shown %.2f ms (fixed pauses %.0f ms, overhead %.2f ms)\n", Median(toShown),
                PausesToIdWindowShown, Median(toShown) - PausesToIdWindowShown);
    std::printf("median: whole Load handler %.2f ms (fixed pauses %.0f ms, overhead %.2f ms)\n", Median(wholeLoad),
                PausesOfWholeLoad, Median(wholeLoad) - PausesOfWholeLoad);
    return 0;
}
