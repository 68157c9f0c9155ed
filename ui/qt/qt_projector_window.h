// The projector view in Qt: the window built from ProjectorLayout() with
// its behaviour (ProjectorBehaviour) bound to it, shown full screen on the
// screen that ProjectorScreen chooses beside the teacher's window. On
// another screen than the teacher's it is shown without taking the
// keyboard, which stays with the teacher's window; covering the teacher's
// only screen, it takes it, and hands on the keys it does not act on.
// Qt scales every window by the density of the screen it is on, so the
// view's pixels are Qt's device-independent ones on any screen.
#pragma once

#include <functional>

#include "ui/lesson/projector_behaviour.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class QtProjectorWindow : public QtWindow {
    Q_OBJECT

public:
    // Hidden until shown; `teacher` is the teacher's window, `otherKeys`
    // its behaviour's KeyPressed.
    QtProjectorWindow(const QWidget& teacher, std::function<bool(const KeyPress&)> otherKeys);

    ProjectorBehaviour& Behaviour() { return m_behaviour; }

    // Full screen on the chosen screen.
    void ShowWindow() override;

private:
    const QWidget& m_teacher;
    ProjectorBehaviour m_behaviour;
};

}  // namespace ombrivote
