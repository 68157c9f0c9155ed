// The millisecond clock that Pause reads.
#pragma once

namespace ombrivote {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual double NowMs() = 0;
};

// The system's monotonic clock (steady_clock), at its full resolution.
class SteadyClock final : public MonotonicClock {
public:
    double NowMs() override;
};

}  // namespace ombrivote
