/*
 * Runs the teacher's lesson window: clicks, keys, timer ticks and typed text become steps on the
 * lesson engine, and the window is redrawn from the engine's model after them. Steps go through
 * Do, which runs them one at a time and queues those that arrive during another. Refresh then
 * rewrites the controls and hands pictures to the projector view and the strip, if attached. Text
 * typed for a question waits in m_unsavedTitles until SaveTitle passes it to the engine. Start
 * must succeed before the poll timer runs, and Finish ends it all once, after which new steps are
 * ignored.
 */
#include "ui/lesson/lesson_window_behaviour.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "ui/framework/desktop.h"
#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_strip_behaviour.h"
#include "ui/lesson/lesson_window_keys.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/peer_summary.h"
#include "ui/lesson/projector_behaviour.h"
#include "ui/lesson/registration_controls.h"

namespace ombrivote {

namespace {

using namespace lesson_window;
using lesson::CountingRule;
using lesson::EngineEvent;
using lesson::Question;
using lesson::Round;
using lesson::UnixMs;

// "0:42", "12:05", "1:02:05".
std::string Duration(UnixMs ms)
{
    // A negative span, as when the clock is set back while a question is open, counts as zero
    // instead of printing minus signs. Part seconds are cut off: 42,999 ms gives 42.
    const long long seconds = std::max<UnixMs>(ms, 0) / 1000;
    const long long hours = seconds / 3600;
    // Minutes past the last full hour: 3725 seconds are 62 whole minutes, and 62 % 60 leaves 2, so
    // with 1 hour and 5 seconds the text is "1:02:05".
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return hours > 0 ? std::to_string(hours) + ":" + two(minutes) + ":" + two(rest)
                     : std::to_string(minutes) + ":" + two(rest);
}

// Makes a sentence of an engine refusal for the status line. Just the plain letters a to z are
// raised; an empty line, or one that starts with any other character, comes back as it was, so a
// multi-byte first letter is not broken.
std::string Capitalised(std::string line)
{
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z')
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
    return line;
}

// The separator goes in only once there is text before it, so a single item stands alone and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The boxes of the question the window shows, each saved as typed.
std::vector<std::string> QuestionBoxes()
{
    // IsQuestionBox accepts exactly the boxes listed here and Refresh fills the same ones, so a
    // new box must be added here, in SavedText and in SaveTyped together.
    std::vector<std::string> boxes{std::string(txtTitle), std::string(txtText), std::string(txtPoints)};
    for (char letter = 'A'; letter <= 'F'; ++letter)
        boxes.push_back(OptionBox(letter));
    return boxes;
}

// The option's code of an option's box, or nothing.
std::optional<std::int16_t> OptionOfBox(std::string_view box)
{
    for (char letter = 'A'; letter <= 'F'; ++letter)
        if (box == OptionBox(letter))
            return lesson::CodeOfLetter(letter);
    // Title, text and points end here; the callers test for those boxes by name and use this for
    // the options.
    return std::nullopt;
}

// What the box of `box` shows of `question` as the lesson keeps it.
std::string SavedText(const Question* question, std::string_view box)
{
    // The model may have no entry yet for the current question. Its boxes are then blank, with 1
    // point. Refresh fills the boxes from this function and Changed compares against it, so these
    // defaults are not mistaken for typing.
    if (!question)
        return box == txtPoints ? "1" : "";
    if (box == txtTitle)
        return question->title;
    if (box == txtText)
        return question->text;
    if (box == txtPoints)
        return std::to_string(question->points);
    if (const std::optional<std::int16_t> code = OptionOfBox(box))
        return std::string(question->OptionText(*code));
    return {};
}

// Points typed: a whole number from 0 to 999.
std::optional<int> PointsOf(const std::string& typed)
{
    // Three digits at most keep the value within 999 and stoi clear of overflow; the digit test
    // rules out signs, spaces and decimals. "007" gives 7, while "-1", "1.5" and an empty box give
    // nothing. The unsigned char parameter matters, as isdigit is undefined for negative char
    // values.
    if (typed.empty() || typed.size() > 3
        || !std::all_of(typed.begin(), typed.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stoi(typed);
}

// True from the first opening on, both while votes are taken and after the close; the engine's
// QuestionOpen tells the two apart. It also guards against a null question and an empty list of
// rounds, so it must hold before rounds.back() is read.
bool Opened(const Question* question)
{
    return question && !question->rounds.empty();
}

// A text of the window, translated.
std::string T(std::string_view text)
{
    return Translate(LessonWindowLayout().name, text);
}

// The first `limit` items, and how many more there are: "Ann, Bob and 12
// more", so that a long list keeps to its place.
std::string JoinedUpTo(const std::vector<std::string>& items, std::size_t limit)
{
    // For 14 names and a limit of 2, two are joined and 14 - 2 = 12 are counted: "Ann, Bob and 12
    // more". At or below the limit the whole list is shown without a count.
    const std::size_t shown = std::min(items.size(), limit);
    const std::string text =
        Joined(std::vector<std::string>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(shown)));
    return items.size() > limit ? WithArguments(T("%1 and %2 more"), {text, std::to_string(items.size() - limit)})
                                : text;
}

}  // namespace

LessonWindowBehaviour::LessonWindowBehaviour(lesson::LessonEngine& engine, WindowView& view, Desktop& desktop,
                                             std::function<UnixMs()> now)
    : m_engine(engine), m_view(view), m_desktop(desktop), m_now(std::move(now)), m_registration(engine, view)
{
}

// Start sets the caption once, so the flag has to be set before Start to be seen in the title.
void LessonWindowBehaviour::SetOnDemoBase(bool demo)
{
    m_demo = demo;
}

std::string LessonWindowBehaviour::Caption() const
{
    // The class first, as a taskbar button shows the start of a title.
    const std::string& className = m_engine.Model().className;
    if (m_demo)
        return className.empty() ? T("Demo base \u2013 Ombrivote lesson")
                                 : WithArguments(T("%1 on the demo base \u2013 Ombrivote lesson"), {className});
    return className.empty() ? T("Ombrivote lesson") : WithArguments(T("%1 \u2013 Ombrivote lesson"), {className});
}

// If the engine cannot start, nothing is shown and no timer runs. Otherwise the controls are
// filled before the window appears, and polling begins last, when there is a window to refresh.
bool LessonWindowBehaviour::Start()
{
    if (!m_engine.Start())
        return false;
    m_view.SetCaption(Caption());
    Refresh();
    m_view.ShowWindow();
    m_view.SetTimerOn(tmrPoll, true);
    return true;
}

// Either function may be empty: Aside then does nothing, so the buttons and keys for them are
// harmless without a companion.
void LessonWindowBehaviour::SetCompanions(std::function<void()> showSoFar, std::function<void()> exportLesson)
{
    m_showSoFar = std::move(showSoFar);
    m_export = std::move(exportLesson);
}

// Runs an action that is no step of the lesson. Unlike Do it leaves m_busy clear, so polls and
// steps that arrive while the action runs are carried out and not queued. During a running step
// the action joins the queue and Do runs it afterwards.
void LessonWindowBehaviour::Aside(const std::function<void()>& action)
{
    if (m_finished || !action)
        return;
    if (m_busy) {
        m_pending.push_back(action);
        return;
    }
    // Typed text goes to the engine first, so that the action finds it in the lesson.
    SaveTitle();
    action();
}

// The projector is kept by pointer and not owned, so it must live as long as this window may use
// it. It is brought up to date at once, without waiting for the next poll.
void LessonWindowBehaviour::AttachProjector(ProjectorBehaviour& projector)
{
    m_projector = &projector;
    RefreshProjector();
}

void LessonWindowBehaviour::AttachStrip(LessonStripBehaviour& strip)
{
    m_strip = &strip;
    RefreshStrip();
}

// Events may arrive in the middle of a step, such as a poll. Refresh is therefore called directly:
// through Do it would be queued until that step was over.
void LessonWindowBehaviour::OnEngineEvent(const EngineEvent& event)
{
    switch (event.kind) {
    case EngineEvent::Kind::BaseLost:
        // With no end time the banner stays until another one replaces it, here the one for the
        // base's return.
        ShowBanner(T("The base is not answering. The lesson stays open and every vote shown is kept; "
                     "looking for the base…"),
                   std::nullopt);
        break;
    case EngineEvent::Kind::BaseBack:
        ShowBanner(T("The base is back: the lesson goes on."), m_now() + PassingBannerMs);
        break;
    case EngineEvent::Kind::CommitFailed:
        // The lesson goes on as the teacher asks; what is not in the file
        // yet is said, with the file's own line.
        if (event.changes > 0)
            ShowBanner(WithArguments(T("The lesson file cannot be written. The lesson goes on and what is not saved "
                                       "yet is kept (votes: %1, changes: %2); saving is tried again at every poll: %3"),
                                     {std::to_string(event.count), std::to_string(event.changes), event.text}),
                       std::nullopt);
        else if (event.count > 0)
            ShowBanner(WithArguments(event.count == 1
                                         ? T("%1 vote is not saved yet and saving is tried again at every poll: %2")
                                         : T("%1 votes are not saved yet and saving is tried again at every poll: %2"),
                                     {std::to_string(event.count), event.text}),
                       std::nullopt);
        else
            ShowBanner(
                WithArguments(T("The lesson file cannot be written, tried again at every poll: %1"), {event.text}),
                std::nullopt);
        break;
    // Mirrors the cases of the failure: changes are named before votes, and with neither pending
    // the banner says just that the file can be written. It replaces the lasting failure banner
    // and then goes away by itself.
    case EngineEvent::Kind::CommitDone:
        ShowBanner(event.changes > 0 ? T("The votes and changes of the lesson are saved now.")
                   : event.count > 0 ? T("The votes are saved now.")
                                     : T("The lesson file can be written again."),
                   m_now() + PassingBannerMs);
        break;
    case EngineEvent::Kind::Counted:
        // Shown as soon as they are in the file: the poll may go on to
        // write the LCD's count, a quarter of a second of pauses.
        if (!m_finished)
            Refresh();
        break;
    case EngineEvent::Kind::Countdown:
    case EngineEvent::Kind::CountdownStopped:
        // At most once a second, and at the teacher's own +15 s or stop.
        if (!m_finished)
            Refresh();
        break;
    case EngineEvent::Kind::QuestionClosed:
        // Closed by its countdown: shown as a close by Space is.
        if (event.timeUp && !m_finished) {
            m_chartShown = true;
            m_view.SetText(lblStatus,
                           WithArguments(T("Time is up: question %1 closed."), {std::to_string(event.question)}));
            Refresh();
        }
        break;
    // Nothing to do: OpenOrClose and Revote refresh the window themselves once the engine has
    // opened the round.
    case EngineEvent::Kind::QuestionOpened:
        break;
    }
}

// With an end time, the first poll at or after it hides the banner; without one the text stays.
// Each call replaces both the text and the end time, so an older banner's end cannot cut a newer
// one short.
void LessonWindowBehaviour::ShowBanner(std::string text, std::optional<UnixMs> until)
{
    m_view.SetText(lblBanner, text);
    m_view.SetVisible(lblBanner, true);
    m_bannerUntil = until;
}

// The gate that keeps steps from running inside one another. A step may let window messages
// through, and a click or key that arrives then is queued and run in order once the current step
// returns. After Finish, steps are dropped.
void LessonWindowBehaviour::Do(std::function<void()> step)
{
    if (m_finished)
        return;
    if (m_busy) {
        m_pending.push_back(std::move(step));
        return;
    }
    m_busy = true;
    step();
    while (!m_pending.empty() && !m_finished) {
        // Taken off the queue before it runs, because the step may itself add to m_pending.
        const std::function<void()> next = std::move(m_pending.front());
        m_pending.pop_front();
        next();
    }
    m_pending.clear();
    m_busy = false;
    // A close asked for during a step was turned down by CloseRequested and noted. It is carried
    // out here, after the queued steps and with m_busy clear, and the window must be hidden by
    // hand since that request has already been answered.
    if (m_closePending) {
        Finish();
        m_view.HideWindow();
    }
}

// Lesson steps go through Do. The projector and the strip are toggled directly, as they change
// nothing in the lesson, and the companions go through Aside. An unknown control falls to the loop
// over the letter buttons and is ignored if none matches.
void LessonWindowBehaviour::Click(std::string_view control)
{
    if (control == btnOpen)
        Do([this] { OpenOrClose(); });
    else if (control == btnNext)
        Do([this] { Next(); });
    else if (control == btnRevote)
        Do([this] { Revote(); });
    else if (control == btnResults)
        Do([this] { ToggleResults(); });
    else if (control == btnRule)
        Do([this] { ToggleRule(); });
    else if (control == btnReveal)
        Do([this] { ToggleReveal(); });
    else if (control == btnMoreTime)
        Do([this] { MoreTime(); });
    else if (control == btnStopCountdown)
        Do([this] { StopCountdown(); });
    else if (control == registration::btnRegister)
        Do([this] { ToggleRegistration(); });
    else if (control == registration::btnNameUnknown)
        Do([this] {
            m_registration.NameUnknownRemotes();
            Refresh();
        });
    else if (control == btnProjector && m_projector)
        m_projector->Toggle();
    else if (control == btnStrip && m_strip)
        m_strip->Toggle();
    else if (control == btnSoFar)
        Aside(m_showSoFar);
    else if (control == btnExport)
        Aside(m_export);
    else
        for (char letter = 'A'; letter <= 'F'; ++letter)
            if (control == KeyButton(letter))
                Do([this, letter] { ToggleKey(letter); });
}

// Keeps m_unsavedTitles as the exact difference between the boxes and the lesson. Entries are
// keyed by question number and box, so text typed for question 3 is still saved to question 3
// after the window has moved to 4.
void LessonWindowBehaviour::Changed(std::string_view textBox)
{
    if (m_finished || !IsQuestionBox(textBox))
        return;
    const Question* question = m_engine.Model().FindQuestion(m_titleOf);
    const std::string typed = m_view.Text(textBox);
    const auto key = std::make_pair(m_titleOf, std::string(textBox));
    // The program's own setting of the text comes back here too.
    if (SavedText(question, textBox) == typed)
        m_unsavedTitles.erase(key);
    else
        m_unsavedTitles[key] = typed;
    // Saved once the typing pauses: each keystroke starts the wait again.
    m_view.SetTimerOn(tmrTitle, !m_unsavedTitles.empty());
}

// Leaving a box saves at once without waiting for the typing pause, through Do so that the save
// does not fall inside a running step.
void LessonWindowBehaviour::EditingDone(std::string_view textBox)
{
    if (IsQuestionBox(textBox))
        Do([this] { SaveTitle(); });
}

bool LessonWindowBehaviour::IsQuestionBox(std::string_view textBox)
{
    const std::vector<std::string> boxes = QuestionBoxes();
    return std::find(boxes.begin(), boxes.end(), textBox) != boxes.end();
}

// Returns false when the engine refuses, which makes SaveTitle keep the text for another try. The
// box is matched by name, with points as the remaining case, so it must be one of QuestionBoxes.
bool LessonWindowBehaviour::SaveTyped(int number, const std::string& box, const std::string& typed)
{
    if (box == txtTitle)
        return m_engine.SetTitle(number, typed);
    if (box == txtText)
        return m_engine.SetText(number, typed);
    if (const std::optional<std::int16_t> code = OptionOfBox(box))
        return m_engine.SetOption(number, *code, typed);
    if (const std::optional<int> points = PointsOf(typed))
        return m_engine.SetPoints(number, *points);
    // Not a number: nothing to keep; the box says what was typed.
    m_view.SetText(lblStatus, T("The points are a whole number from 0 to 999."));
    // True although nothing was saved: the entry is dropped, so the same unusable text is not
    // tried again, and the lesson keeps its earlier points.
    return true;
}

// Hands over all waiting text, whichever question it belongs to. What is refused stays in the map
// with its reason in the status line. The timer is off by then, so the next try comes with further
// typing or the next step that saves.
void LessonWindowBehaviour::SaveTitle()
{
    m_view.SetTimerOn(tmrTitle, false);
    for (auto it = m_unsavedTitles.begin(); it != m_unsavedTitles.end();) {
        if (!SaveTyped(it->first.first, it->first.second, it->second)) {
            m_view.SetText(lblStatus, Capitalised(m_engine.Refusal()));
            ++it;
        } else {
            // erase returns the following entry, which keeps the loop valid while entries are
            // removed.
            it = m_unsavedTitles.erase(it);
        }
    }
}

// Returns whether the key was taken; false leaves it to the window's usual handling. Keys typed in
// a text box are not commands, so a letter in a title does not mark an answer.
bool LessonWindowBehaviour::KeyPressed(const KeyPress& key)
{
    // Esc that left the title or the name being typed has done its part.
    if (m_finished || key.inTextBox)
        return false;
    const LessonWindowKey* found = FindLessonWindowKey(key);
    if (!found)
        return false;
    std::function<void()> step;
    switch (found->action) {
    case LessonKeyAction::OpenOrClose:
        step = [this] { OpenOrClose(); };
        break;
    case LessonKeyAction::Next:
        step = [this] { Next(); };
        break;
    case LessonKeyAction::Revote:
        step = [this] { Revote(); };
        break;
    case LessonKeyAction::Chart:
        step = [this] { ToggleResults(); };
        break;
    case LessonKeyAction::Reveal:
        step = [this] { ToggleReveal(); };
        break;
    case LessonKeyAction::AnswerKey:
        // The letter is copied into the step, since a queued step runs after this call has
        // returned and `key` is gone.
        step = [this, letter = key.letter] { ToggleKey(letter); };
        break;
    case LessonKeyAction::CountingRule:
        step = [this] { ToggleRule(); };
        break;
    case LessonKeyAction::MoreTime:
        step = [this] { MoreTime(); };
        break;
    case LessonKeyAction::StopCountdown:
        step = [this] { StopCountdown(); };
        break;
    case LessonKeyAction::Registration:
        step = [this] { ToggleRegistration(); };
        break;
    case LessonKeyAction::NameRemotes:
        step = [this] {
            m_registration.NameUnknownRemotes();
            Refresh();
        };
        break;
    case LessonKeyAction::Projector:
        // Showing and leaving the view needs neither the base nor a step.
        if (!m_projector)
            return false;
        if (!key.repeat)
            m_projector->Toggle();
        return true;
    case LessonKeyAction::Strip:
        if (m_strip && !key.repeat)
            m_strip->Toggle();
        return true;
    case LessonKeyAction::Leave:
        // Esc leaves the projector view first, then registration mode.
        if (m_projector && m_projector->Shown()) {
            m_projector->Leave();
            return true;
        }
        // With neither a projector view nor registration to leave, Esc is not taken here.
        if (!m_registration.Active())
            return false;
        step = [this] { ToggleRegistration(); };
        break;
    case LessonKeyAction::SoFar:
    case LessonKeyAction::Export:
        if (!key.repeat)
            Aside(found->action == LessonKeyAction::SoFar ? m_showSoFar : m_export);
        return true;
    }
    // A held key steps once: its repeats are taken, so that they neither
    // step again nor press the focused button.
    if (!key.repeat)
        Do(std::move(step));
    return true;
}

void LessonWindowBehaviour::ToggleRegistration()
{
    m_registration.Toggle();
    Refresh();
}

// Space goes round in a circle: it opens the question, closes it, then moves to the next and opens
// that. With question 3 closed, one press makes 4 current and opens it; the next press closes 4.
void LessonWindowBehaviour::OpenOrClose()
{
    // What was typed is saved before the question moves on.
    SaveTitle();
    m_view.SetText(lblStatus, "");
    // Registration ends before votes are taken; Refresh also disables its button while a question
    // is open.
    m_registration.Leave();
    if (m_engine.QuestionOpen()) {
        if (!m_engine.CloseQuestion())
            return Refused();
        m_chartShown = true;
        // The share right and what to do next, or how a re-vote moved.
        if (const Question* closed = m_engine.Model().FindQuestion(m_engine.CurrentQuestion()))
            m_view.SetText(lblStatus, PeerSummary(m_engine.Model(), *closed));
    } else {
        // After a close, the next question.
        if (Opened(m_engine.Model().FindQuestion(m_engine.CurrentQuestion())) && !m_engine.NextQuestion())
            return Refused();
        // If this is refused after NextQuestion has succeeded, the new question stays current and
        // unopened. Refused shows it, and the next press tries to open it without moving on again.
        if (!m_engine.OpenQuestion())
            return Refused();
        // A new round starts with the chart and the answer hidden, so that neither carries over
        // from the question before.
        m_chartShown = false;
        m_revealed = false;
    }
    Refresh();
}

// Moves on without opening, which leaves time to type the next question or set its key and time
// limit.
void LessonWindowBehaviour::Next()
{
    SaveTitle();
    m_view.SetText(lblStatus, "");
    if (!m_engine.NextQuestion())
        return Refused();
    m_chartShown = false;
    m_revealed = false;
    Refresh();
}

void LessonWindowBehaviour::Revote()
{
    SaveTitle();
    m_view.SetText(lblStatus, "");
    m_registration.Leave();
    if (!m_engine.Reopen())
        return Refused();
    m_chartShown = false;
    m_revealed = false;
    // What a pupil who does not answer again scores, said where the
    // re-vote is started.
    const bool keeps = m_engine.Model().revoteScoring == lesson::RevoteScoring::LastAnswered;
    // Written after Reopen has succeeded, so a refusal is not covered by the promise of a re-vote.
    m_view.SetText(lblStatus,
                   WithArguments(keeps ? T("Re-vote: a pupil who does not answer again keeps the answer given before "
                                           "to question %1.")
                                       : T("Re-vote: only this round's answers count. A pupil who does not answer "
                                           "again scores nothing for question %1."),
                                 {std::to_string(m_engine.CurrentQuestion())}));
    Refresh();
}

void LessonWindowBehaviour::ToggleResults()
{
    m_chartShown = !m_chartShown;
    // While the question is open the class does not see the chart.
    m_view.SetText(lblStatus, m_chartShown && m_engine.QuestionOpen()
                                  ? T("The chart is shown on this screen only: the class sees it once the "
                                      "question is closed.")
                                  : "");
    Refresh();
}

// Hiding is possible at any time; revealing needs a closed question with a marked key. The test
// for an opened question comes before the key is read, because `question` may be null.
void LessonWindowBehaviour::ToggleReveal()
{
    const Question* question = m_engine.Model().FindQuestion(m_engine.CurrentQuestion());
    if (m_revealed) {
        m_revealed = false;
        m_view.SetText(lblStatus, "");
    } else if (!Opened(question) || m_engine.QuestionOpen()) {
        m_view.SetText(lblStatus, T("The answer is revealed once the question is closed."));
    } else if (question->key.Empty()) {
        m_view.SetText(lblStatus, T("Mark the correct answer first (A-F), then reveal it (V)."));
    } else {
        m_revealed = true;
        // The chart is brought up with the answer, since the reveal is drawn on it.
        m_chartShown = true;
        m_view.SetText(lblStatus, "");
    }
    Refresh();
}

void LessonWindowBehaviour::ToggleRule()
{
    const Question* question = m_engine.Model().FindQuestion(m_engine.CurrentQuestion());
    // With no entry in the model the rule counts as Last, the same default Refresh uses for the
    // button, so the first press changes to First as the button's text suggests.
    const CountingRule rule = question ? question->rule : CountingRule::Last;
    if (!m_engine.SetRule(0, rule == CountingRule::Last ? CountingRule::First : CountingRule::Last))
        return Refused();
    Refresh();
}

// Three cases: a running countdown is lengthened, an open question without one is left alone, and
// before the open or after the close the limit is raised. With no limit set, the sum starts from
// 0, so the first press sets AddedSeconds itself; further presses add to it up to MaxSeconds.
void LessonWindowBehaviour::MoreTime()
{
    if (m_engine.SecondsLeft()) {
        if (!m_engine.AddCountdownTime())
            return Refused();
    } else if (m_engine.QuestionOpen()) {
        m_view.SetText(lblStatus, T("No countdown runs: a time limit is set before the question opens."));
        return;
    } else {
        const int seconds =
            std::min(m_engine.TimeLimit().value_or(0) + lesson::LessonEngine::AddedSeconds, lesson::MaxSeconds);
        if (!m_engine.SetSeconds(0, seconds))
            return Refused();
    }
    m_view.SetText(lblStatus, "");
    Refresh();
}

// The counterpart of MoreTime, with the same three cases: a running countdown stops, an open
// question without one just gets a message, and otherwise the time limit is removed.
void LessonWindowBehaviour::StopCountdown()
{
    if (m_engine.SecondsLeft()) {
        if (!m_engine.StopCountdown())
            return Refused();
    } else if (m_engine.QuestionOpen()) {
        m_view.SetText(lblStatus, T("No countdown runs."));
        return;
    } else if (!m_engine.SetSeconds(0, std::nullopt)) {
        return Refused();
    }
    m_view.SetText(lblStatus, "");
    Refresh();
}

void LessonWindowBehaviour::ToggleKey(char letter)
{
    if (m_engine.QuestionOpen()) {
        m_view.SetText(lblStatus, T("The correct answers are marked before the question opens or once it is closed."));
        return;
    }
    const Question* question = m_engine.Model().FindQuestion(m_engine.CurrentQuestion());
    lesson::AnswerKey key = question ? question->key : lesson::AnswerKey{};
    // Works on a copy, which the engine accepts or refuses as a whole. CodeOfLetter must know the
    // letter, as its result is read unchecked; A to F are the letters the buttons send.
    key.Toggle(*lesson::CodeOfLetter(letter));
    if (!m_engine.SetKey(0, key))
        return Refused();
    // With the last mark removed there is no answer to show, so a reveal does not outlive its key.
    if (key.Empty())
        m_revealed = false;
    Refresh();
}

// The common end of a refused step. Refresh leaves lblStatus alone, so the reason stays readable
// while the other controls return to what the engine holds.
void LessonWindowBehaviour::Refused()
{
    m_view.SetText(lblStatus, Capitalised(m_engine.Refusal()));
    Refresh();
}

void LessonWindowBehaviour::Timer(std::string_view timer)
{
    if (timer == tmrTitle) {
        // Unlike a poll, this is queued and not skipped during a step: the timer stands for typed
        // text that still has to be saved.
        Do([this] { SaveTitle(); });
        return;
    }
    // A tick during a step is skipped: the next one polls.
    if (timer != tmrPoll || m_finished || m_busy)
        return;
    Do([this] {
        // Registration looks at the engine after the poll, and Refresh comes last so that it shows
        // the result of both. It also keeps the "Open for" time moving when no votes arrive.
        m_engine.Poll();
        m_registration.Polled();
        if (m_bannerUntil && m_now() >= *m_bannerUntil) {
            m_view.SetVisible(lblBanner, false);
            m_bannerUntil.reset();
        }
        Refresh();
    });
}

// Returns whether the window may close now. During a step the answer is no, and Do ends the lesson
// later; after Finish a second request is simply granted.
bool LessonWindowBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    if (m_busy && !m_finished) {
        // Ended once the running step is done.
        m_closePending = true;
        return false;
    }
    Finish();
    return true;
}

void LessonWindowBehaviour::Finish()
{
    if (m_finished)
        return;
    m_view.SetTimerOn(tmrPoll, false);
    // Must come before the engine finishes, or text typed just before closing would miss the
    // lesson file.
    SaveTitle();
    // Set before the views are left and the engine ends, so that steps and engine events set off
    // by them no longer start work or refresh the window.
    m_finished = true;
    if (m_projector)
        m_projector->Leave();
    if (m_strip)
        m_strip->Hide();
    m_kept = m_engine.Finish();
    if (!m_kept)
        m_desktop.ShowMessageBox(LessonWarning(WithArguments(
            T("The lesson ends without what could not be saved in the lesson file: %1"), {m_engine.SaveFailure()})));
}

// Redraws everything from the engine's present state and may be called at any time. It does not
// touch lblStatus, which belongs to the steps.
void LessonWindowBehaviour::Refresh()
{
    const int number = m_engine.CurrentQuestion();
    const Question* question = m_engine.Model().FindQuestion(number);
    const bool open = m_engine.QuestionOpen();
    const bool opened = Opened(question);

    m_view.SetText(lblQuestion, WithArguments(T("Question %1"), {std::to_string(number)}));
    // The boxes are filled just when the question changes. Doing it at every poll would overwrite
    // what the teacher is typing.
    if (m_titleOf != number) {
        // Changed files text under m_titleOf, and setting a box calls it. The number must be new
        // by then, or the new question's texts would be kept as unsaved edits of the old one.
        m_titleOf = number;
        for (const std::string& box : QuestionBoxes())
            m_view.SetText(box, SavedText(question, box));
    }
    // Once the question is closed, Space goes on to the next one.
    m_view.SetText(btnOpen, open     ? T("Close (Space)")
                            : opened ? WithArguments(T("Open question %1 (Space)"), {std::to_string(number + 1)})
                                     : T("Open (Space)"));
    m_view.SetEnabled(btnNext, opened);
    m_view.SetEnabled(btnRevote, opened && !open);
    m_view.SetEnabled(btnReveal, opened && !open);
    m_view.SetText(btnReveal, m_revealed ? T("Hide the answer (V)") : T("Reveal the answer (V)"));
    m_view.SetEnabled(registration::btnRegister, !open);
    const CountingRule rule = question ? question->rule : CountingRule::Last;
    m_view.SetText(btnRule, rule == CountingRule::Last ? T("Counting: last vote (L)") : T("Counting: first vote (L)"));
    for (char letter = 'A'; letter <= 'F'; ++letter) {
        const bool correct = question && question->key.Contains(*lesson::CodeOfLetter(letter));
        const std::string button = KeyButton(letter);
        m_view.SetText(button, correct ? std::string(1, letter) + " \u2713" : std::string(1, letter));
        m_view.SetEnabled(button, !open);
    }

    const std::optional<int> left = m_engine.SecondsLeft();
    const std::optional<int> limit = m_engine.TimeLimit();
    std::string state = limit ? WithArguments(T("Not open yet \u00b7 time limit %1"), {lesson::CountdownText(*limit)})
                              : T("Not open yet");
    if (opened && left) {
        // The first round is the question itself, so round 2 is shown as "Re-vote 1".
        const int round = question->rounds.back().number;
        state = round > 1
                    ? WithArguments(T("Re-vote %1: %2 left"), {std::to_string(round - 1), lesson::CountdownText(*left)})
                    : WithArguments(T("Open: %1 left"), {lesson::CountdownText(*left)});
    } else if (opened) {
        const Round& round = question->rounds.back();
        // An opened question that is not open has had its last round closed, so `closed` is read
        // in that case alone; an open round is measured up to now.
        const std::string duration = Duration((open ? m_now() : *round.closed) - round.opened);
        if (round.number > 1)
            state = WithArguments(open ? T("Re-vote %1: open for %2") : T("Re-vote %1: closed after %2"),
                                  {std::to_string(round.number - 1), duration});
        else
            state = WithArguments(open ? T("Open for %1") : T("Closed after %1"), {duration});
    }
    m_view.SetText(lblState, state);
    // With no countdown, before the open or after the close, the buttons
    // set the time limit.
    m_view.SetEnabled(btnMoreTime, left || !open);
    // Off when there is nothing to stop: it needs a running countdown or, while the question is
    // not open, a time limit to remove.
    m_view.SetEnabled(btnStopCountdown, left || (!open && question && question->seconds));
    m_view.SetText(btnStopCountdown, left || open ? T("Stop countdown (H)") : T("No time limit (H)"));

    // The order counts: the projector and the strip read the count that RefreshAnswers writes in
    // lblCount, and the projector also uses the chart counts kept by RefreshChart.
    RefreshAnswers(question);
    RefreshChart(question);
    RefreshProjector();
    RefreshStrip();
}

// Uses the last round alone, so a re-vote starts again from nobody answered. Before the question
// opens `counted` is empty and everyone known is listed as waiting.
void LessonWindowBehaviour::RefreshAnswers(const Question* question)
{
    const lesson::Lesson& lesson = m_engine.Model();
    std::vector<lesson::CountedVote> counted;
    if (Opened(question))
        counted = lesson::CountedVotes(question->rounds.back(), question->rule);
    std::set<std::string> answered;
    for (const lesson::CountedVote& vote : counted)
        answered.insert(vote.voter);

    // With a roster: how many of its pupils answered, and apart the remotes
    // not on it, whose votes the chart holds too; without one: every
    // remote that answered.
    const bool withRoster = !lesson.roster.empty() && !lesson.anonymous;
    // Stays empty without a roster and in an anonymous lesson, which also hides the list of
    // unknown remotes and its button further down.
    std::vector<std::string> unknown;
    if (withRoster)
        for (const lesson::CountedVote& vote : counted)
            if (!m_engine.PupilOf(vote.voter))
                unknown.push_back(vote.voter);
    if (withRoster) {
        // 24 counted votes with 2 from unknown remotes and a roster of 30 read "22 of 30 answered
        // · 2 not on the roster".
        const std::string pupils = std::to_string(counted.size() - unknown.size());
        const std::string size = std::to_string(lesson.roster.size());
        m_view.SetText(lblCount, unknown.empty() ? WithArguments(T("%1 of %2 answered"), {pupils, size})
                                                 : WithArguments(T("%1 of %2 answered \u00b7 %3 not on the roster"),
                                                                 {pupils, size, std::to_string(unknown.size())}));
    } else {
        m_view.SetText(lblCount, WithArguments(T("%1 answered"), {std::to_string(counted.size())}));
    }

    // Who has not answered: the roster's pupils, or without a roster the
    // remotes seen earlier in the lesson. An anonymous lesson names nobody.
    std::vector<std::string> waiting;
    if (lesson.anonymous) {
        m_view.SetText(lblWaiting, T("Nobody is named in an anonymous lesson."));
    } else {
        if (withRoster) {
            for (const lesson::Pupil& pupil : lesson.roster)
                if (!answered.count(pupil.idCode))
                    waiting.push_back(pupil.name.empty() ? pupil.idCode : pupil.name);
        } else {
            // insert reports whether the voter is new, so a remote that voted in several rounds is
            // listed once, in the order of first appearance.
            std::set<std::string> seen;
            for (const Question& earlier : lesson.questions)
                for (const Round& round : earlier.rounds)
                    for (const lesson::Vote& vote : round.votes)
                        if (!answered.count(vote.voter) && seen.insert(vote.voter).second)
                            waiting.push_back(vote.voter);
        }
        // A large class would run past the list's end unseen: the names
        // beyond the first few dozen are counted instead.
        m_view.SetText(lblWaiting, !waiting.empty()   ? JoinedUpTo(waiting, WaitingNamesShown)
                                   : Opened(question) ? T("Everyone has answered.")
                                                      : "");
    }

    m_view.SetText(
        lblUnknown,
        unknown.empty() ? "" : WithArguments(T("Not on the roster: %1"), {JoinedUpTo(unknown, UnknownRemotesShown)}));
    m_view.SetVisible(lblUnknown, !unknown.empty());
    m_view.SetVisible(registration::btnNameUnknown, !unknown.empty());
}

void LessonWindowBehaviour::RefreshChart(const Question* question)
{
    chart::ChartCounts counts;
    if (Opened(question)) {
        // Tallied from the last round alone, so the chart does not mix a re-vote with the round
        // before it. Before the opening the counts stay at zero.
        const lesson::RoundTally tally =
            lesson::TallyRound(m_engine.Model(), m_engine.Roster(), *question, question->rounds.back());
        std::copy(tally.perLetter.begin(), tally.perLetter.end(), counts.votes.begin());
    }
    // The key is handed over even while hidden; `revealed` goes beside it and tells the chart
    // whether to show it.
    if (question)
        counts.correct = question->key.Mask();
    counts.revealed = m_revealed;
    // The chart is set just when something in it has changed, which spares a redraw at every poll.
    // The kept copy also feeds the projector.
    if (!m_chartCounts || *m_chartCounts != counts) {
        m_view.SetChart(chtAnswers, counts);
        m_chartCounts = counts;
    }
    // Registration hides the chart without clearing m_chartShown, so the chart returns when
    // registration ends.
    m_view.SetVisible(chtAnswers, m_chartShown && !m_registration.Active());
    m_view.SetText(btnResults, m_chartShown ? T("Hide results (S)") : T("Show results (S)"));
}

void LessonWindowBehaviour::RefreshStrip()
{
    if (!m_strip)
        return;
    const Question* question = m_engine.Model().FindQuestion(m_engine.CurrentQuestion());
    StripPicture picture;
    picture.question = m_engine.CurrentQuestion();
    // Read back from the window's own label, so the strip and the window show the same count;
    // RefreshAnswers must have run first.
    picture.count = m_view.Text(lblCount);
    // The question's time left goes in picture.countdown once the engine
    // keeps one.
    picture.open = m_engine.QuestionOpen();
    picture.opened = Opened(question);
    picture.chartShown = m_chartShown;
    m_strip->Follow(picture);
}

// Builds what the class may see, which is less than the teacher's window shows: no chart while the
// question is open and no key before the reveal.
void LessonWindowBehaviour::RefreshProjector()
{
    if (!m_projector)
        return;
    const lesson::Lesson& lesson = m_engine.Model();
    const Question* question = lesson.FindQuestion(m_engine.CurrentQuestion());
    const bool open = m_engine.QuestionOpen();
    ProjectorPicture picture;
    picture.question = m_engine.CurrentQuestion();
    picture.count = m_view.Text(lblCount);
    picture.counts = m_chartCounts.value_or(chart::ChartCounts{});
    // Shown during the question on the teacher's screen only.
    picture.chartShown = m_chartShown && !open;
    picture.open = open;
    picture.opened = Opened(question);
    if (question) {
        picture.text = question->text;
        // Option codes start at 1 and the picture's slots at 0, so slot 0 takes the text of code
        // 1.
        for (int k = 0; k < chart::Answers; ++k)
            picture.options[k] = std::string(question->OptionText(static_cast<std::int16_t>(k + 1)));
    }
    // The class sees the key once the teacher reveals it.
    if (!m_revealed) {
        // The key is removed from the picture itself and not just marked as hidden, so the
        // projector is not given it early.
        picture.counts.correct = 0;
    } else {
        std::string letters;
        int correct = 0;
        int total = 0;
        for (int k = 0; k < chart::Answers; ++k) {
            total += picture.counts.votes[k];
            // Bit k of the mask stands for the letter 'A' + k: a mask of 5, binary 101, gives "A,
            // C" and adds up the votes of both.
            if ((picture.counts.correct >> k) & 1) {
                letters += (letters.empty() ? "" : ", ") + std::string(1, static_cast<char>('A' + k));
                correct += picture.counts.votes[k];
            }
        }
        // Rounded as the chart rounds its shares.
        const int percent = total > 0 ? static_cast<int>((200LL * correct + total) / (2LL * total)) : 0;
        picture.reveal =
            WithArguments(T("Correct: %1 \u00b7 %2 of %3 (%4 %)"),
                          {letters, std::to_string(correct), std::to_string(total), std::to_string(percent)});
    }
    if (m_registration.Active()) {
        // During registration the count of answers gives way to the remotes pressed so far, and
        // each pupil gets a seat in roster order. With 20 of 28 lit it reads "20 of 28
        // registered".
        picture.registering = true;
        int pressed = 0;
        for (const lesson::Pupil& pupil : lesson.roster) {
            // A pupil without a code has no remote to press, so that seat stays unlit but still
            // counts in the total.
            const bool lit = !pupil.idCode.empty() && m_registration.Pressed(pupil.idCode);
            pressed += lit ? 1 : 0;
            picture.seats.push_back({pupil.name, lit});
        }
        picture.count =
            WithArguments(T("%1 of %2 registered"), {std::to_string(pressed), std::to_string(lesson.roster.size())});
    }
    m_projector->SetCountdown(m_engine.SecondsLeft());
    m_projector->Follow(picture);
}

}  // namespace ombrivote
