// The projector view as behaviour: what the teacher's window shows that the
// class may see (the question's number, the count of answers and, once the
// teacher shows the results, the chart), with no names, followed at every
// refresh of the teacher's window. Once the teacher reveals the answer, the
// chart marks it and the count line says it; in registration mode the view
// shows the prompt and the class as a grid, each pupil lit once the
// remote has been pressed. Esc and F11 leave it; the other keys
// pressed in it go on to the teacher's window, so that the lesson runs from
// the keyboard while the view covers the only screen. Toolkit-free: it sees
// its window through a WindowView built from ProjectorLayout(), which each
// toolkit shows full screen.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/answer_chart.h"
#include "ui/framework/window_events.h"

namespace ombrivote {

class WindowView;

// A pupil in the registration grid.
struct ProjectorSeat {
    std::string name;
    bool lit = false;  // the remote has been pressed in this registration

    bool operator==(const ProjectorSeat&) const = default;
};

// What the teacher's window shows of its question, as the projector shows it.
struct ProjectorPicture {
    int question = 1;
    std::string count;            // "18 of 30 answered", as the teacher's window says it
    chart::ChartCounts counts{};  // the chart's
    bool chartShown = false;      // the teacher shows the results
    bool open = false;            // the question is open
    bool opened = false;          // it has been opened (it may be closed again)
    // "Correct: B · 17 of 30 (57 %)" once the answer is revealed, in the
    // count's place; empty before.
    std::string reveal;
    // The question's text and its options' texts A..F, empty where it has
    // none: with a text, the view shows the question in the chart's place
    // until the results are shown, and labels the bars with the options.
    std::string text;
    std::array<std::string, chart::Answers> options{};
    bool registering = false;          // registration mode
    std::vector<ProjectorSeat> seats;  // then the class, in roster order

    bool operator==(const ProjectorPicture& other) const = default;
};

class ProjectorBehaviour final : public WindowEvents {
public:
    // `otherKeys` gets the keys the view does not act on itself (the
    // teacher's window's KeyPressed).
    ProjectorBehaviour(WindowView& view, std::function<bool(const KeyPress&)> otherKeys);

    // Shows the view, or leaves it when it is shown.
    void Toggle();
    // Shows the view (full screen, as its toolkit shows it).
    void Enter();
    // Hides it; nothing when it is hidden.
    void Leave();
    bool Shown() const { return m_shown; }

    // What the teacher's window shows now; drawn at once, also while the
    // view is hidden, so that it is right the moment it is shown.
    void Follow(const ProjectorPicture& picture);
    // The seconds left of the question's countdown, drawn large in the
    // top right-hand corner as "0:12"; none: no countdown shown.
    void SetCountdown(std::optional<int> secondsLeft);
    std::optional<int> Countdown() const { return m_countdown; }

    void Click(std::string_view control) override { (void)control; }
    void Timer(std::string_view timer) override { (void)timer; }
    bool KeyPressed(const KeyPress& key) override;
    // Closed by the window system (Alt+F4): the view is left.
    bool CloseRequested(CloseOrigin origin) override;

private:
    WindowView& m_view;
    std::function<bool(const KeyPress&)> m_otherKeys;
    bool m_shown = false;
    std::optional<ProjectorPicture> m_picture;  // what was last drawn
    chart::ChartCounts m_drawnCounts;           // what the chart was last given
    std::optional<int> m_countdown;
    bool m_countdownDrawn = false;
};

}  // namespace ombrivote
