// Votes pressed on the simulated base at moments that the program does not
// choose: a thread of its own presses them one after another, each a random
// gap after the one before, whatever the window is doing then (polling,
// painting, writing the LCD). The window's benchmark says when its chart
// has painted how many votes; each vote's latency runs from its press to
// the first paint that counted it.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "sim/simulated_base.h"

namespace ombrivote::bench {

class VoteStream {
public:
    using Clock = std::chrono::steady_clock;

    // Vote k (from 0) is remote `firstRemote` + k pressing a random letter,
    // `minGapMs` to `maxGapMs` after vote k - 1 (the first after Start).
    VoteStream(sim::SimulatedBase& base, int votes, std::uint32_t firstRemote, double minGapMs, double maxGapMs,
               unsigned seed)
        : m_base(base),
          m_firstRemote(firstRemote),
          m_pressedAt(static_cast<std::size_t>(votes)),
          m_shownAt(static_cast<std::size_t>(votes)),
          m_random(seed),
          m_gap(minGapMs, maxGapMs)
    {
    }
    ~VoteStream()
    {
        if (m_remotes.joinable())
            m_remotes.join();
    }
    VoteStream(const VoteStream&) = delete;
    VoteStream& operator=(const VoteStream&) = delete;

    void Start()
    {
        m_remotes = std::thread([this] {
            std::uniform_int_distribution<int> letter(0, 5);
            for (std::size_t k = 0; k < m_pressedAt.size(); ++k) {
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(m_gap(m_random)));
                m_pressedAt[k] = Clock::now();
                m_base.Press(m_firstRemote + static_cast<std::uint32_t>(k), static_cast<char>('a' + letter(m_random)));
            }
        });
    }

    // The chart has just painted with `counted` votes in it: the first
    // `counted` votes are shown from now on. Called on the window's thread.
    void Painted(int counted)
    {
        const auto now = Clock::now();
        for (; m_shown < counted && m_shown < static_cast<int>(m_shownAt.size()); ++m_shown)
            m_shownAt[static_cast<std::size_t>(m_shown)] = now;
    }
    int Shown() const { return m_shown; }
    bool AllShown() const { return m_shown == static_cast<int>(m_shownAt.size()); }
    // How long a run of `votes` may take: every gap at its longest, and
    // ten seconds for the window.
    static std::chrono::milliseconds Longest(int votes, double maxGapMs)
    {
        return std::chrono::milliseconds(static_cast<long long>(votes * maxGapMs) + 10000);
    }

    // Each vote's press to paint, in ms; once AllShown().
    std::vector<double> Latencies()
    {
        if (m_remotes.joinable())
            m_remotes.join();
        std::vector<double> ms;
        for (std::size_t k = 0; k < m_shownAt.size(); ++k)
            ms.push_back(std::chrono::duration<double, std::milli>(m_shownAt[k] - m_pressedAt[k]).count());
        return ms;
    }

private:
    sim::SimulatedBase& m_base;
    std::uint32_t m_firstRemote;
    std::vector<Clock::time_point> m_pressedAt;  // written by the remotes' thread
    std::vector<Clock::time_point> m_shownAt;
    int m_shown = 0;
    std::mt19937 m_random;  // the remotes' thread's
    std::uniform_real_distribution<double> m_gap;
    std::thread m_remotes;
};

}  // namespace ombrivote::bench
