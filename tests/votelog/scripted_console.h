// Console events for a vote log run inside a test: real time, no signals;
// `hook` runs at every delivery of events, where a signal would be taken
// in, and may ask to stop or for the count.
//
// A run is bounded: once it has gone on for `limit` from its first delivery
// of events, the test fails with a message naming what it `awaited`, and
// the run is asked to stop as at Ctrl-C.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "console/console_events.h"

namespace ombrivote::testing {

class ScriptedConsole final : public console::ConsoleEvents {
public:
    std::function<void()> hook;
    bool stop = false;
    int countRequests = 0;
    bool midLine = false;  // what StoppedMidLine says
    std::chrono::seconds limit{20};
    std::string awaited = "the end of the run";

    void ProcessPendingEvents() override
    {
        CheckLimit();
        if (hook)
            hook();
    }
    void WaitForEvents(double timeoutMs) override
    {
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
    }
    bool StopRequested() const override { return stop || m_overLimit; }
    bool TakeCountRequest() override
    {
        if (countRequests == 0)
            return false;
        --countRequests;
        return true;
    }
    bool StoppedMidLine() const override { return stop && midLine; }

private:
    void CheckLimit()
    {
        const auto now = std::chrono::steady_clock::now();
        if (!m_start)
            m_start = now;
        if (m_overLimit || now - *m_start < limit)
            return;
        m_overLimit = true;
        ADD_FAILURE() << "the vote log still ran after " << limit.count() << " s; awaited " << awaited;
    }

    std::optional<std::chrono::steady_clock::time_point> m_start;
    bool m_overLimit = false;
};

}  // namespace ombrivote::testing
