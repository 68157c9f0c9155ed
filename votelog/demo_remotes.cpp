#include "votelog/demo_remotes.h"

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
    static const std::vector<std::uint32_t> ids = {0x12ABCD, 0x4A3F21, 0x0A1B2C, 0x102031, 0x7E5591, 0x3C0FFE,
                                                   0x55AA01, 0x2468AC, 0x613B7D, 0x0F00D5, 0x9C4E12, 0x31D7A0};
    return ids;
}

DemoRemotes::DemoRemotes(sim::SimulatedBase& base) : m_base(base), m_thread([this] { PressAtRandom(); }) {}

DemoRemotes::~DemoRemotes()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DemoRemotes::PressAtRandom()
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> gap(ShortestGapMs, LongestGapMs);
    std::uniform_int_distribution<std::size_t> remote(0, RemoteIDs().size() - 1);
    // 'a'..'e' nine times in ten, F otherwise.
    std::discrete_distribution<int> answer({18, 18, 18, 18, 18, 10});

    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(gap(random)), [this] { return m_stopping; }))
        m_base.Press(RemoteIDs()[remote(random)], static_cast<char>('a' + answer(random)));
}

}  // namespace ombrivote::votelog
