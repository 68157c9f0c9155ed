// The class of the lesson demo (ombrivote-class --demo): 30 virtual remotes
// on the simulated base that answer each question as a class does. They
// watch the base's LCD, as pupils watch the board: when it says a question
// is open, nearly every remote answers within a few seconds, most of them
// the same letter and the others a wrong one, a few change their mind, a
// few come late and some not at all. In registration mode the pupils press
// once each, one after another. The demo roster names every remote,
// with a student ID and an e-mail address, so that the grade exports can
// be rehearsed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lesson/lesson_model.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"

namespace ombrivote::classroom {

class DemoClass {
public:
    static constexpr std::size_t Remotes = 30;

    // The remote IDs of the class.
    static const std::vector<std::uint32_t>& RemoteIDs();
    // The demo roster: every remote, named, with a student ID and an e-mail
    // address.
    static std::vector<lesson::Pupil> Roster();
    // The student ID of the roster's pupil `index` ("20240101" for the first).
    static std::string DemoStudentID(std::size_t index);

    // Starts watching the base at once, on a thread of its own.
    explicit DemoClass(sim::SimulatedBase& base, std::uint32_t seed = std::random_device{}());
    ~DemoClass();
    // The teacher's window is in registration mode, or left it: while it
    // is, each remote is pressed once, one pupil after another.
    void Registering(bool registering);

    DemoClass(const DemoClass&) = delete;
    DemoClass& operator=(const DemoClass&) = delete;

private:
    void Answer(std::uint32_t seed);

    sim::SimulatedBase& m_base;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_registering = false;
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
