// Console events for a vote log run inside a test: real time, no signals;
// `hook` runs at every delivery of events, where a signal would be taken
// in, and may ask to stop or for the count.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "votelog/console_events.h"

namespace ombrivote::testing {

class ScriptedConsole final : public votelog::ConsoleEvents {
public:
    std::function<void()> hook;
    bool stop = false;
    int countRequests = 0;
    bool midLine = false;  // what StoppedMidLine says

    void ProcessPendingEvents() override
    {
        if (hook)
            hook();
    }
    void WaitForEvents(double timeoutMs) override
    {
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
    }
    bool StopRequested() const override { return stop; }
    bool TakeCountRequest() override
    {
        if (countRequests == 0)
            return false;
        --countRequests;
        return true;
    }
    bool StoppedMidLine() const override { return stop && midLine; }
};

}  // namespace ombrivote::testing
