// The start window of ombrivote-class in Qt: the window built from
// StartWindowLayout() with its behaviour (StartWindowBehaviour) bound to
// it.
#pragma once

#include <functional>
#include <optional>

#include "ui/lesson/start_window_behaviour.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class QtStartWindow : public QtWindow {
    Q_OBJECT

public:
    explicit QtStartWindow(StartWindowParts parts, QWidget* parent = nullptr);

    StartWindowBehaviour& Behaviour() { return m_behaviour; }

    // Shows the window and delivers Qt's events until the behaviour is done
    // (a lesson started, or cancelled); returns what it started. The
    // application's own loop is left for the teacher's window.
    // `stopRequested` is asked every 200 ms; true closes the window as its
    // close button does (SIGTERM, Ctrl-C in the terminal that started it),
    // and any box or dialog it shows.
    const std::optional<LessonChoice>& Run(const std::function<bool()>& stopRequested);

private:
    QtDesktop m_desktop;
    StartWindowBehaviour m_behaviour;
};

}  // namespace ombrivote
