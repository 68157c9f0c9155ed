/*
 * Builds the simulated base, the program's windows and the virtual base in member order, then
 * shows the virtual base before starting the program.
 */
#include "ui/win32/win32_demo_windows.h"

#include "ui/virtual_base/virtual_base_layout.h"

namespace ombrivote::win32 {

DemoWindows::DemoWindows(ProgramEnd& end)
    : program(machine.bus, end),
      virtualBaseView(VirtualBaseLayout()),
      virtualBase(machine.base, virtualBaseView,
                  [this] { program.IdWindowView().RequestClose(CloseOrigin::WindowSystem); })
{
    virtualBaseView.Bind(virtualBase);
    program.Desktop().AddWindow(virtualBaseView);
}

DemoWindows::~DemoWindows()
{
    // Runs before the members are destroyed, so the desktop and the view both still exist.
    program.Desktop().RemoveWindow(virtualBaseView);
}

void DemoWindows::Start()
{
    constexpr int Margin = 8;
    const RECT area = virtualBaseView.WorkArea();
    const RECT outer = virtualBaseView.OuterRect();
    // With a right edge of 1920 and an outer width of 300, left is 1612.
    virtualBaseView.MoveOuterTo(area.right - (outer.right - outer.left) - Margin, area.top + Margin);
    virtualBaseView.ShowWindow();
    program.Start();
}

}  // namespace ombrivote::win32
