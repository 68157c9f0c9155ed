// The simulated base of --demo: the base on a bus of its own, with the
// demo's remotes voting on it from the start.
#pragma once

#include <optional>

#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "votelog/demo_remotes.h"

namespace ombrivote::votelog {

struct DemoBase {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    std::optional<DemoRemotes> remotes;

    DemoBase()
    {
        bus.AddBase(base);
        remotes.emplace(base);
    }
};

}  // namespace ombrivote::votelog
