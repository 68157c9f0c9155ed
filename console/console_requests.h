// What the system's handlers leave for the poll loop: a stop and any number
// of count requests. Set from signal handlers on Linux and from the console
// control handler's thread on Windows, so plain lock-free atomics. The
// SystemConsole reads them; each system file sets them and wakes its wait.
#pragma once

#include <ctime>

namespace ombrivote::console {

void RequestStop();
void RequestCount();
// Whether a stop was requested (SystemConsole::StopRequested).
bool StopWasRequested();
// Whether a stop request ends the process at once (SystemConsole::EndAtOnceOnStop),
// and with which exit status.
bool EndsAtOnceOnStop();
int EndAtOnceStatus();

// The local fields of `t` and its offset from UTC in minutes, east
// positive; from the C runtime of each system.
struct LocalTime {
    std::tm fields{};
    long offsetMinutes = 0;
};
LocalTime LocalTimeOf(std::time_t t);

}  // namespace ombrivote::console
