// CPU time of Pause(1000) with no events, beside a pause that spins on the
// clock delivering events between readings, as a literal busy wait does.
// Wall time and CPU time are printed for both; the figure to read is
// cpu_percent (target for the sleeping pause: under 1 % of the wall time).
#include <benchmark/benchmark.h>

#include <ctime>

#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/real_time_pump.h"

namespace ombrivote {
namespace {

// A pump with no events whose wait returns at once: Pause then spins on
// the clock, as a literal busy wait does.
class SpinningPump final : public EventPump {
public:
    void ProcessPendingEvents() override { ++m_deliveries; }
    void WaitForEvents(double) override {}
    std::size_t Deliveries() const { return m_deliveries; }

private:
    std::size_t m_deliveries = 0;
};

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template <typename Pump>
void BM_Pause1000(benchmark::State& state)
{
    sim::SimulatedHidBus bus;
    Pump pump;
    SteadyClock clock;
    BaseStack stack(bus, pump, clock);
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const double wall0 = clock.NowMs(), cpu0 = ThreadCpuMs();
        stack.comms.Pause(1000);
        wall += clock.NowMs() - wall0;
        cpu += ThreadCpuMs() - cpu0;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["deliveries_per_pause"] = static_cast<double>(pump.Deliveries()) / state.iterations();
    state.counters["overshoot_ms"] = wall / state.iterations() - 1000.0;
}

BENCHMARK(BM_Pause1000<testing::RealTimePump>)
    ->Name("Pause1000/sleeping")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pause1000<SpinningPump>)
    ->Name("Pause1000/spinning")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivote

BENCHMARK_MAIN();
