// The Windows demo's windows: the program's two, in Win32 on the simulated
// base, and the virtual base built from its layout and bound to its
// behaviour. Closing the virtual base ends the demo as closing the ID window
// does (the ID window's own close runs): without it nothing can vote, and
// nothing opens it again.
#pragma once

#include "program/program_end.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/virtual_base/virtual_base_behaviour.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

struct DemoWindows {
    // The simulated base on a bus of its own.
    struct Machine {
        Machine() { bus.AddBase(base); }
        sim::SimulatedBase base;
        sim::SimulatedHidBus bus;
    };

    explicit DemoWindows(ProgramEnd& end);
    ~DemoWindows();
    DemoWindows(const DemoWindows&) = delete;
    DemoWindows& operator=(const DemoWindows&) = delete;

    // The virtual base at the top right of the work area, shown first so
    // that it shows the start-up's commands as they arrive; then the
    // program's start.
    void Start();

    Machine machine;
    Win32IdWindows program;
    Win32Window virtualBaseView;
    VirtualBaseBehaviour virtualBase;
};

}  // namespace ombrivote::win32
