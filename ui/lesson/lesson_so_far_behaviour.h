// The window of the lesson so far as behaviour: one line per question of
// the lesson with its number and title, how many answered, how many of them
// were right and wrong and how many pupils gave no answer, refreshed while
// it is shown as the votes are committed (each poll). Export… (X) opens the
// export window; Esc or Close hides it. Toolkit-free: it sees its window
// through a WindowView built from LessonSoFarLayout().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_model.h"
#include "ui/framework/window_events.h"

namespace ombrivote {

class WindowView;

class LessonSoFarBehaviour final : public WindowEvents {
public:
    // `lesson` is the engine's: what it holds is committed.
    LessonSoFarBehaviour(const lesson::Lesson& lesson, WindowView& view, std::function<void()> exportLesson);

    // Shows the window, up to date, from the teacher's window (O).
    void Show();

    void Click(std::string_view control) override;
    void Timer(std::string_view timer) override;
    bool KeyPressed(const KeyPress& key) override;
    bool CloseRequested(CloseOrigin origin) override;

    // The window's lines for a lesson, as it shows them.
    static std::string QuestionLines(const lesson::Lesson& lesson);

private:
    // What the lines are computed from, cheap to compare: the lines are
    // computed again only when it changed.
    struct QuestionShape {
        std::string title;
        std::uint8_t key = 0;
        lesson::CountingRule rule = lesson::CountingRule::Last;
        std::size_t rounds = 0;
        std::size_t lastRoundVotes = 0;
        bool open = false;
        bool operator==(const QuestionShape&) const = default;
    };
    struct LessonShape {
        std::vector<QuestionShape> questions;
        std::vector<std::string> roster;  // the ID codes
        bool anonymous = false;
        bool operator==(const LessonShape&) const = default;
    };
    static LessonShape ShapeOf(const lesson::Lesson& lesson);

    void Refresh();
    void Hide();

    const lesson::Lesson& m_lesson;
    WindowView& m_view;
    std::function<void()> m_export;
    std::optional<LessonShape> m_shape;  // of the lines last shown
};

}  // namespace ombrivote
