// Registration mode of the teacher's window: between questions, "Press any
// button on your remote" over the chart, and each remote not on the roster
// that votes takes the next name of the roster's pupils who have no remote
// yet, or the name the teacher typed in; the name is shown large so that
// the pupil sees it. A remote on the roster already shows its name again
// and takes nothing. The votes come in as every vote does: the window's
// poll commits them to the lesson file (as votes between questions) before
// they are looked at here.
//
// Each registration is saved in the lesson at once and then in the roster
// file (filled in, replaced once whole); a roster that cannot be written is
// said in the panel, the registrations stay in the lesson and the roster is
// tried again at the next registration and when the mode is left.
//
// Also the one click beside the remotes not on the roster: each of them
// that voted in the current question takes the next name without a remote.
//
// Toolkit-free: it acts on the teacher's window's view; the window's
// behaviour (LessonWindowBehaviour) hands it the key, the clicks and the
// polls.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lesson/lesson_engine.h"
#include "roster/roster_id_codes.h"

namespace ombrivote {

class WindowView;

class RegistrationPanel {
public:
    // Writes the registrations into the roster file; the cause of a
    // failure, or an empty text.
    using SaveRoster = std::function<std::string(std::span<const roster::RosterRegistration>)>;

    RegistrationPanel(lesson::LessonEngine& engine, WindowView& view);

    // The roster file the registrations go into, named for the teacher as
    // `shownName`. Without one (the demo's class, a lesson reopened without
    // its roster) they are kept in the lesson only, and the panel says so.
    void SetRosterFile(SaveRoster save, std::string shownName);

    bool Active() const { return m_active; }
    // Whether the remote of `idCode` has been pressed since the mode was
    // last entered (registered then, or shown as its pupil's already).
    bool Pressed(const std::string& idCode) const { return m_pressed.count(idCode) > 0; }
    // Told each time the mode is entered (true) or left (false).
    void WatchMode(std::function<void(bool)> watcher) { m_watcher = std::move(watcher); }
    // G and the button: enters the mode, or leaves it.
    void Toggle();
    // Goes back to the lesson (no-op when not in the mode).
    void Leave();
    // After each poll of the window: the remotes that voted meanwhile.
    void Polled();
    // The button beside the remotes not on the roster.
    void NameUnknownRemotes();

private:
    void Enter();
    void Show(bool shown);
    // Registers the remote, or says why not; the pupil's name, or nothing.
    void Register(std::int32_t remoteID, const std::string& voter);
    // Saves every registration of this run into the roster file; the
    // sentence for the panel.
    std::string SaveAll();
    std::string Waiting() const;
    void Note(const std::string& first);

    lesson::LessonEngine& m_engine;
    WindowView& m_view;
    SaveRoster m_save;
    std::function<void(bool)> m_watcher;
    std::string m_rosterName;
    bool m_active = false;
    std::size_t m_seen = 0;
    std::set<std::string> m_pressed;  // ID codes, since the mode was entered  // the votes between questions looked at
    std::vector<roster::RosterRegistration> m_registered;
    std::string m_saved;  // what the last save said
};

}  // namespace ombrivote
