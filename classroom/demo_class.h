// The class of the lesson demo (ombrivote-class --demo, run --demo): the
// demo's class of the simulated base (sim/demo_class.h), which answers each
// question as a class does, with the demo roster as a lesson's pupils.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_model.h"
#include "sim/demo_class.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"

namespace ombrivote::classroom {

class DemoClass : public sim::DemoClass {
public:
    // Reads the LCD as the lesson engine writes it, in the chosen language
    // and with a countdown.
    explicit DemoClass(sim::SimulatedBase& base, std::uint32_t seed = std::random_device{}())
        : sim::DemoClass(base, seed, [](const std::string& line1) { return lesson::LcdShowsOpenQuestion(line1); })
    {
    }

    // The demo roster (docs/demo-roster.csv): the class's pupils on it,
    // named, with a student ID and an e-mail address, so that the grade
    // exports can be rehearsed; the few it leaves out show as remotes not
    // on the roster.
    static std::vector<lesson::Pupil> Roster();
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
