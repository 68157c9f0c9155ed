/*
 * Reads the process-wide CPU clock, which adds up the time of all its threads.
 */
#include "bench/process_cpu.h"

#include <ctime>

namespace ombrivote::bench {

double ProcessCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace ombrivote::bench
