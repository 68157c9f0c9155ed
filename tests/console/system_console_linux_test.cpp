// The Linux console: signals wake a wait and become requests; local time
// with its offset.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "console/system_console.h"

namespace ombrivote::console {
namespace {

using namespace std::chrono;

TEST(SystemConsole, ASignalWakesTheWaitAndBecomesARequest)
{
    SystemConsole console;
    EXPECT_FALSE(console.StopRequested());
    EXPECT_FALSE(console.TakeCountRequest());

    // Requests that come together are answered together.
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    EXPECT_TRUE(console.TakeCountRequest());
    EXPECT_FALSE(console.TakeCountRequest());
    ASSERT_EQ(std::raise(SIGUSR1), 0);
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

// SIGHUP (the terminal closed) asks to stop as SIGINT does; the handlers
// outlive the console, so that a signal at the very end of the program
// kills nothing (this process would die here otherwise).
TEST(SystemConsole, HangUpStopsAndTheHandlersOutliveTheConsole)
{
    {
        SystemConsole console;
        ASSERT_EQ(std::raise(SIGHUP), 0);
        EXPECT_TRUE(console.StopRequested());
    }
    for (const int signal : {SIGUSR1, SIGHUP, SIGTERM, SIGINT})
        ASSERT_EQ(std::raise(signal), 0) << signal;
    SystemConsole again;
    EXPECT_TRUE(again.TakeCountRequest());
}

// After Ctrl-C (SIGINT) the next line starts afresh only where standard error
// is a terminal, whose echo of ^C stands on the current line.
TEST(SystemConsole, CtrlCInATerminalLeavesTheCursorMidLine)
{
    SystemConsole console;
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_TRUE(console.StopRequested());
    EXPECT_FALSE(console.StoppedMidLine());  // standard error is not a terminal here

    int controller = -1, terminal = -1;
    ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(terminal, STDERR_FILENO);
    const bool midLine = console.StoppedMidLine();
    ::dup2(savedErr, STDERR_FILENO);
    for (const int fd : {savedErr, terminal, controller})
        ::close(fd);
    EXPECT_TRUE(midLine);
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
}  // namespace ombrivote::console
