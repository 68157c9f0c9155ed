/*
 * Sums the kernel and user times that GetProcessTimes reports for this process.
 */
#include "bench/process_cpu.h"

#include <windows.h>

namespace ombrivote::bench {

double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        // The two 32-bit halves count units of 100 ns, so 10,000,000 make one second.
        return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

}  // namespace ombrivote::bench
