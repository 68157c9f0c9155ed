// ombrivote-demo on Windows: the program's two windows in Win32 against a
// simulated base in the same process.

#include <windows.h>

#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/win32/win32_program.h"
#include "ui/win32/win32_program_end.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    using namespace ombrivote;

    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);

    win32::Win32ProcessEnd end;
    win32::Win32Program program(bus, end);
    program.Start();
    return win32::Win32Program::RunMessageLoop();
}
