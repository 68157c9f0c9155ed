// The Windows demo's windows: the program's two, in Win32 on the simulated
// base, and the virtual base built from its layout. Closing the virtual base
// ends the demo as closing the ID window does (the ID window's own close
// runs): without it nothing can vote, and nothing opens it again.
#pragma once

#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "sim/virtual_base_behaviour.h"
#include "sim/virtual_base_layout.h"
#include "ui/win32/win32_program.h"

namespace ombrivote::win32 {

struct DemoWindows {
    // The simulated base on a bus of its own.
    struct Machine {
        Machine() { bus.AddBase(base); }
        sim::SimulatedBase base;
        sim::SimulatedHidBus bus;
    };

    explicit DemoWindows(ProgramEnd& end)
        : program(machine.bus, end),
          virtualBaseView(sim::VirtualBaseLayout()),
          virtualBase(machine.base, virtualBaseView,
                      [this] { program.IdWindowView().RequestClose(CloseOrigin::WindowSystem); })
    {
        virtualBaseView.Bind(virtualBase);
        program.Desktop().AddWindow(virtualBaseView);
    }

    ~DemoWindows() { program.Desktop().RemoveWindow(virtualBaseView); }

    // The virtual base at the top right of the work area, shown first so
    // that it shows the start-up's commands as they arrive; then the
    // program's start.
    void Start()
    {
        constexpr int Margin = 8;
        const RECT area = virtualBaseView.WorkArea();
        const RECT outer = virtualBaseView.OuterRect();
        virtualBaseView.MoveOuterTo(area.right - (outer.right - outer.left) - Margin, area.top + Margin);
        virtualBaseView.ShowWindow();
        program.Start();
    }

    Machine machine;
    Win32Program program;
    Win32Window virtualBaseView;
    sim::VirtualBaseBehaviour virtualBase;
};

}  // namespace ombrivote::win32
