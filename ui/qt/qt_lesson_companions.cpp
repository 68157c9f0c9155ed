/*
 * Connects the teacher's window to the export window and the lesson so far: requests from its
 * behaviour show and raise them, and an event filter on it closes them when it hides after the
 * lesson's end.
 */
#include "ui/qt/qt_lesson_companions.h"

#include <utility>

#include <QEvent>

#include "ui/lesson/lesson_export_layout.h"
#include "ui/lesson/lesson_so_far_layout.h"
#include "ui/qt/qt_lesson_window.h"

namespace ombrivote {

void QtLessonCompanions::Raise(QtWindow& window)
{
    window.raise();
    window.activateWindow();
}

QtLessonCompanions::QtLessonCompanions(QtLessonWindow& teacher, const lesson::Lesson& lesson, LessonExporter exporter,
                                       std::string fileStem)
    : m_teacher(teacher),
      m_exportView(LessonExportLayout()),
      m_export(m_exportView, m_desktop, std::move(exporter), std::move(fileStem)),
      m_soFarView(LessonSoFarLayout()),
      m_soFar(lesson, m_soFarView, [this] {
          // Shown before it is raised, since a hidden window cannot be activated.
          m_export.Show();
          Raise(m_exportView);
      })
{
    m_exportView.Bind(m_export);
    m_soFarView.Bind(m_soFar);
    teacher.Behaviour().SetCompanions(
        [this] {
            m_soFar.Show();
            Raise(m_soFarView);
        },
        [this] {
            m_export.Show();
            Raise(m_exportView);
        });
    teacher.installEventFilter(this);
}

bool QtLessonCompanions::eventFilter(QObject* watched, QEvent* event)
{
    // A hide while the lesson still runs leaves both windows open.
    if (watched == &m_teacher && event->type() == QEvent::Hide && m_teacher.Behaviour().Finished()) {
        m_soFarView.close();
        m_exportView.close();
    }
    // The base class returns false, so the teacher's window still gets its own event.
    return QObject::eventFilter(watched, event);
}

}  // namespace ombrivote
