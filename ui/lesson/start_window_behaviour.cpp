/*
 * Runs the window a lesson is started from. A click builds a LessonChoice from the boxes, from a
 * row of today's lessons or from the choice that last found no base, and Attempt hands it to the
 * start callback. The outcome decides what follows: a start hides the window, a missing base keeps
 * the choice and brings up the retry and demo buttons, and a failure drops it and opens a message
 * box. Once m_finished is set, by a start, a cancel or a close, clicks and Escape no longer act.
 */
#include "ui/lesson/start_window_behaviour.h"

#include <utility>

#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/start_window_layout.h"

namespace ombrivote {

namespace {

using namespace start_window;

// A text of the window, translated.
std::string T(std::string_view text)
{
    return Translate(StartWindowLayout().name, text);
}

// "09:30  7b Physics, 3 questions".
std::string Row(const TodaysLesson& lesson)
{
    const std::string questions =
        lesson.questions == 1 ? T("1 question") : WithArguments(T("%1 questions"), {std::to_string(lesson.questions)});
    return WithArguments(T("%1  %2, %3"), {lesson.startedAt, lesson.className, questions});
}

// The folder of a path typed or chosen before, for the dialog to start in.
std::string FolderOf(const std::string& file)
{
    // Looks for either separator: "C:\classes\7b.csv" gives "C:\classes", and a bare "7b.csv"
    // gives an empty folder.
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

StartWindowBehaviour::StartWindowBehaviour(WindowView& view, Desktop& desktop, StartWindowParts parts)
    : m_view(view), m_desktop(desktop), m_parts(std::move(parts))
{
}

void StartWindowBehaviour::Show()
{
    m_view.SetText(txtRoster, m_parts.lastRoster);
    m_view.SetText(txtQuestions, m_parts.lastQuestions);
    // The rows keep the order of m_parts.today, because Click uses the selected row's number as an
    // index into it.
    std::vector<std::string> rows;
    for (const TodaysLesson& lesson : m_parts.today)
        rows.push_back(Row(lesson));
    m_view.SetListRows(lstToday, rows);
    m_view.SetEnabled(lstToday, !rows.empty());
    m_view.SetEnabled(btnReopen, !rows.empty());
    if (rows.empty())
        m_view.SetText(lblToday, T("No lesson of today to go on with."));
    m_view.ShowWindow();
}

void StartWindowBehaviour::Click(std::string_view control)
{
    if (m_finished)
        return;
    if (control == btnBrowse) {
        ChooseInto(txtRoster, T("Choose the class's roster"),
                   {{T("Roster (CSV or text)"), {"*.csv", "*.txt"}}, {T("Every file"), {"*"}}});
    } else if (control == btnQuestions) {
        ChooseInto(txtQuestions, T("Choose the lesson's questions"),
                   {{T("Question file (Aiken, CSV, GIFT or Moodle XML)"), {"*.txt", "*.gift", "*.xml", "*.csv"}},
                    {T("Every file"), {"*"}}});
    } else if (control == btnStart) {
        Attempt({.className = m_view.Text(txtClass),
                 .rosterFile = m_view.Text(txtRoster),
                 .questionsFile = m_view.Text(txtQuestions),
                 .anonymous = m_view.Checked(chkAnonymous)});
    } else if (control == btnReopen || control == lstToday) {
        const int row = m_view.SelectedRow(lstToday);
        // A row outside the list, such as a negative one, starts nothing.
        if (row >= 0 && row < static_cast<int>(m_parts.today.size()))
            Attempt({.lessonFile = m_parts.today[static_cast<std::size_t>(row)].file});
    } else if (control == btnRetry && m_waiting) {
        // Attempt takes its choice by value, which matters here: it replaces or resets m_waiting
        // while it still works with the choice.
        Attempt(*m_waiting);
    } else if (control == btnDemo && m_waiting) {
        // A copy of the waiting choice, so that everything in it carries over and only the demo
        // flag differs.
        LessonChoice demo = *m_waiting;
        demo.demo = true;
        Attempt(demo);
    } else if (control == btnCancel) {
        Cancel();
    }
}

void StartWindowBehaviour::Timer(std::string_view timer)
{
    (void)timer;
}

bool StartWindowBehaviour::KeyPressed(const KeyPress& key)
{
    if (key.key != KeyPress::Named::Escape || m_finished)
        return false;
    Cancel();
    return true;
}

bool StartWindowBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    // Sets the flag without hiding the window, unlike Cancel.
    m_finished = true;
    return true;
}

void StartWindowBehaviour::ChooseInto(std::string_view box, std::string title, std::vector<FileFilter> filters)
{
    const std::optional<std::string> chosen = m_desktop.ChooseFile({.purpose = FileDialog::Purpose::Open,
                                                                    .title = std::move(title),
                                                                    .filters = std::move(filters),
                                                                    .folder = FolderOf(m_view.Text(box))});
    // Without a chosen file the box keeps the text it had.
    if (chosen)
        m_view.SetText(box, *chosen);
}

void StartWindowBehaviour::Attempt(LessonChoice choice)
{
    // Has to come before the switch, whose cases move the choice into m_started or m_waiting.
    const StartAttempt attempt = m_parts.start(choice);
    switch (attempt.outcome) {
    case StartAttempt::Outcome::Started:
        m_looks = 0;
        m_started = std::move(choice);
        m_finished = true;
        m_view.HideWindow();
        return;
    case StartAttempt::Outcome::NoBase:
        // Counts the misses in a row, as both other outcomes set it back to 0: the first shows the
        // plain message, the second puts "Looked again (try 2)." before it.
        ++m_looks;
        m_waiting = std::move(choice);
        ShowNoBase(attempt.message);
        return;
    case StartAttempt::Outcome::Failed:
        m_looks = 0;
        // A base was found this time, if one was looked for.
        for (std::string_view control : {lblNoBase, btnRetry, btnDemo})
            m_view.SetVisible(control, false);
        // The retry and demo clicks need a waiting choice, so dropping it disarms them along with
        // their hidden buttons.
        m_waiting.reset();
        m_desktop.ShowMessageBox(attempt.message);
        return;
    }
}

void StartWindowBehaviour::ShowNoBase(const MessageBoxText& message)
{
    // Looked again and still none: said, so that the teacher sees that the
    // retry was done.
    std::string text = m_looks > 1 ? WithArguments(T("Looked again (try %1)."), {std::to_string(m_looks)}) + " " : "";
    text += message.title + ". " + message.text;
    // Takes out carriage returns one at a time and leaves the line feeds, so "a\r\nb" becomes
    // "a\nb" in the label.
    for (std::size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r'))
        text.erase(cr, 1);
    m_view.SetText(lblNoBase, text);
    for (std::string_view control : {lblNoBase, btnRetry, btnDemo})
        m_view.SetVisible(control, true);
}

void StartWindowBehaviour::Cancel()
{
    m_finished = true;
    m_view.HideWindow();
}

}  // namespace ombrivote
