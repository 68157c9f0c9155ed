// The Linux console: signals wake a wait and become requests; local time
// with its offset.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "votelog/system_console.h"

namespace ombrivote::votelog {
namespace {

using namespace std::chrono;

TEST(SystemConsole, ASignalWakesTheWaitAndBecomesARequest)
{
    SystemConsole console;
    EXPECT_FALSE(console.StopRequested());
    EXPECT_FALSE(console.TakeCountRequest());

    ASSERT_EQ(std::raise(SIGUSR1), 0);
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    EXPECT_TRUE(console.TakeCountRequest());
    EXPECT_TRUE(console.TakeCountRequest());
    EXPECT_FALSE(console.TakeCountRequest());
    EXPECT_FALSE(console.StopRequested());

    // Taken in, the wakes of the count requests no longer cut a wait short.
    console.ProcessPendingEvents();
    const auto before = steady_clock::now();
    console.WaitForEvents(30);
    EXPECT_GE(steady_clock::now() - before, milliseconds(30));

    // SIGINT sent while the wait sleeps ends it long before its timeout.
    std::thread interrupter([] {
        std::this_thread::sleep_for(milliseconds(50));
        ::kill(::getpid(), SIGINT);
    });
    const auto start = steady_clock::now();
    console.WaitForEvents(60'000);
    interrupter.join();
    EXPECT_LT(steady_clock::now() - start, seconds(30));
    EXPECT_TRUE(console.StopRequested());
}

struct ZoneCase {
    const char* tz;
    std::string expected;
};

class LocalTime : public ::testing::TestWithParam<ZoneCase> {
protected:
    void TearDown() override
    {
        ::unsetenv("TZ");
        ::tzset();
    }
};

TEST_P(LocalTime, CarriesMillisecondsAndTheOffset)
{
    ::setenv("TZ", GetParam().tz, 1);
    ::tzset();
    // 2026-12-22T08:15:02.345Z
    const system_clock::time_point at{milliseconds(1797927302345)};
    EXPECT_EQ(LocalTimestamp(at), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTime,
                         ::testing::Values(ZoneCase{"UTC0", "2026-12-22T08:15:02.345+00:00"},
                                           ZoneCase{"CET-1", "2026-12-22T09:15:02.345+01:00"},
                                           ZoneCase{"NST3:30", "2026-12-22T04:45:02.345-03:30"},
                                           ZoneCase{"IST-5:30", "2026-12-22T13:45:02.345+05:30"}));

}  // namespace
}  // namespace ombrivote::votelog
