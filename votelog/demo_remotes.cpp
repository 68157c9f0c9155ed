/*
 * Presses virtual remotes on a simulated base from a background thread. The thread works through
 * the list from FirstRound, then draws remotes at random, until the destructor sets the stop flag,
 * wakes the thread and joins it.
 */
#include "votelog/demo_remotes.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace ombrivote::votelog {

namespace {

// Between two presses: 150 to 600 ms, so about 2.7 votes a second.
constexpr int ShortestGapMs = 150;
constexpr int LongestGapMs = 600;

}  // namespace

std::vector<std::uint32_t> DemoRemotes::FirstRound(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> order = RemoteIDs();
    std::shuffle(order.begin(), order.end(), random);
    // Each pupil who votes twice does so again at a later place.
    for (const sim::DemoPupil& pupil : sim::DemoClass::Pupils()) {
        if (!pupil.votesTwice)
            continue;
        const std::uint32_t id = pupil.remote;
        const auto first = std::find(order.begin(), order.end(), id);
        // Both bounds are inclusive: a first press at index 3 of 30 gives 4 to 30, where 4 is
        // right behind it and 30 appends.
        std::uniform_int_distribution<std::ptrdiff_t> later(first - order.begin() + 1,
                                                            static_cast<std::ptrdiff_t>(order.size()));
        order.insert(order.begin() + later(random), id);
    }
    return order;
}

// m_thread is declared last, so the mutex, condition variable and flag exist before Press uses
// them.
DemoRemotes::DemoRemotes(sim::SimulatedBase& base) : m_base(base), m_thread([this] { Press(); }) {}

DemoRemotes::~DemoRemotes()
{
    {
        // The lock must be released before the join: Press needs the mutex to return from its
        // wait.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DemoRemotes::Press()
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> gap(ShortestGapMs, LongestGapMs);
    std::uniform_int_distribution<std::size_t> remote(0, RemoteIDs().size() - 1);
    // 'a'..'e' nine times in ten, F otherwise.
    std::discrete_distribution<int> answer({18, 18, 18, 18, 18, 10});
    const std::vector<std::uint32_t> firstRound = FirstRound(random());

    std::unique_lock lock(m_mutex);
    // wait_for returns the predicate: false when the gap has run out, which leads to a press, and
    // true on stopping, which ends the loop.
    for (std::size_t pressed = 0;
         !m_wake.wait_for(lock, std::chrono::milliseconds(gap(random)), [this] { return m_stopping; }); ++pressed) {
        const std::uint32_t id = pressed < firstRound.size() ? firstRound[pressed] : RemoteIDs()[remote(random)];
        m_base.Press(id, static_cast<char>('a' + answer(random)));
    }
}

}  // namespace ombrivote::votelog
