/*
 * Turns the strip's button clicks and desktop keys into clicks on the teacher's window, and draws
 * the picture given to Follow. Click and DesktopKey both end in Act, which calls m_teacherClick;
 * Follow keeps the latest picture, and Act reads it to decide whether the results must be turned
 * on before the projector view. Whether that view is shown is asked afresh through
 * m_projectorShown, since it can go away without the strip.
 */
#include "ui/lesson/lesson_strip_behaviour.h"

#include <utility>

#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/lesson_strip_layout.h"
#include "ui/lesson/lesson_window_layout.h"

namespace ombrivote {

namespace {

using namespace lesson_strip;

std::string T(std::string_view text)
{
    return Translate(LessonStripLayout().name, text);
}

}  // namespace

std::string_view StripButtonOf(StripAction action)
{
    switch (action) {
    case StripAction::OpenOrClose:
        return btnOpen;
    case StripAction::Next:
        return btnNext;
    case StripAction::Results:
        return btnResults;
    case StripAction::ChartOver:
        return btnChart;
    }
    // Reached only by a value outside the enumerators; the empty name matches no button.
    return {};
}

std::string StripKeysHeldElsewhere(std::string_view names)
{
    return WithArguments(T("Another program has these keys, use the strip's buttons for them: %1"),
                         {std::string(names)});
}

LessonStripBehaviour::LessonStripBehaviour(WindowView& view, std::function<void(std::string_view)> teacherClick,
                                           std::function<bool()> projectorShown)
    : m_view(view), m_teacherClick(std::move(teacherClick)), m_projectorShown(std::move(projectorShown))
{
}

void LessonStripBehaviour::Toggle()
{
    if (m_shown)
        Hide();
    else
        Show();
}

void LessonStripBehaviour::Show()
{
    // A waiting note is put in place before the window appears, so that the count is not seen
    // first.
    if (!m_note.empty() && !m_noteShown)
        ShowNote(true);
    m_shown = true;
    m_view.ShowWindow();
}

void LessonStripBehaviour::Hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_view.HideWindow();
}

void LessonStripBehaviour::SayKeysUnavailable(std::string why)
{
    m_note = std::move(why);
    if (m_shown)
        ShowNote(true);
}

// The note covers the same pixels as the count and the countdown (116 to 380), so showing one side
// hides the other. The countdown comes back only if the last picture has one.
void LessonStripBehaviour::ShowNote(bool shown)
{
    if (shown) {
        m_view.SetText(lblNote, m_note);
        m_noteShown = true;
    } else {
        // Said once: gone for good.
        m_note.clear();
    }
    m_view.SetVisible(lblNote, shown);
    m_view.SetVisible(lblCount, !shown);
    m_view.SetVisible(lblCountdown, !shown && !m_picture.countdown.empty());
}

// An unchanged picture is still drawn again when the projector view went away while m_chartOver
// was set, because the chart button's caption is then out of date. The first call always draws,
// even a picture equal to the default one, since m_drawn is still false.
void LessonStripBehaviour::Follow(const StripPicture& picture)
{
    // Every poll brings the picture again; only a change is drawn.
    if (m_drawn && m_picture == picture && (m_projectorShown() || !m_chartOver))
        return;
    m_drawn = true;
    m_picture = picture;
    // The teacher left the projector view (Esc, F11): the chart is gone.
    if (!m_projectorShown())
        m_chartOver = false;
    m_view.SetText(lblQuestion, WithArguments(T("Question %1"), {std::to_string(picture.question)}));
    m_view.SetText(lblCount, picture.count);
    m_view.SetText(lblCountdown, picture.countdown);
    // While a note stands the countdown stays hidden, even if the picture has one.
    const bool noteShown = !m_note.empty() && m_noteShown;
    m_view.SetVisible(lblCountdown, !picture.countdown.empty() && !noteShown);
    // Once the question is closed, Open goes on to the next one, as Space does.
    m_view.SetText(btnOpen, picture.open ? T("Close")
                            : picture.opened
                                ? WithArguments(T("Open question %1"), {std::to_string(picture.question + 1)})
                                : T("Open"));
    m_view.SetText(btnResults, picture.chartShown ? T("Hide results") : T("Show results"));
    m_view.SetEnabled(btnNext, picture.opened);
    m_view.SetText(btnChart, m_chartOver ? T("Back to the slides") : T("Chart over the slides"));
}

void LessonStripBehaviour::Click(std::string_view control)
{
    if (control == btnOpen)
        Act(StripAction::OpenOrClose);
    else if (control == btnNext)
        Act(StripAction::Next);
    else if (control == btnResults)
        Act(StripAction::Results);
    else if (control == btnChart)
        Act(StripAction::ChartOver);
}

void LessonStripBehaviour::DesktopKey(StripAction action)
{
    Act(action);
}

// Puts away a standing note, then the chart over the slides, then does the action. With the chart
// over the slides, Next clicks btnProjector and then btnNext, while ChartOver clicks btnProjector
// alone.
void LessonStripBehaviour::Act(StripAction action)
{
    if (m_noteShown && !m_note.empty())
        ShowNote(false);
    // The chart over the slides lasts until the next key: that key takes
    // the projector view away first, and the chart's own key does no more.
    const bool hadChartOver = m_chartOver && m_projectorShown();
    if (hadChartOver) {
        m_chartOver = false;
        m_teacherClick(lesson_window::btnProjector);
    }
    switch (action) {
    case StripAction::OpenOrClose:
        m_teacherClick(lesson_window::btnOpen);
        break;
    case StripAction::Next:
        m_teacherClick(lesson_window::btnNext);
        break;
    case StripAction::Results:
        m_teacherClick(lesson_window::btnResults);
        break;
    case StripAction::ChartOver:
        // hadChartOver is tested because the click above has already taken the view away; without
        // it the same key would put it back. A projector view shown without the strip is left as
        // it is.
        if (hadChartOver || m_projectorShown())
            break;
        // Clicked only when the results are hidden, as the same button would hide them again.
        if (!m_picture.chartShown)
            m_teacherClick(lesson_window::btnResults);
        // Set between the two clicks: a Follow during the results click, with the projector still
        // hidden, would clear the flag, while one during the projector click needs it for the
        // caption.
        m_chartOver = true;
        m_teacherClick(lesson_window::btnProjector);
        break;
    }
    // The teacher's window has drawn its picture by now; the chart
    // button's caption follows the state it left.
    m_view.SetText(btnChart, m_chartOver ? T("Back to the slides") : T("Chart over the slides"));
}

bool LessonStripBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    // Only the flag is cleared, without HideWindow, so that the next Toggle shows the strip.
    m_shown = false;
    return true;
}

}  // namespace ombrivote
