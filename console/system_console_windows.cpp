// The Windows side of the console: the console's control events through a
// handler that sets the requests and an event that a wait sleeps on, local
// time from the C runtime, the HID backend on SetupAPI and hid.dll.
#include "console/console_control_windows.h"
#include "console/console_requests.h"
#include "console/system_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "link/api_usb_windows.h"

namespace ombrivote::console {

namespace {

// Auto-reset: set by the handler, taken by a wait or a delivery.
HANDLE g_wake = nullptr;
// Manual-reset: set once the console's owner is done, so that a close,
// log-off or shut-down handler returns (and the system ends the process)
// only after the closing sequence has run.
HANDLE g_done = nullptr;

// The system ends the process about 5 s after a close event; the closing
// sequence takes well under one.
constexpr DWORD CloseWaitMs = 4500;

// Set by Ctrl-C.
std::atomic<bool> g_interrupted{false};

BOOL WINAPI OnConsoleControl(DWORD event)
{
    return HandleConsoleControl(event) ? TRUE : FALSE;
}

}  // namespace

bool HandleConsoleControl(unsigned long event)
{
    const bool stop = event == CTRL_C_EVENT || event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT
                      || event == CTRL_SHUTDOWN_EVENT;
    if (stop && EndsAtOnceOnStop())
        ExitProcess(static_cast<UINT>(EndAtOnceStatus()));
    switch (event) {
    case CTRL_C_EVENT:
        g_interrupted = true;
        RequestStop();
        SetEvent(g_wake);
        return true;
    case CTRL_BREAK_EVENT:
        RequestCount();
        SetEvent(g_wake);
        return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        RequestStop();
        SetEvent(g_wake);
        WaitForSingleObject(g_done, CloseWaitMs);
        return true;
    default:
        return false;
    }
}

SystemConsole::SystemConsole()
{
    // Made once and kept with the handler until the process exits.
    if (!g_wake) {
        g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!g_wake || !g_done)
            throw std::runtime_error("CreateEvent failed");
        SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    }
    ResetEvent(g_done);
    // Waits kept to the millisecond, as the 200 ms cadence wants, not to
    // the system's 15.6 ms tick.
    timeBeginPeriod(1);
    // Lines end in LF, as in an output file and on Linux, not in CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Input as it is: the commands' reader finds the line ends and the
    // encoding itself, and text mode would end a UTF-16 file at its first
    // 0x1A byte.
    _setmode(_fileno(stdin), _O_BINARY);
}

// The handler stays: an event during the end neither kills the finished
// run nor changes its status.
SystemConsole::~SystemConsole()
{
    SetEvent(g_done);
    timeEndPeriod(1);
}

bool SystemConsole::StoppedMidLine() const
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    return g_interrupted && GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &screen)
           && screen.dwCursorPosition.X > 0;
}

void SystemConsole::ProcessPendingEvents()
{
    WaitForSingleObject(g_wake, 0);
}

void SystemConsole::WaitForEvents(double timeoutMs)
{
    if (!(timeoutMs > 0))
        return;
    constexpr double LongestWaitMs = 86'400'000;  // a day; the caller waits again
    WaitForSingleObject(g_wake, static_cast<DWORD>(std::ceil(timeoutMs < LongestWaitMs ? timeoutMs : LongestWaitMs)));
}

LocalTime LocalTimeOf(std::time_t t)
{
    LocalTime local;
    const __time64_t t64 = t;
    _localtime64_s(&local.fields, &t64);
    // The offset: the local fields read as if they were UTC, less the time.
    std::tm fields = local.fields;
    local.offsetMinutes = static_cast<long>((_mkgmtime64(&fields) - t64) / 60);
    return local;
}

SystemKeys SystemConsoleKeys()
{
    return {"Ctrl-Break", "/?"};
}

std::unique_ptr<API_USB::Backend> MakeSystemHidBackend()
{
    return std::make_unique<API_USB::WindowsHid>();
}

}  // namespace ombrivote::console
