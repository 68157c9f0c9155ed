/*
 * Turns votes cast between questions into remotes on the roster. Entering the mode marks the votes
 * already there as seen; after that each poll walks the new ones, asks the engine to give the
 * remote a pupil and writes the outcome to the view. Successes gather in one list that the save
 * callback gets whole, and the last save's sentence stays in m_saved, which both the panel's note
 * and the retry on leaving read. Naming the unknown remotes of a question uses the same engine
 * call and the same list, and does not need the mode to be active.
 */
#include "ui/lesson/registration_panel.h"

#include <set>

#include "roster/roster.h"
#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/registration_controls.h"

namespace ombrivote {

namespace {

using namespace registration;

std::string T(std::string_view text)
{
    return Translate(LessonWindowLayout().name, text);
}

// Shown and hidden together by Show; btnRegister is not among them because it stays, with another
// caption, to lead back.
constexpr std::string_view PanelControls[] = {lblRegPrompt, lblRegName, lblRegTyped, txtRegName, lblRegNote};

}  // namespace

RegistrationPanel::RegistrationPanel(lesson::LessonEngine& engine, WindowView& view) : m_engine(engine), m_view(view) {}

void RegistrationPanel::SetRosterFile(SaveRoster save, std::string shownName)
{
    m_save = std::move(save);
    m_rosterName = std::move(shownName);
}

void RegistrationPanel::Toggle()
{
    if (m_active)
        Leave();
    else
        Enter();
}

void RegistrationPanel::Enter()
{
    const lesson::Lesson& lesson = m_engine.Model();
    std::string refusal;
    if (lesson.anonymous)
        refusal = T("An anonymous lesson has no registration: it names no remote.");
    else if (lesson.roster.empty())
        refusal =
            T("A lesson without a roster has no registration: start the lesson with a roster to register "
              "remotes.");
    else if (m_engine.QuestionOpen())
        refusal = T("Remotes are registered between questions: close the question first (Space).");
    // A refusal leaves the mode, the watcher and the panel's controls as they were.
    if (!refusal.empty()) {
        m_view.SetText(lesson_window::lblStatus, refusal);
        return;
    }
    m_view.SetText(lesson_window::lblStatus, "");
    m_active = true;
    // Votes from before the mode was entered count as seen: with 4 already there, the first one
    // looked at is index 4.
    m_seen = lesson.betweenQuestions.size();
    m_pressed.clear();
    m_view.SetText(lblRegName, "");
    m_view.SetText(txtRegName, "");
    Note("");
    Show(true);
    if (m_watcher)
        m_watcher(true);
}

void RegistrationPanel::Leave()
{
    if (!m_active)
        return;
    // Cleared before the watcher is called, so that Active() already answers false to it.
    m_active = false;
    Show(false);
    if (m_watcher)
        m_watcher(false);
    // A roster that could not be written is tried once more.
    if (!m_registered.empty() && !m_saved.empty()) {
        // Success empties m_saved and so clears the status line; otherwise the sentence goes
        // there, since the panel's note is hidden by now.
        m_saved = SaveAll();
        m_view.SetText(lesson_window::lblStatus, m_saved);
    }
}

void RegistrationPanel::Show(bool shown)
{
    for (const std::string_view control : PanelControls)
        m_view.SetVisible(control, shown);
    m_view.SetText(btnRegister, shown ? T("Back to the lesson (G)") : T("Register remotes (G)"));
}

void RegistrationPanel::Polled()
{
    if (!m_active)
        return;
    const std::vector<lesson::Vote>& votes = m_engine.Model().betweenQuestions;
    // Registering adds no vote, so the list only grows while here.
    for (; m_seen < votes.size(); ++m_seen)
        Register(votes[m_seen].remoteID, votes[m_seen].voter);
}

void RegistrationPanel::Register(std::int32_t remoteID, const std::string& voter)
{
    const lesson::Lesson& lesson = m_engine.Model();
    // A remote with a pupil is dealt with first and leaves the typed name in its box, ready for
    // the next remote without one.
    if (const lesson::Pupil* pupil = m_engine.PupilOf(voter)) {
        m_pressed.insert(pupil->idCode);
        m_view.SetText(lblRegName, pupil->name);
        Note(WithArguments(T("%1 is %2's remote already."), {voter, pupil->name}));
        return;
    }
    const std::string typed = m_view.Text(txtRegName);
    // The typed text is cleared only after a success, so a refused name stays in the box to be
    // corrected.
    const std::optional<std::size_t> index = m_engine.RegisterRemote(remoteID, typed);
    if (!index) {
        m_view.SetText(lblRegName, voter);
        Note(typed.empty() ? WithArguments(T("No name is left for %1: type one in below and press the remote's "
                                             "button again."),
                                           {voter})
                           : WithArguments(T("%1 is not registered: %2."), {voter, m_engine.Refusal()}));
        return;
    }
    const lesson::Pupil& pupil = lesson.roster[*index];
    m_pressed.insert(pupil.idCode);
    // Never emptied when the mode is left or entered again, since each save hands over the full
    // list.
    m_registered.push_back({pupil.idCode, pupil.name, pupil.studentID, pupil.email});
    m_view.SetText(lblRegName, pupil.name);
    if (!typed.empty())
        m_view.SetText(txtRegName, "");
    // Has to come before Note, which appends m_saved: the other way round the panel would show the
    // outcome of the save before.
    m_saved = SaveAll();
    Note(WithArguments(T("%1 is %2's remote now."), {voter, pupil.name}));
}

std::string RegistrationPanel::SaveAll()
{
    if (!m_save)
        return T("This lesson's roster is not a file: the names are kept in this lesson only.");
    // An empty answer means saved; any other text is the cause, put in brackets after the roster's
    // shown name.
    const std::string why = m_save(m_registered);
    if (why.empty())
        return {};
    return WithArguments(T("The roster '%1' could not be saved (%2). The names are kept in this lesson; saving "
                           "is tried again at the next registration."),
                         {m_rosterName, why});
}

std::string RegistrationPanel::Waiting() const
{
    std::string names;
    int count = 0;
    // Goes by the roster's ID codes, not by m_pressed: a pupil who already has a code is not
    // listed, whether the remote was pressed or not.
    for (const lesson::Pupil& pupil : m_engine.Model().roster)
        if (pupil.idCode.empty()) {
            names += (names.empty() ? "" : ", ") + pupil.name;
            ++count;
        }
    return count == 0 ? T("Every pupil on the roster has a remote.")
                      : WithArguments(T("Without a remote yet (%1): %2"), {std::to_string(count), names});
}

void RegistrationPanel::Note(const std::string& first)
{
    std::string text = first;
    // The line break is added only once there is text, so an empty first line, as on entering the
    // mode, leaves no blank line.
    for (const std::string& line : {Waiting(), m_saved})
        if (!line.empty())
            text += (text.empty() ? "" : "\n") + line;
    m_view.SetText(lblRegNote, text);
}

void RegistrationPanel::NameUnknownRemotes()
{
    const lesson::Lesson& lesson = m_engine.Model();
    const lesson::Question* question = lesson.FindQuestion(m_engine.CurrentQuestion());
    // A question without rounds has to stop here, because rounds.back() is read below.
    if (!question || question->rounds.empty() || lesson.anonymous)
        return;
    std::string named;
    std::string refusal;
    // Looks at the latest round only: a remote that voted just in an earlier round is passed over.
    for (const lesson::CountedVote& vote : lesson::CountedVotes(question->rounds.back(), question->rule)) {
        if (m_engine.PupilOf(vote.voter))
            continue;
        const std::optional<std::int32_t> remoteID = roster::RemoteIDOfCode(vote.voter);
        const std::optional<std::size_t> index = remoteID ? m_engine.RegisterRemote(*remoteID, "") : std::nullopt;
        if (!index) {
            refusal =
                WithArguments(T("%1 is not named: %2; register it in registration mode (G) with a name typed in."),
                              {vote.voter, m_engine.Refusal()});
            // The first refusal ends the loop, but the remotes named before it stay registered and
            // are still saved below.
            break;
        }
        const lesson::Pupil& pupil = lesson.roster[*index];
        m_registered.push_back({pupil.idCode, pupil.name, pupil.studentID, pupil.email});
        named += (named.empty() ? "" : ", ") + vote.voter + " " + pupil.name;
    }
    std::string text = named.empty() ? "" : WithArguments(T("Named from the roster: %1."), {named});
    if (!named.empty())
        m_saved = SaveAll();
    // m_saved joins in only when this click named someone; otherwise it would repeat the sentence
    // of an older save.
    for (const std::string& line : {refusal, named.empty() ? std::string() : m_saved})
        if (!line.empty())
            text += (text.empty() ? "" : " ") + line;
    m_view.SetText(lesson_window::lblStatus, text);
    // Rewrites the panel's note so that the pupils just named leave its list of those waiting.
    if (m_active)
        Note("");
}

}  // namespace ombrivote
