// The demo's windows: the program's two and the virtual base. Closing the
// virtual base ends the demo as closing the ID window does (the ID window's
// own close runs): without it nothing can vote, and nothing opens it again.
#pragma once

#include "program/program_end.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/qt/qt_id_windows.h"
#include "ui/qt/virtual_base_window.h"

namespace ombrivote {

struct DemoWindows {
    // The program on `bus`, which carries `base`.
    DemoWindows(sim::SimulatedHidBus& bus, sim::SimulatedBase& base, ProgramEnd& end)
        : program(bus, end), virtualBase(base, [this] { program.IdWindow().close(); })
    {
    }

    QtIdWindows program;
    VirtualBaseWindow virtualBase;
};

}  // namespace ombrivote
