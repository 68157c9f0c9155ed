#include "tests/support/virtual_time.h"

#include <algorithm>

namespace ombrivote::testing {

void VirtualTime::At(double atMs, std::function<void()> event)
{
    m_events.emplace(atMs, std::move(event));
}

void VirtualTime::ProcessPendingEvents()
{
    ++m_deliveries;
    // Only what is due now runs; an event scheduled from inside a handler
    // for "now" waits for the next delivery, as a posted event would.
    std::multimap<double, std::function<void()>> due;
    while (!m_events.empty() && m_events.begin()->first <= m_now) {
        due.insert(m_events.extract(m_events.begin()));
    }
    for (auto& [at, event] : due) {
        ++m_eventsRun;
        event();
    }
}

void VirtualTime::WaitForEvents(double timeoutMs)
{
    ++m_waits;
    if (timeoutMs <= 0)
        return;
    const double deadline = m_now + timeoutMs;
    const double next = m_events.empty() ? deadline : m_events.begin()->first;
    m_now = std::max(m_now, std::min(deadline, next));
}

void VirtualTime::RunFor(double ms)
{
    const double end = m_now + ms;
    for (;;) {
        ProcessPendingEvents();
        if (m_events.empty() || m_events.begin()->first > end)
            break;
        m_now = std::max(m_now, m_events.begin()->first);
    }
    m_now = end;
}

}  // namespace ombrivote::testing
