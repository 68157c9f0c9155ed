// The benchmarks' pumps and end: a toolkit's event pump that notes the
// moment a caption is first seen, and an end of the program that never
// comes.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "link/event_pump.h"
#include "program/program_end.h"
#include "tests/support/recorded_end.h"

namespace ombrivote::bench {

// Wraps the toolkit's pump `Pump` (made from the program's end) and looks,
// each time the protocol waits or delivers events, whether `shown` holds;
// the first time it does is `shownAt`.
template <typename Pump>
class CaptionWatchPump final : public EventPump {
public:
    using Clock = std::chrono::steady_clock;

    explicit CaptionWatchPump(const ProgramEnd& end) : m_pump(end) {}
    void Watch(std::function<bool()> shown) { m_shown = std::move(shown); }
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
        if (m_shown && shownAt == Clock::time_point{} && m_shown())
            shownAt = Clock::now();
    }

    Pump m_pump;
    std::function<bool()> m_shown;
};

}  // namespace ombrivote::bench
