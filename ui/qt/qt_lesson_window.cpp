/*
 * Binds the teacher's window to its behaviour, attaches the projector and the strip, and quits the
 * application when the window is hidden after the lesson's end.
 */
#include "ui/qt/qt_lesson_window.h"

#include <utility>

#include <QCoreApplication>

#include "ui/lesson/lesson_window_layout.h"

namespace ombrivote {

QtLessonWindow::QtLessonWindow(lesson::LessonEngine& engine, std::function<lesson::UnixMs()> now, QWidget* parent)
    : QtWindow(LessonWindowLayout(), parent), m_behaviour(engine, *this, m_desktop, std::move(now))
{
    Bind(m_behaviour);
    m_behaviour.AttachProjector(m_projector.Behaviour());
    m_behaviour.AttachStrip(m_strip.Behaviour());
    // Out of the tab chain, as its layout says.
    if (auto* strip = findChild<QWidget*>(QStringLiteral("btnStrip")))
        strip->setFocusPolicy(Qt::NoFocus);
}

void QtLessonWindow::HideWindow()
{
    // Hidden first, so that filters on the hide event run before the quit.
    QtWindow::HideWindow();
    if (m_behaviour.Finished())
        QCoreApplication::quit();
}

}  // namespace ombrivote
