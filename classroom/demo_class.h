// The class of the lesson demo (ombrivote-class --demo): 30 virtual remotes
// on the simulated base that answer each question as a class does. They
// watch the base's LCD, as pupils watch the board: when it says a question
// is open, nearly every remote answers within a few seconds, most of them
// the same letter and the others a wrong one, a few change their mind, a
// few come late and some not at all. The demo roster names all but the
// last two remotes, so that the window shows remotes not on the roster.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "lesson/lesson_model.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"

namespace ombrivote::classroom {

class DemoClass {
public:
    static constexpr std::size_t Remotes = 30;
    static constexpr std::size_t NotOnTheRoster = 2;

    // The remote IDs of the class.
    static const std::vector<std::uint32_t>& RemoteIDs();
    // The demo roster: every remote but the last NotOnTheRoster, named.
    static std::vector<lesson::Pupil> Roster();

    // Starts watching the base at once, on a thread of its own.
    explicit DemoClass(sim::SimulatedBase& base, std::uint32_t seed = std::random_device{}());
    ~DemoClass();
    DemoClass(const DemoClass&) = delete;
    DemoClass& operator=(const DemoClass&) = delete;

private:
    void Answer(std::uint32_t seed);

    sim::SimulatedBase& m_base;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

// The simulated base of the lesson demo on a bus of its own, with the class
// answering on it from the start.
struct DemoClassBase {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    std::optional<DemoClass> pupils;

    DemoClassBase()
    {
        bus.AddBase(base);
        pupils.emplace(base);
    }
};

}  // namespace ombrivote::classroom
