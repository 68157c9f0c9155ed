#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

TEST(Pause, ZeroNegativeAndNaNReturnWithoutDeliveringEvents)
{
    for (double ms : {0.0, -1.0, -1e9, std::numeric_limits<double>::quiet_NaN()}) {
        SimRig rig(false);
        bool ran = false;
        rig.time.Soon([&] { ran = true; });
        const double start = rig.time.NowMs();

        rig.comms.Pause(ms);

        EXPECT_FALSE(ran) << ms;
        EXPECT_EQ(rig.time.Deliveries(), 0u) << ms;
        EXPECT_EQ(rig.time.NowMs(), start) << ms;
    }
}

TEST(Pause, EndsOnTimeAndDeliversEventsAsTheyFallDue)
{
    SimRig rig(false);
    const double start = rig.time.NowMs();
    std::vector<double> ranAt;
    for (double at : {0.0, 12.5, 99.0, 100.0, 150.0})
        rig.time.At(start + at, [&] { ranAt.push_back(rig.time.NowMs() - start); });

    rig.comms.Pause(100);

    EXPECT_EQ(rig.time.NowMs() - start, 100.0);
    EXPECT_EQ(ranAt, (std::vector<double>{0.0, 12.5, 99.0}))
        << "an event due at the deadline waits for the next delivery";
}

TEST(Pause, SleepsBetweenEventsInsteadOfSpinning)
{
    // With one event in the middle, the pause wakes for it and for the
    // deadline, nothing more: a spinning wait would deliver thousands of times.
    SimRig rig(false);
    rig.time.At(rig.time.NowMs() + 400, [] {});

    rig.comms.Pause(1000);

    EXPECT_EQ(rig.time.EventsRun(), 1u);
    EXPECT_LE(rig.time.Deliveries(), 3u);
    EXPECT_LE(rig.time.Waits(), 2u);
}

TEST(Pause, AHandlerRunningInsideMayPauseItself)
{
    // The nested pause ends first; the outer one still ends on its own time.
    SimRig rig(false);
    const double start = rig.time.NowMs();
    double nestedEnded = 0;
    rig.time.At(start + 10, [&] {
        rig.comms.Pause(500);
        nestedEnded = rig.time.NowMs() - start;
    });

    rig.comms.Pause(100);

    EXPECT_EQ(nestedEnded, 510.0);
    EXPECT_EQ(rig.time.NowMs() - start, 510.0) << "the outer pause is already over when the handler returns";
}

}  // namespace
}  // namespace ombrivote::testing
