#include "ui/win32/win32_event_pump.h"

#include <cmath>

#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

void DeliverMessage(MSG& message)
{
    if (Win32Window::OfferKey(message))
        return;
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd) {
        HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (root && (GetWindowLongPtrW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsDialogMessageW(root, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

Win32EventPump::Win32EventPump(const ProgramEnd& end) : m_end(end) {}

void Win32EventPump::ProcessPendingEvents()
{
    MSG message;
    while (!m_end.Ended() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DeliverMessage(message);
    }
}

void Win32EventPump::WaitForEvents(double timeoutMs)
{
    if (!(timeoutMs > 0))
        return;
    // Whole milliseconds, rounded up, so that the wait does not end before
    // the caller's deadline and leave it a last fraction to wait again.
    const DWORD timeout = static_cast<DWORD>(std::ceil(timeoutMs));
    if (m_end.Ended()) {
        Sleep(timeout);
        return;
    }
    // MWMO_INPUTAVAILABLE: messages already in the queue wake it too, not
    // only those that arrive during the wait.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ProcessPendingEvents();
}

}  // namespace ombrivote::win32
