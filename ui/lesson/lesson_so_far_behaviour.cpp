/*
 * Shows how the lesson stands while it goes on, as a line for each question or as a table of the
 * pupils. Show fills the window and starts a timer, and each tick calls Refresh, which compares a
 * summary of the lesson with the last one shown and writes the texts only when they differ. The
 * buttons and keys switch between the two views, set the table's order or start the export.
 * QuestionLines and PupilTable make the texts from the lesson alone, without the window.
 */
#include "ui/lesson/lesson_so_far_behaviour.h"

#include <algorithm>
#include <cctype>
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
    // An unopened question has no counts to tell, so its line ends here.
    if (q.rounds == 0)
        return line + ": " + T("not opened yet");
    // The first round is not a re-vote, so the number is one less than the rounds: 2 rounds give
    // "re-vote 1".
    if (q.rounds > 1)
        line += " "
                + (q.open ? WithArguments(T("(re-vote %1, open)"), {N(q.rounds - 1)})
                          : WithArguments(T("(re-vote %1)"), {N(q.rounds - 1)}));
    else if (q.open)
        line += " " + T("(open)");
    std::vector<std::string> parts{
        q.notOnRoster > 0 ? WithArguments(T("%1 answered (%2 not on the roster)"), {N(q.answered), N(q.notOnRoster)})
                          : WithArguments(T("%1 answered"), {N(q.answered)})};
    // A question with a key but no percentage gets neither the correct nor the wrong part; the two
    // come together or not at all.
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

// The cells of a fixed-pitch font that a UTF-8 text takes: a character
// each, two for a wide one (Chinese, Japanese, Korean), none for a
// combining accent.
std::size_t Width(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the mask below keeps its payload bits. The dash
        // U+2013 is E2 80 93: length 3, E2 & 0F = 2, then 2 << 6 | 00 = 80 and 80 << 6 | 13 =
        // 2013, all in hexadecimal.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The second test stops at the end of the text, so a character cut short is not read past.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // The combining accents U+0300 to U+036F sit on the letter before them and take no cell.
        if (c >= 0x300 && c < 0x370)
            continue;
        const bool wide = (c >= 0x1100 && c < 0x1160) || (c >= 0x2E80 && c < 0xA4D0) || (c >= 0xAC00 && c < 0xD7A4)
                          || (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFF61) || (c >= 0xFFE0 && c < 0xFFE7)
                          || c >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

std::string Padded(std::string text, std::size_t width, bool right = false)
{
    const std::size_t have = Width(text);
    // Returning here also keeps the subtraction below from wrapping round, as both widths are
    // unsigned.
    if (have >= width)
        return text;
    const std::string pad(width - have, ' ');
    return right ? pad + text : text + pad;
}

// A pupil's answer to one question: the counted letter with a tick or a
// cross where the question has a key, a dash for no answer.
std::string Cell(const lesson::QuestionAnswer& answer)
{
    if (!answer.code)
        return "\u2013";
    const std::string letter(lesson::LetterOf(*answer.code));
    switch (answer.outcome) {
    case lesson::Outcome::Correct:
        return letter + " \u2713";
    case lesson::Outcome::Wrong:
        return letter + " \u2717";
    default:
        return letter;
    }
}

// How a table row names its pupil: the roster's name, else the voter (a
// pseudonym, or the ID code of a remote not on the roster).
std::string NameOf(const lesson::PupilResult& pupil, bool anonymous)
{
    // A pupil on the roster with an empty name is shown by the voter's code, so the row is never
    // nameless. In an anonymous lesson the voter stands alone, without the roster remark.
    if (pupil.pupil)
        return pupil.pupil->name.empty() ? pupil.voter : pupil.pupil->name;
    return anonymous ? pupil.voter : WithArguments(T("%1 (not on the roster)"), {pupil.voter});
}

bool NameBefore(const std::string& a, const std::string& b)
{
    // The casts matter: std::tolower is undefined for a negative char, which the bytes of accented
    // UTF-8 letters are where char is signed.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Builds the whole table as cells first and pads them afterwards, because a column's width is
// known only when each row is there. Two heading rows, the questions and their points, come before
// the pupils.
std::string LessonSoFarBehaviour::PupilTable(const lesson::Lesson& lesson, PupilOrder order)
{
    // The rows below point into these results, so they must stay alive and unchanged until the
    // cells are made.
    const lesson::LessonResults results = lesson::ComputeResults(lesson);
    if (results.pupils.empty())
        return T("No pupil has answered yet.");
    struct Row {
        std::string name;
        const lesson::PupilResult* result;
    };
    std::vector<Row> rows;
    for (const lesson::PupilResult& pupil : results.pupils)
        rows.push_back({NameOf(pupil, lesson.anonymous), &pupil});
    // Both sorts are stable, so pupils with equal names or totals keep the order of the results;
    // Total puts the highest first. Another order leaves the rows as they came.
    if (order == PupilOrder::Name)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return NameBefore(a.name, b.name); });
    else if (order == PupilOrder::Total)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.result->total > b.result->total; });

    // The columns: the pupil, a question each, the total.
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> heading{T("Pupil")};
    std::vector<std::string> points{T("Points")};
    for (const lesson::Question& question : lesson.questions) {
        heading.push_back(WithArguments(T("Q%1"), {N(question.number)}));
        // A question without a key gets an empty cell and not its points, but the cell must be
        // there to keep the later columns in place.
        points.push_back(question.key.Empty() ? "" : N(question.points));
    }
    heading.push_back(T("Total"));
    points.push_back(WithArguments(T("of %1"), {N(results.maxPoints)}));
    table.push_back(std::move(heading));
    table.push_back(std::move(points));
    for (const Row& row : rows) {
        std::vector<std::string> cells{row.name};
        for (const lesson::QuestionAnswer& answer : row.result->answers)
            cells.push_back(Cell(answer));
        cells.push_back(N(row.result->total));
        table.push_back(std::move(cells));
    }
    // The heading sets the number of columns: 3 questions make 5, with the pupil and the total.
    // Later loops stop at that number, so a longer row can't run past the widths.
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const auto& cells : table)
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], Width(cells[c]));
    std::string text;
    for (const auto& cells : table) {
        std::string line;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            // Only the total is set to the right, so its digits line up; the other cells are
            // filled up behind. Beside a name 5 cells wide, "Ana" gets 2 spaces, then the 2
            // between columns.
            const bool last = c + 1 == widths.size();
            line += (c == 0 ? "" : "  ") + Padded(cells[c], widths[c], last);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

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
    // The texts are brought up to date before the window appears, so it doesn't open on old ones;
    // the timer runs only from here until the window is hidden or closed.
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
    // Collects what Refresh compares. Anything new that the texts come to depend on has to be
    // added here, or a change in it alone won't reach the window.
    LessonShape shape;
    shape.anonymous = lesson.anonymous;
    shape.revoteScoring = lesson.revoteScoring;
    // Votes are compared by number, not one by one: a 20th vote in the last round turns 19 into 20
    // and so changes the shape. A question without rounds counts 0, as back() on an empty list is
    // undefined.
    for (const lesson::Question& question : lesson.questions)
        shape.questions.push_back({question.title, question.key.Mask(), question.points, question.rule,
                                   question.rounds.size(),
                                   question.rounds.empty() ? 0 : question.rounds.back().votes.size(), question.Open()});
    for (const lesson::Pupil& pupil : lesson.roster) {
        // Each pupil adds two entries, the code and then the name, so a corrected name counts as a
        // change too.
        shape.roster.push_back(pupil.idCode);
        shape.roster.push_back(pupil.name);
    }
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
    m_view.SetText(txtPupils, PupilTable(m_lesson, m_order));
    // Kept only after the texts are written, so the stored shape stands for what the window shows.
    m_shape = std::move(shape);
}

