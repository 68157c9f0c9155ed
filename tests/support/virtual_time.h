// A clock and an event pump on virtual time, so that protocol tests run the
// real pauses without waiting for them. Events are callbacks scheduled at a
// virtual moment; a wait jumps the clock to the next event or the deadline.
#pragma once

#include <cstddef>
#include <functional>
#include <map>

#include "link/event_pump.h"
#include "protocol/monotonic_clock.h"

namespace ombrivote::testing {

class VirtualTime final : public EventPump, public MonotonicClock {
public:
    // Runs `event` once, at the first delivery at or after `atMs`.
    void At(double atMs, std::function<void()> event);
    // Runs `event` at the next delivery of events.
    void Soon(std::function<void()> event) { At(m_now, std::move(event)); }
    // Lets virtual time pass outside any wait, delivering what falls due.
    void RunFor(double ms);

    double NowMs() override { return m_now; }
    void ProcessPendingEvents() override;
    void WaitForEvents(double timeoutMs) override;

    // Counters for the tests.
    std::size_t Deliveries() const { return m_deliveries; }
    std::size_t Waits() const { return m_waits; }
    std::size_t EventsRun() const { return m_eventsRun; }

private:
    double m_now = 1000.0;
    std::multimap<double, std::function<void()>> m_events;
    std::size_t m_deliveries = 0;
    std::size_t m_waits = 0;
    std::size_t m_eventsRun = 0;
};

}  // namespace ombrivote::testing
