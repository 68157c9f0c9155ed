#include "ui/lesson/lesson_so_far_behaviour.h"

#include <utility>
#include <vector>

#include "lesson/lesson_so_far.h"
#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/lesson_so_far_layout.h"

namespace ombrivote {

namespace {

using namespace lesson_so_far;
using lesson::QuestionSoFar;

std::string T(std::string_view text)
{
    return Translate(LessonSoFarLayout().name, text);
}

std::string N(int n)
{
    return std::to_string(n);
}

// "Question 2, Cells (re-vote 1, open): 19 answered (1 not on the roster), 12 correct (63 %), 7 wrong, 11 not answered"
std::string Line(const QuestionSoFar& q)
{
    std::string line = q.title.empty() ? WithArguments(T("Question %1"), {N(q.number)})
                                       : WithArguments(T("Question %1, %2"), {N(q.number), q.title});
    if (q.rounds == 0)
        return line + ": " + T("not opened yet");
    if (q.rounds > 1)
        line += " "
                + (q.open ? WithArguments(T("(re-vote %1, open)"), {N(q.rounds - 1)})
                          : WithArguments(T("(re-vote %1)"), {N(q.rounds - 1)}));
    else if (q.open)
        line += " " + T("(open)");
    std::vector<std::string> parts{
        q.notOnRoster > 0 ? WithArguments(T("%1 answered (%2 not on the roster)"), {N(q.answered), N(q.notOnRoster)})
                          : WithArguments(T("%1 answered"), {N(q.answered)})};
    if (!q.keyed)
        parts.push_back(T("no correct answer marked"));
    else if (q.percentCorrect)
        parts.insert(parts.end(), {WithArguments(T("%1 correct (%2 %%)"), {N(q.correct), N(*q.percentCorrect)}),
                                   WithArguments(T("%1 wrong"), {N(q.wrong)})});
    if (q.notAnswered)
        parts.push_back(WithArguments(T("%1 not answered"), {N(*q.notAnswered)}));
    line += ":";
    for (std::size_t i = 0; i < parts.size(); ++i)
        line += (i == 0 ? " " : ", ") + parts[i];
    return line;
}

}  // namespace

LessonSoFarBehaviour::LessonSoFarBehaviour(const lesson::Lesson& lesson, WindowView& view,
                                           std::function<void()> exportLesson)
    : m_lesson(lesson), m_view(view), m_export(std::move(exportLesson))
{
}

std::string LessonSoFarBehaviour::QuestionLines(const lesson::Lesson& lesson)
{
    std::string lines;
    for (const QuestionSoFar& question : lesson::LessonSoFar(lesson))
        lines += (lines.empty() ? "" : "\n") + Line(question);
    return lines.empty() ? T("No question has been asked yet.") : lines;
}

void LessonSoFarBehaviour::Show()
{
    Refresh();
    m_view.ShowWindow();
    m_view.SetTimerOn(tmrRefresh, true);
}

void LessonSoFarBehaviour::Hide()
{
    m_view.SetTimerOn(tmrRefresh, false);
    m_view.HideWindow();
}

LessonSoFarBehaviour::LessonShape LessonSoFarBehaviour::ShapeOf(const lesson::Lesson& lesson)
{
    LessonShape shape;
    shape.anonymous = lesson.anonymous;
    for (const lesson::Question& question : lesson.questions)
        shape.questions.push_back({question.title, question.key.Mask(), question.rule, question.rounds.size(),
                                   question.rounds.empty() ? 0 : question.rounds.back().votes.size(), question.Open()});
    for (const lesson::Pupil& pupil : lesson.roster)
        shape.roster.push_back(pupil.idCode);
    return shape;
}

void LessonSoFarBehaviour::Refresh()
{
    // A poll without votes changes nothing: the lines stay as they are.
    LessonShape shape = ShapeOf(m_lesson);
    if (m_shape == shape)
        return;
    const std::string className = m_lesson.className.empty() ? T("This lesson") : m_lesson.className;
    const auto count = static_cast<int>(m_lesson.questions.size());
    m_view.SetText(lblHeading,
                   WithArguments(count == 1 ? T("%1: %2 question") : T("%1: %2 questions"), {className, N(count)}));
    m_view.SetText(lblQuestions, QuestionLines(m_lesson));
    m_shape = std::move(shape);
}

void LessonSoFarBehaviour::Click(std::string_view control)
{
    if (control == btnExport && m_export)
        m_export();
    else if (control == btnClose)
        Hide();
}

void LessonSoFarBehaviour::Timer(std::string_view timer)
{
    if (timer == tmrRefresh)
        Refresh();
}

bool LessonSoFarBehaviour::KeyPressed(const KeyPress& key)
{
    if (key.key == KeyPress::Named::Escape) {
        Hide();
        return true;
    }
    if (key.key == KeyPress::Named::Letter && key.letter == 'X') {
        if (!key.repeat && m_export)
            m_export();
        return true;
    }
    return false;
}

bool LessonSoFarBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    m_view.SetTimerOn(tmrRefresh, false);
    return true;
}

}  // namespace ombrivote
