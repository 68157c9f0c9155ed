// ombrivote-class started without any option: the start window's side in
// the program. It lists today's lessons, offers the roster and the question
// file remembered from the last starts, and starts the teacher's choice: on
// the base when one can be used (it is looked for before any lesson file is
// made), or on the demo's simulated base.
#pragma once

#include <optional>
#include <ostream>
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
    // What opening the lesson only notes goes to `notes`, when given.
    explicit WindowStart(const classroom::ClassSystem& system, std::ostream* notes = nullptr)
        : m_system(system), m_notes(notes)
    {
    }

    // What the start window offers, its start bound to this object.
    StartWindowParts Parts();

    // The lesson started, once the start window is done; nothing when it
    // was cancelled.
    std::optional<StartedLesson>& Started() { return m_started; }

private:
    StartAttempt Start(const LessonChoice& choice);
    // The roster and the question file the lesson started with, for the
    // next start.
    void Remember(const classroom::ClassOptions& options);

    const classroom::ClassSystem& m_system;
    std::ostream* m_notes;
    std::optional<StartedLesson> m_started;
};

}  // namespace ombrivote
