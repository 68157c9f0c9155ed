// Runs a window system's event pump until a condition holds, on real time,
// for the tests of real windows.
#pragma once

#include <chrono>
#include <functional>

#include "link/event_pump.h"

namespace ombrivote::testing {

// Delivers `pump`'s events until `done` holds (true) or `limitMs` have
// passed (false).
inline bool PumpUntil(EventPump& pump, const std::function<bool()>& done, int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pump.WaitForEvents(10);
    }
    return true;
}

}  // namespace ombrivote::testing
