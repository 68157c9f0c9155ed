// The part of the console that is the same on every system: the requests
// and the timestamp's text. The rest is in system_console_<system>.cpp.
#include "console/system_console.h"

#include <atomic>
#include <cstdio>

#include "console/console_requests.h"

namespace ombrivote::console {

namespace {

// Set from a signal handler on Linux and from the control handler's own thread on Windows, while
// the program reads them. Nothing here clears a stop: once requested, it stays.
std::atomic<bool> g_stopRequested{false};
std::atomic<int> g_countRequests{0};
std::atomic<bool> g_endAtOnce{false};
std::atomic<int> g_endAtOnceStatus{0};

// A signal handler may touch an atomic only if it is lock-free; a lock could be held by the very
// code it interrupted.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

}  // namespace

void RequestStop()
{
    g_stopRequested = true;
}

void RequestCount()
{
    ++g_countRequests;
}

bool EndsAtOnceOnStop()
{
    return g_endAtOnce;
}

int EndAtOnceStatus()
{
    return g_endAtOnceStatus;
}

void SystemConsole::EndAtOnceOnStop(bool atOnce, int status)
{
    // The status goes first, so that a handler that finds the flag set also finds the status meant
    // for it.
    g_endAtOnceStatus = status;
    g_endAtOnce = atOnce;
}

bool StopWasRequested()
{
    return g_stopRequested;
}

bool SystemConsole::StopRequested() const
{
    return StopWasRequested();
}

bool SystemConsole::TakeCountRequest()
{
    // Reads and clears in one step, so a request arriving meanwhile is kept for the next call.
    // Three requests since the last call give one true.
    return g_countRequests.exchange(0) > 0;
}

std::string LocalTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    // floor rounds down before 1970 too: -0.5 s becomes second -1 and 500 ms, where duration_cast
    // would give second 0 and -500 ms.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const int milliseconds =
        static_cast<int>(duration_cast<std::chrono::milliseconds>(sinceEpoch - wholeSeconds).count());
    const LocalTime local = LocalTimeOf(static_cast<std::time_t>(wholeSeconds.count()));
    const std::tm& f = local.fields;
    // The sign is printed on its own, so the division needs a positive value: -210 minutes gives 3
    // and 30, written -03:30.
    const long absolute = local.offsetMinutes < 0 ? -local.offsetMinutes : local.offsetMinutes;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", f.tm_year + 1900, f.tm_mon + 1,
                  f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec, milliseconds, local.offsetMinutes < 0 ? '-' : '+',
                  absolute / 60, absolute % 60);
    return text;
}

}  // namespace ombrivote::console
