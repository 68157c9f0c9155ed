// The remotes of --demo: the demo's class (sim/demo_class.h), 30 virtual
// remotes on the simulated base, a few votes a second. First every remote
// votes once, in a shuffled order, and the class's pupils who vote twice a
// second time, as a class does when it is registered; then they vote at
// random, each now and then more than once, mostly A to E and sometimes F.
// The demo roster (docs/demo-roster.csv) leaves out the class's last few,
// so that a rehearsal with it shows remotes that are not on the roster too.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/demo_class.h"
#include "sim/simulated_base.h"

namespace ombrivote::votelog {

class DemoRemotes {
public:
    // How many of the class's remotes, the last ones, the demo roster
    // leaves out; how many vote twice in the first round.
    static constexpr std::size_t NotOnTheRoster = sim::DemoClass::NotOnTheRoster;
    static constexpr std::size_t VotingTwice = sim::DemoClass::VotingTwice;

    // The remote IDs of the demo's class.
    static const std::vector<std::uint32_t>& RemoteIDs() { return sim::DemoClass::RemoteIDs(); }

    // The first round of presses: every remote once, the pupils who vote
    // twice again later, in an order that `seed` shuffles.
    static std::vector<std::uint32_t> FirstRound(std::uint32_t seed);

    // Starts pressing at once, on a thread of its own; presses made while
    // the base is not polling are lost, as with a real base.
    explicit DemoRemotes(sim::SimulatedBase& base);
    ~DemoRemotes();
    DemoRemotes(const DemoRemotes&) = delete;
    DemoRemotes& operator=(const DemoRemotes&) = delete;

private:
    void Press();

    sim::SimulatedBase& m_base;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace ombrivote::votelog
