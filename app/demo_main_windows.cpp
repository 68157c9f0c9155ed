// ombrivote-demo on Windows: the program's two windows in Win32 against a
// simulated base in the same process, with a third window, the virtual
// base, that shows the base's LCD and state and offers a few remotes to vote
// with. A vote pressed there reaches the ID window through the program's own
// polling.

#include <windows.h>

#include "ui/win32/win32_demo_windows.h"
#include "ui/win32/win32_process_end.h"
#include "ui/win32/window_not_made.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    using namespace ombrivote;

    return win32::RunWithWindows(win32::Win32Desktop::ProgramTitle(), [] {
        win32::Win32ProcessEnd end;
        win32::DemoWindows windows(end);
        windows.Start();
        return win32::Win32IdWindows::RunMessageLoop();
    });
}
