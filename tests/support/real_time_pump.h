// An event pump on real time for tests that run through real system calls:
// there are no window events, so a delivery does nothing and a wait sleeps.
#pragma once

#include <chrono>
#include <cstddef>
#include <thread>

#include "link/event_pump.h"

namespace ombrivote::testing {

class RealTimePump final : public EventPump {
public:
    void ProcessPendingEvents() override { ++m_deliveries; }
    void WaitForEvents(double timeoutMs) override
    {
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
    }

    std::size_t Deliveries() const { return m_deliveries; }

private:
    std::size_t m_deliveries = 0;
};

}  // namespace ombrivote::testing
