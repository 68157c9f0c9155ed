#include "ui/lesson/projector_behaviour.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "lesson/lesson_engine.h"
#include "protocol/utf8.h"
#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/projector_layout.h"

namespace ombrivote {

namespace {

using namespace projector;

std::string T(std::string_view text)
{
    return Translate(ProjectorLayout().name, text);
}

// What the class sees in the chart's place while the chart is hidden.
std::string HiddenChartText(const ProjectorPicture& picture)
{
    if (picture.open)
        return T("Voting is open: the results are shown later");
    if (picture.opened)
        return T("Voting is closed");
    return T("Waiting for the question to open");
}

// A seat's text: the pupil's name, ticked once lit; the toolkit ends one too
// wide for its cell in an ellipsis, and a name of absurd length is cut here
// already (characters, not bytes, count).
std::string SeatText(const ProjectorSeat& seat)
{
    std::string text = seat.lit ? "\u2713 " + seat.name : seat.name;
    std::size_t characters = 0, cut = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters) {
        if (characters == SeatCharacters - 1)
            cut = pos;
        NextCodePoint(text, pos);
    }
    if (characters > SeatCharacters)
        text = text.substr(0, cut) + "\u2026";
    return text;
}

// The seats the grid shows: the whole class when it fits; otherwise those
// not lit yet, in roster order, and in the last cell how many more wait
// (the count line says how many are in).
std::vector<ProjectorSeat> ShownSeats(const std::vector<ProjectorSeat>& seats)
{
    constexpr std::size_t cells = std::size(Seats);
    if (seats.size() <= cells)
        return seats;
    std::vector<ProjectorSeat> shown;
    for (const ProjectorSeat& seat : seats)
        if (!seat.lit)
            shown.push_back(seat);
    if (shown.size() > cells) {
        const std::size_t more = shown.size() - (cells - 1);
        shown.resize(cells - 1);
        shown.push_back({WithArguments(T("\u2026 and %1 more"), {std::to_string(more)}), false});
    }
    return shown;
}

}  // namespace

ProjectorBehaviour::ProjectorBehaviour(WindowView& view, std::function<bool(const KeyPress&)> otherKeys)
    : m_view(view), m_otherKeys(std::move(otherKeys))
{
}

void ProjectorBehaviour::Toggle()
{
    if (m_shown)
        Leave();
    else
        Enter();
}

void ProjectorBehaviour::Enter()
{
    m_shown = true;
    m_view.ShowWindow();
}

void ProjectorBehaviour::Leave()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_view.HideWindow();
}

void ProjectorBehaviour::Follow(const ProjectorPicture& picture)
{
    // Every poll brings the picture again; only a change is drawn.
    if (m_picture && *m_picture == picture)
        return;
    chart::ChartCounts counts = picture.counts;
    const bool chart = picture.chartShown && !picture.registering;
    // A question with a text is shown in the chart's place until the
    // results are.
    const bool sheet = !chart && !picture.registering && !picture.text.empty();
    counts.question = picture.text;
    counts.options = picture.options;
    counts.sheet = sheet;
    const bool chartChanged = !m_picture || m_drawnCounts != counts;
    m_picture = picture;
    m_drawnCounts = counts;
    m_view.SetText(lblQuestion, picture.registering
                                    ? T("Press any button on your remote")
                                    : WithArguments(T("Question %1"), {std::to_string(picture.question)}));
    m_view.SetText(lblCount, picture.reveal.empty() ? picture.count : picture.reveal);
    if (chartChanged)
        m_view.SetChart(chtAnswers, counts);
    const bool hidden = !chart && !sheet && !picture.registering;
    m_view.SetText(lblHidden, hidden ? HiddenChartText(picture) : "");
    m_view.SetVisible(chtAnswers, chart || sheet);
    m_view.SetVisible(lblHidden, hidden);
    const std::vector<ProjectorSeat> seats = ShownSeats(picture.seats);
    for (std::size_t k = 0; k < std::size(Seats); ++k) {
        const bool used = picture.registering && k < seats.size();
        if (used) {
            m_view.SetText(Seats[k], SeatText(seats[k]));
            // A pupil still waiting is drawn greyed, as the toolkit draws a
            // disabled label.
            m_view.SetEnabled(Seats[k], seats[k].lit);
        }
        m_view.SetVisible(Seats[k], used);
    }
}

void ProjectorBehaviour::SetCountdown(std::optional<int> secondsLeft)
{
    if (m_countdownDrawn && secondsLeft == m_countdown)
        return;
    m_countdown = secondsLeft;
    m_countdownDrawn = true;
    m_view.SetText(lblCountdown, secondsLeft ? lesson::CountdownText(*secondsLeft) : "");
    m_view.SetVisible(lblCountdown, secondsLeft.has_value());
}

bool ProjectorBehaviour::KeyPressed(const KeyPress& key)
{
    if (key.key == KeyPress::Named::Escape || key.key == KeyPress::Named::F11) {
        if (!key.repeat)
            Leave();
        return true;
    }
    return m_otherKeys && m_otherKeys(key);
}

bool ProjectorBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    m_shown = false;
    return true;
}

}  // namespace ombrivote
