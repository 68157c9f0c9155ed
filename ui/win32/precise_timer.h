// A window timer that keeps its interval to the millisecond.
//
// SetTimer's WM_TIMER follows the system's 15.6 ms tick, which would stretch
// the 200 ms poll and the 9000 ms hold. This timer is a periodic timer-queue
// timer whose expiry posts a message to a message-only window of the
// user-interface thread, so its handler runs on that thread like any other
// window message: from the message loop, or nested in a pump's wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include <windows.h>

namespace ombrivote::win32 {

class PreciseTimer {
public:
    // `onTimer` runs on the user-interface thread (the thread that creates
    // the timer) at every expiry while the timer is on.
    // Throws WindowNotMade when its message window cannot be made.
    explicit PreciseTimer(std::function<void()> onTimer);
    ~PreciseTimer();
    PreciseTimer(const PreciseTimer&) = delete;
    PreciseTimer& operator=(const PreciseTimer&) = delete;

    // A timer that is on restarts with the new interval. 0 never fires.
    void SetInterval(int intervalMs);
    int Interval() const { return m_intervalMs; }

    // Turns the timer on; turning on a timer that is on already restarts its
    // interval from now.
    void Start();
    // Turns it off; an expiry already posted is not delivered any more.
    void Stop();
    bool IsActive() const { return m_active; }

    // The system's timer resolution set to 1 ms for the rest of the run, so
    // that the timer queue and the pump's waits keep to the millisecond.
    static void UseMillisecondResolution();

private:
    static void CALLBACK Expired(PVOID timer, BOOLEAN);
    static LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DeleteQueueTimer();
    void Deliver(std::uint32_t generation);

    std::function<void()> m_onTimer;
    int m_intervalMs = 0;
    bool m_active = false;
    HANDLE m_queueTimer = nullptr;
    // Bumped whenever the timer stops or restarts; an expiry carries the
    // generation it was posted in and is dropped when that has passed.
    std::atomic<std::uint32_t> m_generation{1};
    // The generation whose expiry is posted and not yet delivered: expiries
    // that fall due meanwhile are one tick, as WM_TIMER's are.
    std::atomic<std::uint32_t> m_posted{0};
    HWND m_messageWindow = nullptr;
};

}  // namespace ombrivote::win32
