// The Windows console: control events become requests and wake a wait;
// local time with its offset.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "console/console_control_windows.h"
#include "console/system_console.h"

namespace ombrivote::console {
namespace {

using namespace std::chrono;

TEST(SystemConsole, ControlEventsWakeTheWaitAndBecomeRequests)
{
    SystemConsole console;
    EXPECT_FALSE(console.StopRequested());
    EXPECT_FALSE(console.TakeCountRequest());

    // Requests that come together are answered together.
    EXPECT_TRUE(HandleConsoleControl(CTRL_BREAK_EVENT));
    EXPECT_TRUE(HandleConsoleControl(CTRL_BREAK_EVENT));
    EXPECT_TRUE(console.TakeCountRequest());
    EXPECT_FALSE(console.TakeCountRequest());
    EXPECT_TRUE(HandleConsoleControl(CTRL_BREAK_EVENT));
    EXPECT_TRUE(console.TakeCountRequest());
    EXPECT_FALSE(console.TakeCountRequest());
    EXPECT_FALSE(console.StopRequested());

    // Taken in, the wakes no longer cut a wait short.
    console.ProcessPendingEvents();
    const auto before = steady_clock::now();
    console.WaitForEvents(30);
    EXPECT_GE(steady_clock::now() - before, milliseconds(29));

    // Ctrl-C from the system's handler thread ends a long wait early.
    std::thread handler([] {
        std::this_thread::sleep_for(milliseconds(50));
        HandleConsoleControl(CTRL_C_EVENT);
    });
    const auto start = steady_clock::now();
    console.WaitForEvents(60'000);
    handler.join();
    EXPECT_LT(steady_clock::now() - start, seconds(30));
    EXPECT_TRUE(console.StopRequested());
    // Events the program does not take are left to the next handler.
    EXPECT_FALSE(HandleConsoleControl(0x1234));
}

TEST(LocalTime, CarriesMillisecondsAndTheOffset)
{
    // The C runtime's zone from TZ: one hour east of UTC, no summer time.
    _putenv_s("TZ", "CET-1");
    _tzset();
    // 2026-12-22T08:15:02.345Z
    const system_clock::time_point at{milliseconds(1797927302345)};
    EXPECT_EQ(LocalTimestamp(at), "2026-12-22T09:15:02.345+01:00");
    _putenv_s("TZ", "");
    _tzset();
}

}  // namespace
}  // namespace ombrivote::console
