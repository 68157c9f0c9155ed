// The projector view in Win32: the window built from ProjectorLayout() as a
// popup without a frame, shown over the whole of the monitor that
// ProjectorScreen chooses beside the teacher's window (EnumDisplayMonitors,
// the primary monitor first). On another monitor than the teacher's it is
// shown without activation, so that the keyboard stays with the teacher's
// window; over the teacher's only monitor it is activated and hands on the
// keys it does not act on. Its controls and fonts scale with the monitor's
// size and DPI, and with a move to a monitor of another density
// (WM_DPICHANGED, as every window of the program).
#pragma once

#include <windows.h>

#include <vector>

#include "ui/framework/window_rules.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

class Win32ProjectorWindow final : public Win32Window {
public:
    // Hidden until shown; `teacher` is the teacher's window.
    explicit Win32ProjectorWindow(HWND teacher);

    // Over the chosen monitor.
    void ShowWindow() override;
    // Hidden; the teacher's window takes the keyboard again where the view
    // had it.
    void HideWindow() override;

    // A monitor's whole area and work area, in screen pixels.
    struct Monitor {
        RECT area;
        RECT work;
    };
    // The monitors, the primary one first.
    static std::vector<Monitor> Monitors();

private:
    HWND m_teacher;
    bool m_tookKeyboard = false;
};

}  // namespace ombrivote::win32
