// The teacher's window of ombrivote-class as behaviour: runs a lesson on the
// lesson engine with one key per step, shows the question bar, the count of
// answers, who has not answered yet and the answer chart, and ends the
// lesson when it is closed. Toolkit-free: it sees its window through a
// WindowView built from LessonWindowLayout() and gets its events as
// WindowEvents.
//
// The question's title, its text (several lines), the texts of its options
// A-F and its points are shown in boxes of their own and saved once the
// typing pauses for a second, when the box loses the focus or Enter is
// pressed in a box of one line, and before any step and the window's
// close, so that nothing typed is lost. The title is what lists name the
// question by; a prepared question's title is its text's first line as
// the question file gave it, and each is changed on its own.
//
// Its keys (with no text box focused; Enter or Esc leaves one) are the
// table of LessonWindowKeys(). The chart is hidden at each open, so that the
// first votes do not lead the class, and shown at the close; shown while
// the question is open, it is on this window only. The answer is revealed
// once the question is closed (the projector marks the key only then); the
// letters of the key change before the question opens or once it is
// closed. Registration mode is RegistrationPanel; the projector view is
// ProjectorBehaviour, which Esc leaves first; the lesson so far and
// Export… are the windows the program gives it. A question's countdown is
// in its state ("Open: 0:12 left"); +15 s and Stop work on it while it
// runs, and set the question's time limit (15 s more, or none) before the
// open or once closed.
//
// The base's waits deliver the window's events while a step runs (a close
// takes the votes still in the base, an LCD line is followed by its pause).
// A key or click that comes then is done after the step, in its order; a
// poll that comes then is left to the next tick; a close that comes then
// ends the lesson once the step is done.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lesson/lesson_engine.h"
#include "ui/framework/answer_chart.h"
#include "ui/framework/window_events.h"
#include "ui/lesson/registration_panel.h"

namespace ombrivote {

class Desktop;
class LessonStripBehaviour;
class ProjectorBehaviour;
class WindowView;

class LessonWindowBehaviour final : public WindowEvents {
public:
    // How long the base-back and saved-again banners stay.
    static constexpr lesson::UnixMs PassingBannerMs = 5000;
    // How many of those who have not answered are named; the rest are
    // counted ("… and 12 more"), so that the list fits its place.
    static constexpr std::size_t WaitingNamesShown = 40;
    // How many remotes not on the roster are named; the rest are counted.
    static constexpr std::size_t UnknownRemotesShown = 5;

    // `now` is the wall clock the engine stamps its rounds with.
    LessonWindowBehaviour(lesson::LessonEngine& engine, WindowView& view, Desktop& desktop,
                          std::function<lesson::UnixMs()> now);

    // Whether the lesson runs on the demo's simulated base, which the
    // window's title says; before Start.
    void SetOnDemoBase(bool demo);

    // Starts the lesson on the base, shows the window, its title naming the
    // class, and starts polling.
    // False when no base is found: nothing is shown.
    bool Start();

    // Registration mode; the program tells it the roster file.
    RegistrationPanel& Registration() { return m_registration; }
    // The projector view that follows this window from now on (F11).
    void AttachProjector(ProjectorBehaviour& projector);
    // The lesson strip over the slides that follows this window from now
    // on (W), its buttons clicking this window's.
    void AttachStrip(LessonStripBehaviour& strip);
    // What O (the lesson so far) and X (Export…) open, and their buttons.
    void SetCompanions(std::function<void()> showSoFar, std::function<void()> exportLesson);

    // What the engine reports (its Reporter calls this).
    void OnEngineEvent(const lesson::EngineEvent& event);

    // Whether the lesson has ended (the window was closed), and whether
    // every vote was kept then.
    bool Finished() const { return m_finished; }
    bool Kept() const { return m_kept; }

    void Click(std::string_view control) override;
    void Changed(std::string_view textBox) override;
    void EditingDone(std::string_view textBox) override;
    void Timer(std::string_view timer) override;
    bool KeyPressed(const KeyPress& key) override;
    // Closes the open question, commits, writes the LCD's closing text and
    // resets voting; the window always closes.
    bool CloseRequested(CloseOrigin origin) override;

private:
    // Runs `step` now, or after the step that is running.
    void Do(std::function<void()> step);
    // Closes the open question, commits, writes the LCD's closing text and
    // resets voting, once.
    void Finish();
    void OpenOrClose();
    void Next();
    void Revote();
    void ToggleResults();
    void ToggleReveal();
    void ToggleRule();
    // P and H: 15 s more on the countdown, or stop it; with none running,
    // before the open or after the close, on the question's time limit.
    void MoreTime();
    void StopCountdown();
    void ToggleKey(char letter);
    void ToggleRegistration();
    void Refused();
    // Runs an action of another window now, what was typed saved first, or
    // after the step that is running; not as a step, so that the polls go
    // on while it shows a dialog.
    void Aside(const std::function<void()>& action);
    // Saves what was typed of the questions and not saved yet; what cannot
    // be saved now is kept and tried again at the next pause, step or close.
    void SaveTitle();
    static bool IsQuestionBox(std::string_view textBox);
    // Saves what was typed in `box` for question `number`; false when the
    // engine refuses it now.
    bool SaveTyped(int number, const std::string& box, const std::string& typed);
    void ShowBanner(std::string text, std::optional<lesson::UnixMs> until);
    // Shows the lesson's state in every control.
    void Refresh();
    void RefreshChart(const lesson::Question* question);
    void RefreshAnswers(const lesson::Question* question);
    void RefreshProjector();
    void RefreshStrip();
    std::string Caption() const;

    lesson::LessonEngine& m_engine;
    WindowView& m_view;
    Desktop& m_desktop;
    std::function<lesson::UnixMs()> m_now;
    RegistrationPanel m_registration;
    ProjectorBehaviour* m_projector = nullptr;
    LessonStripBehaviour* m_strip = nullptr;
    std::function<void()> m_showSoFar;
    std::function<void()> m_export;

    bool m_demo = false;
    bool m_chartShown = false;
    bool m_revealed = false;                          // the answer is revealed to the class
    std::optional<chart::ChartCounts> m_chartCounts;  // what the chart was last given
    int m_titleOf = 0;  // the question whose title, text, options and points the boxes show
    // What was typed, by question and box, not saved yet.
    std::map<std::pair<int, std::string>, std::string> m_unsavedTitles;
    std::optional<lesson::UnixMs> m_bannerUntil;  // a passing banner's end
    bool m_busy = false;                          // a step is running
    std::deque<std::function<void()>> m_pending;  // keys and clicks that came meanwhile
    bool m_closePending = false;
    bool m_finished = false;
    bool m_kept = true;
};

}  // namespace ombrivote
