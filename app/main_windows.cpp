// ombrivote on Windows: the program for the Ombrivote base, its windows in
// Win32 on the HID calls of SetupAPI and hid.dll. Form1's Load handler
// opens the ID window and starts the base's polling. It reads no command
// line, environment or configuration and keeps no files.

#include <windows.h>

#include "link/api_usb_windows.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_process_end.h"
#include "ui/win32/window_not_made.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    using namespace ombrivote;

    // A window that cannot be made ends the program with a message box
    // and exit code 1.
    return win32::RunWithWindows(win32::Win32Desktop::ProgramTitle(), [] {
        API_USB::WindowsHid backend;
        win32::Win32ProcessEnd end;
        win32::Win32IdWindows program(backend, end);
        // Without a base the ID window's Load handler shows its message and
        // ends the process, so neither window is shown.
        program.Start();
        return win32::Win32IdWindows::RunMessageLoop();
    });
}
