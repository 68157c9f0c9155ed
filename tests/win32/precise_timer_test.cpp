// The Win32 timer of the windows: expiries arrive as messages on the
// user-interface thread, one at a time, and only for the run the timer is in.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/recorded_end.h"
#include "ui/win32/precise_timer.h"
#include "ui/win32/win32_event_pump.h"

namespace ombrivote::win32 {
namespace {

using testing::RecordedEnd;

class PreciseTimerTest : public ::testing::Test {
protected:
    RecordedEnd m_end;
    Win32EventPump m_pump{m_end};
    int m_ticks = 0;
    PreciseTimer m_timer{[this] { ++m_ticks; }};

    // Waits, without delivering anything, until a timer has posted an expiry
    // to this thread; the timer queue's thread may be held up for a long
    // time on a loaded machine.
    static void AwaitPostedExpiry()
    {
        const ULONGLONG giveUpAt = GetTickCount64() + 10'000;
        MSG message;
        while (!PeekMessageW(&message, nullptr, WM_APP, 0xBFFF, PM_NOREMOVE)) {
            ASSERT_LT(GetTickCount64(), giveUpAt) << "no expiry was posted within 10 s";
            Sleep(1);
        }
    }
};

TEST_F(PreciseTimerTest, ExpiriesAreDeliveredByThePumpOnThisThread)
{
    const DWORD thread = GetCurrentThreadId();
    DWORD tickThread = 0;
    PreciseTimer timer([&] { tickThread = GetCurrentThreadId(); });
    timer.SetInterval(5);
    timer.Start();
    AwaitPostedExpiry();
    Sleep(30);
    EXPECT_EQ(tickThread, 0u) << "a tick ran without the pump";
    m_pump.ProcessPendingEvents();
    EXPECT_EQ(tickThread, thread);
}

TEST_F(PreciseTimerTest, ExpiriesDueWhileNothingPumpsAreOneTick)
{
    m_timer.SetInterval(2);
    m_timer.Start();
    // Once one expiry waits for the pump, those after it fall due too.
    AwaitPostedExpiry();
    Sleep(60);
    m_pump.ProcessPendingEvents();
    EXPECT_EQ(m_ticks, 1);
}

TEST_F(PreciseTimerTest, KeepsTickingWhileOn)
{
    m_timer.SetInterval(5);
    m_timer.Start();
    const ULONGLONG giveUpAt = GetTickCount64() + 10'000;
    while (m_ticks < 3 && GetTickCount64() < giveUpAt)
        m_pump.WaitForEvents(1000);
    ASSERT_GE(m_ticks, 3) << "a timer of 5 ms ticked " << m_ticks << " times in 10 s; awaited 3 ticks";
    EXPECT_TRUE(m_timer.IsActive());
}

// An expiry posted before the timer stopped, or before it was turned on
// again, belongs to a run that is over.
TEST_F(PreciseTimerTest, ExpiryPostedBeforeStopOrRestartIsDropped)
{
    m_timer.SetInterval(5);
    m_timer.Start();
    AwaitPostedExpiry();
    m_timer.Stop();
    m_pump.ProcessPendingEvents();
    EXPECT_EQ(m_ticks, 0);
    EXPECT_FALSE(m_timer.IsActive());

    m_timer.SetInterval(20);
    m_timer.Start();
    AwaitPostedExpiry();
    m_timer.SetInterval(60000);
    m_timer.Start();
    m_pump.ProcessPendingEvents();
    EXPECT_EQ(m_ticks, 0) << "turning the timer on again restarts its interval";
    EXPECT_TRUE(m_timer.IsActive());
}

TEST_F(PreciseTimerTest, IntervalZeroNeverFires)
{
    m_timer.SetInterval(0);
    m_timer.Start();
    m_pump.WaitForEvents(50);
    m_pump.ProcessPendingEvents();
    EXPECT_EQ(m_ticks, 0);
    EXPECT_TRUE(m_timer.IsActive());
}

TEST(Win32EventPumpTest, WaitEndsOnAMessageFromAnotherThreadAndDeliversIt)
{
    RecordedEnd end;
    Win32EventPump pump(end);
    static int delivered = 0;
    struct Receiver {
        static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_APP)
                ++delivered;
            return DefWindowProcW(window, message, wParam, lParam);
        }
    };
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &Receiver::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PumpTestReceiver";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"PumpTestReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);

    HANDLE poster = CreateThread(
        nullptr, 0,
        [](LPVOID target) -> DWORD {
            Sleep(20);
            PostMessageW(static_cast<HWND>(target), WM_APP, 0, 0);
            return 0;
        },
        window, 0, nullptr);
    // Waits on until the message has come and gone through the window; a
    // wait that the message does not end runs out after 10 s.
    const ULONGLONG giveUpAt = GetTickCount64() + 10'000;
    while (delivered == 0 && GetTickCount64() < giveUpAt)
        pump.WaitForEvents(10'000);
    EXPECT_EQ(delivered, 1) << "awaited the message posted from another thread, within 10 s";
    WaitForSingleObject(poster, INFINITE);
    CloseHandle(poster);
    DestroyWindow(window);
}

TEST(Win32EventPumpTest, QuitMessageIsLeftForTheMessageLoop)
{
    RecordedEnd end;
    Win32EventPump pump(end);
    PostQuitMessage(3);
    pump.ProcessPendingEvents();
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

TEST(Win32EventPumpTest, AfterTheEndNothingIsDelivered)
{
    RecordedEnd end;
    Win32EventPump pump(end);
    int ticks = 0;
    PreciseTimer timer([&] { ++ticks; });
    timer.SetInterval(1);
    timer.Start();
    end.EndNow();
    pump.WaitForEvents(30);
    pump.ProcessPendingEvents();
    EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace ombrivote::win32
