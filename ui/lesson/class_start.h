// ombrivote-class started without any option: the start window's side in
// the program. It lists today's lessons, offers the roster remembered from
// the last start, and starts the teacher's choice: on the base when one can
// be used (it is looked for before any lesson file is made), or on the
// demo's simulated base.
#pragma once

#include <optional>
#include <string>

#include "classroom/class_options.h"
#include "classroom/class_tool.h"
#include "classroom/lesson_run.h"
#include "ui/lesson/start_window_behaviour.h"

namespace ombrivote {

// The lesson the start window started, for the teacher's window.
struct StartedLesson {
    classroom::ClassOptions options;
    classroom::OpenedLesson opened;
};

class WindowStart {
public:
    explicit WindowStart(const classroom::ClassSystem& system) : m_system(system) {}

    // What the start window offers, its start bound to this object.
    StartWindowParts Parts();

    // The lesson started, once the start window is done; nothing when it
    // was cancelled.
    std::optional<StartedLesson>& Started() { return m_started; }

private:
    StartAttempt Start(const LessonChoice& choice);

    const classroom::ClassSystem& m_system;
    std::optional<StartedLesson> m_started;
};

}  // namespace ombrivote
