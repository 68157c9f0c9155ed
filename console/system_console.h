// What the vote log takes from the operating system: one implementation
// file per system (system_console_linux.cpp, system_console_windows.cpp)
// and what they share (system_console.cpp).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "console/console_events.h"
#include "console/system_keys.h"
#include "link/api_usb.h"

namespace ombrivote::console {

// The process's console events. On Linux: SIGINT, SIGTERM and SIGHUP (the
// terminal closed) ask to stop, SIGUSR1 asks for the count, SIGPIPE is
// ignored (a closed pipe is a write error, which the run takes as the end);
// on Windows: Ctrl-C, closing the console, logging off and shutting down ask
// to stop, Ctrl-Break asks for the count. A request wakes a wait at once.
// One instance per process. The handlers stay until the process exits, so
// that a signal during the end neither kills the finished run nor changes
// its status.
//
// A stop that may not wait: while EndAtOnceOnStop is set, a stop request
// ends the process at once with `status` (0 unless given). The program sets
// it while it opens its files, before anything has reached the base, so
// that a file that holds its opening (a FIFO with nobody at the other end)
// cannot hold Ctrl-C as well.
class SystemConsole final : public ConsoleEvents {
public:
    SystemConsole();
    ~SystemConsole() override;
    SystemConsole(const SystemConsole&) = delete;
    SystemConsole& operator=(const SystemConsole&) = delete;

    void ProcessPendingEvents() override;
    void WaitForEvents(double timeoutMs) override;
    bool StopRequested() const override;
    bool TakeCountRequest() override;
    bool StoppedMidLine() const override;

    void EndAtOnceOnStop(bool atOnce, int status = 0);
};

// `time` in the local time zone, ISO 8601 with milliseconds and the UTC
// offset: 2026-12-22T08:15:02.345+01:00.
std::string LocalTimestamp(std::chrono::system_clock::time_point time);

// The keys and signals of this system: for the count SIGUSR1 on Linux,
// Ctrl-Break on Windows; /? beside --help on Windows.
SystemKeys SystemConsoleKeys();

// The HID devices of this machine.
std::unique_ptr<API_USB::Backend> MakeSystemHidBackend();

}  // namespace ombrivote::console
