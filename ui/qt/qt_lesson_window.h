// The teacher's window of ombrivote-class in Qt: the window built from
// LessonWindowLayout() with its behaviour (LessonWindowBehaviour) bound to
// it, resizable, its chart drawn by QtAnswerChart.
#pragma once

#include <functional>
#include <utility>

#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_lesson_strip.h"
#include "ui/qt/qt_projector_window.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class QtLessonWindow : public QtWindow {
    Q_OBJECT

public:
    // Hidden until Behaviour().Start(); the engine's reports go to
    // Behaviour().OnEngineEvent.
    QtLessonWindow(lesson::LessonEngine& engine, std::function<lesson::UnixMs()> now, QWidget* parent = nullptr);

    LessonWindowBehaviour& Behaviour() { return m_behaviour; }
    // The projector view that follows it (F11).
    QtProjectorWindow& Projector() { return m_projector; }
    // The lesson strip over the slides that follows it (W).
    QtLessonStrip& Strip() { return m_strip; }
    // Its boxes and dialogs close once `stopRequested` is true, as
    // QtDesktop::CloseOnStop says.
    void CloseBoxesOnStop(std::function<bool()> stopRequested) { m_desktop.CloseOnStop(std::move(stopRequested)); }

    // Hidden by its behaviour once the lesson has ended (a close that came
    // during a step): the program ends as at the window's own close.
    void HideWindow() override;

private:
    QtDesktop m_desktop;
    LessonWindowBehaviour m_behaviour;
    QtProjectorWindow m_projector{*this, [this](const KeyPress& key) { return m_behaviour.KeyPressed(key); }};
    QtLessonStrip m_strip{*this, [this](std::string_view control) { m_behaviour.Click(control); },
                          [this] { return m_projector.Behaviour().Shown(); }};
};

}  // namespace ombrivote
