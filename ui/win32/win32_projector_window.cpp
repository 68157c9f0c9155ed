/*
 * Covers one whole monitor with the projector view and decides who has the keyboard meanwhile.
 * ShowWindow lists the monitors, lets ProjectorScreen choose one by their work areas, and
 * activates the view only where the choice is the teacher's own monitor. That outcome is kept in
 * m_tookKeyboard, which HideWindow reads to hand the keyboard back and then clears.
 */
#include "ui/win32/win32_projector_window.h"

#include "ui/lesson/projector_layout.h"
#include "ui/lesson/projector_screen.h"

namespace ombrivote::win32 {

namespace {

// A RECT holds edges, a ScreenRect a place and a size: edges 1920 to 3840 become left 1920 and
// width 1920.
ScreenRect ToScreenRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Returning TRUE goes on to the next monitor, also past one that gives no information.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& monitors = *reinterpret_cast<std::vector<Win32ProjectorWindow::Monitor>*>(list);
    const Win32ProjectorWindow::Monitor found{info.rcMonitor, info.rcWork};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), found);
    else
        monitors.push_back(found);
    return TRUE;
}

}  // namespace

Win32ProjectorWindow::Win32ProjectorWindow(HWND teacher) : Win32Window(ProjectorLayout()), m_teacher(teacher)
{
    // No frame and no caption: the view covers its monitor edge to edge.
    SetWindowLongPtrW(Handle(), GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
    // Without SWP_FRAMECHANGED the old frame would keep its space.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The countdown lies over the end of the question's line: each control
    // draws only where no control above it lies, the countdown on top.
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) | WS_CLIPSIBLINGS);
    SetWindowPos(Control(projector::lblCountdown), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::vector<Win32ProjectorWindow::Monitor> Win32ProjectorWindow::Monitors()
{
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

void Win32ProjectorWindow::ShowWindow()
{
    std::vector<Monitor> monitors = Monitors();
    if (monitors.empty()) {
        // The monitor of the teacher's window, as the system names it.
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        GetMonitorInfoW(MonitorFromWindow(m_teacher, MONITOR_DEFAULTTOPRIMARY), &info);
        monitors.push_back({info.rcMonitor, info.rcWork});
    }
    // In the same order as monitors, so that the chosen index fits both lists.
    std::vector<ScreenRect> areas;
    for (const Monitor& monitor : monitors)
        areas.push_back(ToScreenRect(monitor.work));
    RECT teacherRect{};
    GetWindowRect(m_teacher, &teacherRect);
    const ScreenRect teacher = ToScreenRect(teacherRect);
    const std::size_t chosen = ProjectorScreen(areas, teacher);
    m_tookKeyboard = chosen == ScreenOfWindow(areas, teacher);
    // The choice was made by work areas, but the view covers the taskbar as well.
    const RECT& area = monitors[chosen].area;
    SetWindowPos(Handle(), HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_SHOWWINDOW | (m_tookKeyboard ? 0 : SWP_NOACTIVATE));
    if (m_tookKeyboard) {
        SetForegroundWindow(Handle());
        SetFocus(Handle());
    }
    UpdateWindow(Handle());
}

void Win32ProjectorWindow::HideWindow()
{
    Win32Window::HideWindow();
    // A view shown without activation leaves the foreground alone, and a hidden teacher's window
    // is not brought forward.
    if (m_tookKeyboard && IsWindowVisible(m_teacher))
        SetForegroundWindow(m_teacher);
    m_tookKeyboard = false;
}

}  // namespace ombrivote::win32
