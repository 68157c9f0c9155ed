// The start window of ombrivote-class in Win32: the window built from
// StartWindowLayout() with its behaviour bound to it, run by its own
// message loop until the teacher has started a lesson or cancelled.
#pragma once

#include <functional>
#include <optional>

#include "ui/lesson/start_window_behaviour.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

class Win32StartWindow {
public:
    // Made hidden; a window that Windows refuses throws WindowNotMade.
    Win32StartWindow(Win32Desktop& desktop, StartWindowParts parts);
    ~Win32StartWindow();
    Win32StartWindow(const Win32StartWindow&) = delete;
    Win32StartWindow& operator=(const Win32StartWindow&) = delete;

    Win32Window& View() { return m_view; }
    StartWindowBehaviour& Behaviour() { return m_behaviour; }

    // Shows the window and delivers messages until the behaviour is done;
    // returns what it started (nothing: cancelled). `stopRequested` is
    // asked at least every 200 ms; true closes the window as its close
    // button does (the console's Ctrl-C, a log-off).
    const std::optional<LessonChoice>& Run(const std::function<bool()>& stopRequested);

private:
    Win32Desktop& m_desktop;
    Win32Window m_view;
    StartWindowBehaviour m_behaviour;
};

}  // namespace ombrivote::win32
