// The remotes of --demo: a class of virtual remotes that vote at random on
// the simulated base, a few votes a second, each remote now and then more
// than once, mostly A to E and sometimes F.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/simulated_base.h"

namespace ombrivote::votelog {

class DemoRemotes {
public:
    // The remote IDs of the demo's class.
    static const std::vector<std::uint32_t>& RemoteIDs();

    // Starts pressing at once, on a thread of its own; presses made while
    // the base is not polling are lost, as with a real base.
    explicit DemoRemotes(sim::SimulatedBase& base);
    ~DemoRemotes();
    DemoRemotes(const DemoRemotes&) = delete;
    DemoRemotes& operator=(const DemoRemotes&) = delete;

private:
    void PressAtRandom();

    sim::SimulatedBase& m_base;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace ombrivote::votelog
