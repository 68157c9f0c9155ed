// The teacher's window of ombrivote-class in Win32: the window built from
// LessonWindowLayout() with its behaviour (LessonWindowBehaviour) bound to
// it and loaded on the program's desktop, the projector view that follows
// it (F11) and the lesson strip over the slides (W).
#pragma once

#include <functional>

#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/projector_behaviour.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_lesson_strip.h"
#include "ui/win32/win32_projector_window.h"
#include "ui/win32/win32_window.h"

namespace ombrivote {

class Win32LessonWindow {
public:
    // Hidden until Behaviour().Start(); the engine's reports go to
    // Behaviour().OnEngineEvent. Its boxes are `desktop`'s, which outlives it.
    Win32LessonWindow(lesson::LessonEngine& engine, win32::Win32Desktop& desktop, std::function<lesson::UnixMs()> now);
    ~Win32LessonWindow();
    Win32LessonWindow(const Win32LessonWindow&) = delete;
    Win32LessonWindow& operator=(const Win32LessonWindow&) = delete;

    LessonWindowBehaviour& Behaviour() { return m_behaviour; }
    win32::Win32Window& View() { return m_view; }
    // The projector view that follows it (F11).
    win32::Win32ProjectorWindow& Projector() { return m_projectorView; }
    // The lesson strip over the slides that follows it (W).
    win32::Win32LessonStrip& Strip() { return m_strip; }

private:
    win32::Win32Desktop& m_desktop;
    win32::Win32Window m_view;
    LessonWindowBehaviour m_behaviour;
    win32::Win32ProjectorWindow m_projectorView;
    ProjectorBehaviour m_projector;
    win32::Win32LessonStrip m_strip;
};

}  // namespace ombrivote
