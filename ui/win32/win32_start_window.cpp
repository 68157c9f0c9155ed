/*
 * Runs a message loop of its own around the start window, which is on the desktop's list from
 * construction to destruction.
 */
#include "ui/win32/win32_start_window.h"

#include <utility>

#include "ui/lesson/start_window_layout.h"
#include "ui/win32/win32_event_pump.h"

namespace ombrivote::win32 {

Win32StartWindow::Win32StartWindow(Win32Desktop& desktop, StartWindowParts parts)
    : m_desktop(desktop), m_view(StartWindowLayout()), m_behaviour(m_view, desktop, std::move(parts))
{
    m_view.Bind(m_behaviour);
    m_desktop.AddWindow(m_view);
}

Win32StartWindow::~Win32StartWindow()
{
    m_desktop.RemoveWindow(m_view);
}

const std::optional<LessonChoice>& Win32StartWindow::Run(const std::function<bool()>& stopRequested)
{
    constexpr DWORD StopCheckMs = 200;
    m_behaviour.Show();
    while (!m_behaviour.Finished()) {
        if (stopRequested()) {
            // The loop ends here whatever the behaviour answers to the request.
            m_view.RequestClose(CloseOrigin::Program);
            break;
        }
        // Wakes for a message or after 200 ms, so that stopRequested is asked even without input.
        MsgWaitForMultipleObjectsEx(0, nullptr, StopCheckMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (!m_behaviour.Finished() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // PeekMessageW has removed WM_QUIT, so it is posted again for the loop outside
                // this one.
                PostQuitMessage(static_cast<int>(message.wParam));
                return m_behaviour.Started();
            }
            DeliverMessage(message);
        }
    }
    return m_behaviour.Started();
}

}  // namespace ombrivote::win32
