/*
 * Converts steady_clock ticks to milliseconds as a double, which keeps the fractions.
 */
#include "protocol/monotonic_clock.h"

#include <chrono>

namespace ombrivote {

double SteadyClock::NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace ombrivote
