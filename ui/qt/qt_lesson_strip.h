// The lesson strip in Qt: the window built from LessonStripLayout() with
// its behaviour (LessonStripBehaviour) bound to it, a tool window that
// stays on top and never takes the keyboard (Qt::WindowDoesNotAcceptFocus,
// shown without activation, its buttons taking no focus), at first along
// the bottom edge of the teacher's screen. While it is shown the desktop's
// keys are grabbed (QtDesktopKeys); each button's tooltip names its key.
#pragma once

#include <functional>
#include <string_view>

#include "ui/lesson/lesson_strip_behaviour.h"
#include "ui/qt/qt_desktop_keys.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class QtLessonStrip : public QtWindow {
    Q_OBJECT

public:
    // Hidden until shown; `teacher` is the teacher's window, whose screen
    // it starts on; `teacherClick` and `projectorShown` as the behaviour
    // takes them.
    QtLessonStrip(const QWidget& teacher, std::function<void(std::string_view)> teacherClick,
                  std::function<bool()> projectorShown);

    LessonStripBehaviour& Behaviour() { return m_behaviour; }

    // Grabs the desktop's keys, then shows the strip without activating it.
    void ShowWindow() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    const QWidget& m_teacher;
    LessonStripBehaviour m_behaviour;
    QtDesktopKeys m_keys;
    bool m_placed = false;
};

}  // namespace ombrivote
