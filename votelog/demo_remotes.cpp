/*
 * Plays a group of remotes on the simulated base from a background thread that lives as long as
 * the DemoRemotes object. The thread works through the list from FirstRound, then picks remotes at
 * random, sleeping a random gap before each press. m_mutex and m_wake carry the stop flag from the
 * destructor, which cuts the current gap short and joins the thread.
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

const std::vector<std::uint32_t>& DemoRemotes::RemoteIDs()
{
    static const std::vector<std::uint32_t> ids = {
        0x12ABCD, 0x4A3F21, 0x0A1B2C, 0x102031, 0x7E5591, 0x3C0FFE, 0x55AA01, 0x2468AC, 0x613B7D, 0x0F00D5,
        0x9C4E12, 0x31D7A0, 0x1B2C3D, 0x6E0A44, 0x238F17, 0x5D6170, 0x0C9E28, 0x7A13B5, 0x44D2E9, 0x19F03C,
        0x3E7B81, 0x6B2A5F, 0x08C4D6, 0x52E19A, 0x2F6D03, 0x73A8C2, 0x0E5B97, 0x4C31F8, 0x661E2D, 0x35B04A};
    return ids;
}

std::vector<std::uint32_t> DemoRemotes::FirstRound(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> order = RemoteIDs();
    std::shuffle(order.begin(), order.end(), random);
    // Each of the first VotingTwice in the shuffled order votes again at a
    // later place.
    const std::vector<std::uint32_t> again(order.begin(), order.begin() + VotingTwice);
    for (const std::uint32_t id : again) {
        const auto first = std::find(order.begin(), order.end(), id);
        // Offsets run from just after the first press to the end of the list, so a repeat can
        // follow at once or come last, but never earlier.
        std::uniform_int_distribution<std::ptrdiff_t> later(first - order.begin() + 1,
                                                            static_cast<std::ptrdiff_t>(order.size()));
        order.insert(order.begin() + later(random), id);
    }
    return order;
}

DemoRemotes::DemoRemotes(sim::SimulatedBase& base) : m_base(base), m_thread([this] { Press(); }) {}

DemoRemotes::~DemoRemotes()
{
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's
        // check and its sleep.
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
    // wait_for returns false when the gap runs out, which leads to a press, and true once
    // stopping. The first round has 30 + 4 = 34 presses.
    for (std::size_t pressed = 0;
         !m_wake.wait_for(lock, std::chrono::milliseconds(gap(random)), [this] { return m_stopping; }); ++pressed) {
        const std::uint32_t id = pressed < firstRound.size() ? firstRound[pressed] : RemoteIDs()[remote(random)];
        m_base.Press(id, static_cast<char>('a' + answer(random)));
    }
}

}  // namespace ombrivote::votelog
