// The start window of ombrivote-class as behaviour: the teacher chooses a
// new lesson (class name, roster file, question file, anonymous or not) or
// one of today's lessons to go on with, and starts it. When no base can be used, the
// window says why and offers Retry and the demo's simulated base; the
// choice stays as it was. Toolkit-free: it sees its window through a
// WindowView built from StartWindowLayout() and gets its events as
// WindowEvents.
//
// Keys: the buttons' Alt keys (Alt+S start, Alt+B browse for the roster,
// Alt+Q for the question file, Alt+A anonymous, Alt+G go on, Alt+R retry,
// Alt+D demo), Tab through the
// controls, Escape (in a text box too) or closing the window cancels. A
// retry that finds no base again says that it looked again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_model.h"
#include "ui/framework/desktop.h"
#include "ui/framework/window_events.h"

namespace ombrivote {

class WindowView;

// What the teacher chose to start.
struct LessonChoice {
    // Empty: a new lesson; otherwise the lesson file to go on with.
    std::string lessonFile{};
    // A new lesson's class name, roster file and question file (UTF-8; each
    // may be empty) and whether it is anonymous.
    std::string className{};
    std::string rosterFile{};
    std::string questionsFile{};
    bool anonymous = false;
    // On the demo's simulated base, with its class.
    bool demo = false;

    bool operator==(const LessonChoice&) const = default;
};

// How an attempt to start the chosen lesson went.
struct StartAttempt {
    enum class Outcome {
        Started,  // the lesson is ready on a base: the window closes
        NoBase,   // no base can be used: `message` says why
        Failed,   // the lesson could not be opened or made: `message` says why
    };
    Outcome outcome = Outcome::Started;
    MessageBoxText message{};
};

// A lesson of today that can be gone on with.
struct TodaysLesson {
    std::string file{};  // UTF-8 path
    std::string className{};
    lesson::UnixMs started = 0;
    std::string startedAt{};  // local time, "09:30"
    int questions = 0;
};

struct StartWindowParts {
    std::string lastRoster;           // offered in the roster box; empty: none
    std::string lastQuestions;        // offered in the question file's box; empty: none
    std::vector<TodaysLesson> today;  // newest first
    // Tries to start the chosen lesson.
    std::function<StartAttempt(const LessonChoice&)> start;
};

class StartWindowBehaviour final : public WindowEvents {
public:
    StartWindowBehaviour(WindowView& view, Desktop& desktop, StartWindowParts parts);

    // Fills the window and shows it.
    void Show();

    // Whether the window is done with (started or cancelled), and the
    // lesson it started: nothing when it was cancelled.
    bool Finished() const { return m_finished; }
    const std::optional<LessonChoice>& Started() const { return m_started; }

    void Click(std::string_view control) override;
    void Timer(std::string_view timer) override;
    bool KeyPressed(const KeyPress& key) override;
    bool CloseRequested(CloseOrigin origin) override;

private:
    // The file dialog for the path in `box`, which takes the file chosen.
    void ChooseInto(std::string_view box, std::string title, std::vector<FileFilter> filters);
    void Attempt(LessonChoice choice);
    void ShowNoBase(const MessageBoxText& message);
    void Cancel();

    WindowView& m_view;
    Desktop& m_desktop;
    StartWindowParts m_parts;
    std::optional<LessonChoice> m_waiting;  // the choice that found no base
    int m_looks = 0;                        // looks for a base in a row that found none
    std::optional<LessonChoice> m_started;
    bool m_finished = false;
};

}  // namespace ombrivote
