// The window of the lesson so far as behaviour: one line per question of
// the lesson with its number and title, how many answered, how many of them
// were right and wrong and how many pupils gave no answer, refreshed while
// it is shown as the votes are committed (each poll); or, in their place
// (Pupils, P; back with Questions, Q), the pupils' table: a row per pupil
// (a pseudonym in an anonymous lesson) with the letter each question counts
// for them, marked right or wrong, and their total, as the scores export
// counts them, in roster order, by name (N) or by total (T). Export… (X)
// opens the export window; Esc or Close hides it. Toolkit-free: it sees its window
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

    // The order of the pupils' table: the lesson's (the roster's, then the
    // other voters by their first vote), by name, or by total from the
    // highest; pupils alike in it keep the lesson's order.
    enum class PupilOrder { Lesson, Name, Total };
    // The pupils' table as the window shows it: a heading row, a row of the
    // questions' points, then a row per pupil; columns padded with spaces
    // to line up in a fixed-pitch font.
    static std::string PupilTable(const lesson::Lesson& lesson, PupilOrder order);

private:
    // What the lines are computed from, cheap to compare: the lines are
    // computed again only when it changed.
    struct QuestionShape {
        std::string title;
        std::uint8_t key = 0;
        int points = 1;
        lesson::CountingRule rule = lesson::CountingRule::Last;
        std::size_t rounds = 0;
        std::size_t lastRoundVotes = 0;
        bool open = false;
        bool operator==(const QuestionShape&) const = default;
    };
    struct LessonShape {
        std::vector<QuestionShape> questions;
        std::vector<std::string> roster;  // the ID codes and names
        bool anonymous = false;
        lesson::RevoteScoring revoteScoring = lesson::RevoteScoring::LastRound;
        bool operator==(const LessonShape&) const = default;
    };
    static LessonShape ShapeOf(const lesson::Lesson& lesson);

    void Refresh();
    void Hide();
    // Shows the pupils' table (or the questions' lines) in place of the other.
    void ShowPupils(bool pupils);
    void Order(PupilOrder order);

    const lesson::Lesson& m_lesson;
    WindowView& m_view;
    std::function<void()> m_export;
    std::optional<LessonShape> m_shape;  // of the lines last shown
    PupilOrder m_order = PupilOrder::Lesson;
    bool m_pupils = false;  // the table is shown, not the lines
};

}  // namespace ombrivote
