/*
 * Joins the teacher's window, the projector view and the lesson strip around one behaviour: strip
 * clicks and the projector's keys go to m_behaviour, and the strip asks m_projector whether it is
 * shown.
 */
#include "ui/win32/win32_lesson_window.h"

#include <utility>

#include "ui/lesson/lesson_window_layout.h"

namespace ombrivote {

Win32LessonWindow::Win32LessonWindow(lesson::LessonEngine& engine, win32::Win32Desktop& desktop,
                                     std::function<lesson::UnixMs()> now)
    : m_desktop(desktop),
      m_view(LessonWindowLayout()),
      m_behaviour(engine, m_view, desktop, std::move(now)),
      m_projectorView(m_view.Handle()),
      m_projector(m_projectorView, [this](const KeyPress& key) { return m_behaviour.KeyPressed(key); }),
      m_strip(
          m_view.Handle(), [this](std::string_view control) { m_behaviour.Click(control); },
          [this] { return m_projector.Shown(); })
{
    m_view.Bind(m_behaviour);
    desktop.AddWindow(m_view);
    m_projectorView.Bind(m_projector);
    m_behaviour.AttachProjector(m_projector);
    m_behaviour.AttachStrip(m_strip.Behaviour());
}

// Only the teacher's view was added to the desktop, so only it is removed, before the members are
// destroyed.
Win32LessonWindow::~Win32LessonWindow()
{
    m_desktop.RemoveWindow(m_view);
}

}  // namespace ombrivote