void LessonSoFarBehaviour::ShowPupils(bool pupils)
{
    m_pupils = pupils;
    // Each control belongs to one of the two views, and all are set on every call, so calling it
    // again for the view already shown does no harm.
    m_view.SetVisible(lblQuestions, !pupils);
    m_view.SetVisible(btnShowPupils, !pupils);
    for (const std::string_view control : {txtPupils, btnShowQuestions, btnByName, btnByTotal})
        m_view.SetVisible(control, pupils);
}

void LessonSoFarBehaviour::Order(PupilOrder order)
{
    // Comes before the test for an unchanged order, so asking for the order already in use still
    // brings up the table.
    if (!m_pupils)
        ShowPupils(true);
    if (order == m_order)
        return;
    m_order = order;
    // The order is not part of the shape, so Refresh would see no change; the table is written
    // again here.
    m_view.SetText(txtPupils, PupilTable(m_lesson, m_order));
}

void LessonSoFarBehaviour::Click(std::string_view control)
{
    // The export callback may be empty, and then the button does nothing.
    if (control == btnExport && m_export)
        m_export();
    else if (control == btnShowPupils || control == btnShowQuestions)
        ShowPupils(control == btnShowPupils);
    else if (control == btnByName)
        Order(PupilOrder::Name);
    else if (control == btnByTotal)
        Order(PupilOrder::Total);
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
    if (key.key != KeyPress::Named::Letter)
        return false;
    switch (key.letter) {
    case 'X':
        // A held key exports once, and without a callback not at all, but the key counts as
        // handled either way.
        if (!key.repeat && m_export)
            m_export();
        return true;
    case 'P':
    case 'Q':
        // P and Q share this case: P shows the pupils, Q the questions.
        ShowPupils(key.letter == 'P');
        return true;
    case 'N':
        Order(PupilOrder::Name);
        return true;
    case 'T':
        Order(PupilOrder::Total);
        return true;
    default:
        break;
    }
    return false;
}

bool LessonSoFarBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    // Closing doesn't go through Hide, so the timer has to be stopped here too, or it would go on
    // refreshing a closed window.
    m_view.SetTimerOn(tmrRefresh, false);
    return true;
}

}  // namespace ombrivote
