// The demo's class, the one every demo shows: 30 pupils with a virtual
// remote each on the simulated base. Who they are is said here once: their
// remotes' IDs, their names, student IDs and e-mail addresses, which of
// them the demo roster (docs/demo-roster.csv) leaves out and which of them
// press twice. The vote log's demo presses their remotes at its own pace
// (votelog/demo_remotes.h); DemoClass answers as a class does in a lesson:
// it watches the base's LCD, as pupils watch the board, and when a question
// is open most remotes answer within 7 seconds, most of them the same
// letter and the others a wrong one, a few come late (up to about 16
// seconds) and one or two not at all. In registration the pupils come to
// the base one after another.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim/simulated_base.h"

namespace ombrivote::sim {

struct DemoPupil {
    std::uint32_t remote = 0;
    std::string_view name;
    std::string_view email;
    // The demo roster names the pupil, with a student ID and the e-mail
    // address; a pupil it leaves out shows as a remote not on the roster.
    bool onRoster = true;
    // Presses a second time: in the vote log's first round, at each
    // question (a change of mind) and in registration.
    bool votesTwice = false;
};

class DemoClass {
public:
    static constexpr std::size_t Remotes = 30;
    static constexpr std::size_t NotOnTheRoster = 3;
    static constexpr std::size_t VotingTwice = 4;

    // The class in roster order; the pupils not on the roster come last.
    static std::span<const DemoPupil> Pupils();
    // The remote IDs of the class, in the same order.
    static const std::vector<std::uint32_t>& RemoteIDs();
    // The student ID of the roster's pupil `index` ("20240101" for the first).
    static std::string StudentID(std::size_t index);

    // Whether the LCD's first line says a question is open: the lesson
    // engine knows the lines it writes, in every language and with a
    // countdown.
    using QuestionOpen = std::function<bool(const std::string& line1)>;
    // Starts watching the base at once, on a thread of its own.
    DemoClass(SimulatedBase& base, std::uint32_t seed, QuestionOpen questionOpen);
    ~DemoClass();
    // The teacher's window is in registration mode, or left it: while it
    // is, the pupils press one after another.
    void Registering(bool registering);

    DemoClass(const DemoClass&) = delete;
    DemoClass& operator=(const DemoClass&) = delete;

private:
    void Answer(std::uint32_t seed);

    SimulatedBase& m_base;
    QuestionOpen m_questionOpen;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_registering = false;
    std::thread m_thread;
};

}  // namespace ombrivote::sim
