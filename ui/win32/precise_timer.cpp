/*
 * Turns expiries on a timer-queue thread into calls of a handler on the thread that made the
 * timer. Expired posts a message carrying the current generation, the message window's procedure
 * passes it to Deliver, and Deliver drops it if the timer has since stopped or restarted. Only the
 * two atomics are changed from both threads; the other members are written on the owner's side.
 */
#include "ui/win32/precise_timer.h"

#include <utility>

#include <timeapi.h>

#include "ui/win32/window_not_made.h"

namespace ombrivote::win32 {

namespace {

constexpr UINT ExpiryMessage = WM_APP + 0x101;
constexpr wchar_t MessageWindowClass[] = L"OmbrivotePreciseTimer";

}  // namespace

void PreciseTimer::UseMillisecondResolution()
{
    static const bool once = [] {
        timeBeginPeriod(1);
        return true;
    }();
    (void)once;
}

PreciseTimer::PreciseTimer(std::function<void()> onTimer) : m_onTimer(std::move(onTimer))
{
    UseMillisecondResolution();
    // Registered once per process; a failure's code is kept too, so every later constructor throws
    // with it.
    static const DWORD failed = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &PreciseTimer::MessageWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = MessageWindowClass;
        return RegisterClassExW(&windowClass) ? DWORD{0} : GetLastError();
    }();
    if (failed)
        throw WindowNotMade("a timer", "RegisterClassExW", failed);
    // One message-only window per timer: the window's user data finds the
    // timer from WM_NCCREATE on, and the window goes with it, taking its
    // undelivered expiries.
    m_messageWindow = CreateWindowExW(0, MessageWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), this);
    if (!m_messageWindow)
        throw WindowNotMade("a timer", "CreateWindowExW", GetLastError());
}

PreciseTimer::~PreciseTimer()
{
    // The queue timer goes first: the call waits for a running callback, which still uses this
    // object and its window.
    DeleteQueueTimer();
    DestroyWindow(m_messageWindow);
}

void PreciseTimer::SetInterval(int intervalMs)
{
    m_intervalMs = intervalMs < 0 ? 0 : intervalMs;
    if (m_active)
        Start();
}

void PreciseTimer::Start()
{
    DeleteQueueTimer();
    m_generation.fetch_add(1);
    m_active = true;
    // The timer counts as active but has no queue timer; a later SetInterval above 0 starts one.
    if (m_intervalMs == 0)
        return;
    HANDLE timer = nullptr;
    const DWORD interval = static_cast<DWORD>(m_intervalMs);
    if (CreateTimerQueueTimer(&timer, nullptr, &PreciseTimer::Expired, this, interval, interval,
                              WT_EXECUTEINTIMERTHREAD))
        m_queueTimer = timer;
}

void PreciseTimer::Stop()
{
    DeleteQueueTimer();
    m_generation.fetch_add(1);
    m_active = false;
}

void PreciseTimer::DeleteQueueTimer()
{
    if (!m_queueTimer)
        return;
    // INVALID_HANDLE_VALUE: returns once a callback that is running has
    // finished, so none can post for this timer's old generation afterwards.
    DeleteTimerQueueTimer(nullptr, m_queueTimer, INVALID_HANDLE_VALUE);
    m_queueTimer = nullptr;
}

// On the timer queue's thread.
void CALLBACK PreciseTimer::Expired(PVOID context, BOOLEAN)
{
    auto* timer = static_cast<PreciseTimer*>(context);
    const std::uint32_t generation = timer->m_generation.load();
    // With generation 5, the first expiry swaps 5 in, finds another value and posts; the next
    // finds 5 and posts nothing until Deliver clears it.
    if (timer->m_posted.exchange(generation) != generation)
        PostMessageW(timer->m_messageWindow, ExpiryMessage, 0, static_cast<LPARAM>(generation));
}

void PreciseTimer::Deliver(std::uint32_t generation)
{
    if (!m_active || generation != m_generation.load())
        return;
    // Cleared before the handler runs, so that an expiry falling due during a long handler can
    // post again.
    std::uint32_t posted = generation;
    m_posted.compare_exchange_strong(posted, 0);
    m_onTimer();
}

LRESULT CALLBACK PreciseTimer::MessageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stores the pointer given to CreateWindowExW; before that the user data is null, hence the
    // test below.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == ExpiryMessage) {
        if (auto* timer = reinterpret_cast<PreciseTimer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            timer->Deliver(static_cast<std::uint32_t>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ombrivote::win32
