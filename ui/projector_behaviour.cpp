/*
 * Mirrors the teacher's question in a second window and keeps track of whether that window is
 * shown. Follow compares each picture with the last one drawn and updates the controls on a
 * change, whether or not the window is shown. Keys are either used here to leave the view or
 * handed to the callback given at construction.
 */
#include "ui/projector_behaviour.h"

#include <utility>

#include "ui/projector_layout.h"
#include "ui/translation.h"
#include "ui/window_view.h"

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
    // Open is tested first, because a question that is open may also count as opened.
    if (picture.open)
        return T("Voting is open: the results are shown later");
    if (picture.opened)
        return T("Voting is closed");
    return T("Waiting for the question to open");
}

}  // namespace

bool ProjectorPicture::operator==(const ProjectorPicture& other) const
{
    return question == other.question && count == other.count && counts.votes == other.counts.votes
           && counts.correct == other.counts.correct && chartShown == other.chartShown && open == other.open
           && opened == other.opened;
}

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
    // Worked out before m_picture is overwritten. A change in the count text or the state alone
    // does not set the chart again.
    const bool chartChanged = !m_picture || m_picture->counts.votes != picture.counts.votes
                              || m_picture->counts.correct != picture.counts.correct;
    m_picture = picture;
    m_view.SetText(lblQuestion, WithArguments(T("Question %1"), {std::to_string(picture.question)}));
    m_view.SetText(lblCount, picture.count);
    if (chartChanged)
        m_view.SetChart(chtAnswers, picture.counts);
    m_view.SetText(lblHidden, picture.chartShown ? "" : HiddenChartText(picture));
    m_view.SetVisible(chtAnswers, picture.chartShown);
    m_view.SetVisible(lblHidden, !picture.chartShown);
}

bool ProjectorBehaviour::KeyPressed(const KeyPress& key)
{
    if (key.key == KeyPress::Named::Escape || key.key == KeyPress::Named::F11) {
        // A held key's repeats are swallowed, so that they neither leave the view nor reach the
        // other window.
        if (!key.repeat)
            Leave();
        return true;
    }
    // An empty callback leaves the key unhandled.
    return m_otherKeys && m_otherKeys(key);
}

bool ProjectorBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    // Without this the next Toggle would try to leave a closed view instead of showing it.
    m_shown = false;
    return true;
}

}  // namespace ombrivote
