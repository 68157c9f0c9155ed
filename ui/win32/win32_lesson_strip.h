// The lesson strip in Win32: the window built from LessonStripLayout() with
// its behaviour (LessonStripBehaviour) bound to it, a tool window that
// stays on top and is never activated (WS_EX_NOACTIVATE, MA_NOACTIVATE,
// shown with SW_SHOWNOACTIVATE, its buttons pressed without the focus), so
// that the slideshow keeps the keyboard. At first it stands centred along
// the bottom of the work area of the teacher's window's monitor; dragged
// by any free spot of it. While it is shown the desktop's keys are the
// strip's (RegisterHotKey); each button's tooltip names its key.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/lesson/lesson_strip_behaviour.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

class Win32LessonStrip final : public Win32Window {
public:
    // Hidden until shown; `teacher` is the teacher's window, whose monitor
    // it starts on; `teacherClick` and `projectorShown` as the behaviour
    // takes them.
    Win32LessonStrip(HWND teacher, std::function<void(std::string_view)> teacherClick,
                     std::function<bool()> projectorShown);
    ~Win32LessonStrip() override;

    LessonStripBehaviour& Behaviour() { return m_behaviour; }
    // The tooltip text of a control; empty for one without.
    std::string ToolTip(std::string_view control) const;

    // Takes the desktop's keys, then shows the strip without activating it.
    void ShowWindow() override;
    // Hidden; the keys are the other programs' again.
    void HideWindow() override;

private:
    static LRESULT CALLBACK StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    static LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    // Registers the strip's keys; empty when every one is had, else the
    // note that names those another program holds.
    std::string RegisterKeys();
    void UnregisterKeys();
    void AddToolTips();

    HWND m_teacher;
    LessonStripBehaviour m_behaviour;
    HWND m_toolTips = nullptr;
    std::vector<HWND> m_buttons;
    // The action of each registered key, by its hot key number less one.
    std::vector<StripAction> m_registered;
    bool m_placed = false;
};

}  // namespace ombrivote::win32
