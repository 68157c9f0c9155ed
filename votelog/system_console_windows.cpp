// The Windows side of the console: the console's control events through a
// handler that sets the requests and an event that a wait sleeps on, local
// time from the C runtime, the HID backend on SetupAPI and hid.dll.
#include "votelog/system_console.h"
#include "votelog/console_control_windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "link/api_usb_windows.h"

namespace ombrivote::votelog {

namespace {

std::atomic<bool> g_stopRequested{false};
std::atomic<int> g_countRequests{0};
// Auto-reset: set by the handler, taken by a wait or a delivery.
HANDLE g_wake = nullptr;
// Manual-reset: set once the console's owner is done, so that a close,
// log-off or shut-down handler returns (and the system ends the process)
// only after the closing sequence has run.
HANDLE g_done = nullptr;

// The system ends the process about 5 s after a close event; the closing
// sequence takes well under one.
constexpr DWORD CloseWaitMs = 4500;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    return HandleConsoleControl(event) ? TRUE : FALSE;
}

}  // namespace

bool HandleConsoleControl(unsigned long event)
{
    switch (event) {
    case CTRL_C_EVENT:
        g_stopRequested = true;
        SetEvent(g_wake);
        return true;
    case CTRL_BREAK_EVENT:
        ++g_countRequests;
        SetEvent(g_wake);
        return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        g_stopRequested = true;
        SetEvent(g_wake);
        WaitForSingleObject(g_done, CloseWaitMs);
        return true;
    default:
        return false;
    }
}

SystemConsole::SystemConsole()
{
    g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!g_wake || !g_done)
        throw std::runtime_error("CreateEvent failed");
    // Waits kept to the millisecond, as the 200 ms cadence wants, not to
    // the system's 15.6 ms tick.
    timeBeginPeriod(1);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    // Lines end in LF, as in an output file and on Linux, not in CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

SystemConsole::~SystemConsole()
{
    SetEvent(g_done);
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    timeEndPeriod(1);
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

bool SystemConsole::StopRequested() const
{
    return g_stopRequested;
}

bool SystemConsole::TakeCountRequest()
{
    int pending = g_countRequests.load();
    while (pending > 0) {
        if (g_countRequests.compare_exchange_weak(pending, pending - 1))
            return true;
    }
    return false;
}

std::string LocalTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const int milliseconds = static_cast<int>(duration_cast<std::chrono::milliseconds>(sinceEpoch - wholeSeconds).count());
    const __time64_t t = static_cast<__time64_t>(wholeSeconds.count());
    std::tm local{};
    _localtime64_s(&local, &t);
    // The offset: the local fields read as if they were UTC, less the time.
    std::tm fields = local;
    const long offsetMinutes = static_cast<long>((_mkgmtime64(&fields) - t) / 60);
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds,
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::unique_ptr<API_USB::Backend> MakeSystemHidBackend()
{
    return std::make_unique<API_USB::WindowsHid>();
}

}  // namespace ombrivote::votelog
