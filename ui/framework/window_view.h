// What the windows' behaviour sees of one window: the captions and the
// visibility of its named controls, its check box, its timers, and the
// window itself. A toolkit implements it for each window that it builds from
// the window's layout (ui/framework/window_layout.h) and hands the window's events to
// the behaviour (ui/framework/window_events.h). Texts are UTF-8; controls and timers
// are named as in the layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/answer_chart.h"

namespace ombrivote {

class WindowView {
public:
    virtual ~WindowView() = default;

    // The caption of a label, button, check box or frame, or the text of a
    // text box. Setting a text box's text keeps its caret as far from the
    // end as it was (CaretAfterSetText), so that a text corrected while it
    // is typed goes on where the typing was.
    virtual std::string Text(std::string_view control) const = 0;
    virtual void SetText(std::string_view control, std::string_view text) = 0;

    // Shows or hides one control.
    virtual void SetVisible(std::string_view control, bool visible) = 0;

    // Lets one control take input, or not (drawn greyed, as the toolkit
    // draws a disabled control).
    virtual void SetEnabled(std::string_view control, bool enabled) = 0;

    // The counts an answer chart shows; it is drawn again with them.
    virtual void SetChart(std::string_view chart, const chart::ChartCounts& counts) = 0;

    // A list's rows (UTF-8), replacing those it had; the first is selected,
    // none when there are none.
    virtual void SetListRows(std::string_view list, const std::vector<std::string>& rows) = 0;
    // The selected row of a list, from 0; -1 for none.
    virtual int SelectedRow(std::string_view list) const = 0;

    // Whether the check box is ticked.
    virtual bool Checked(std::string_view checkBox) const = 0;

    // Turns a timer on or off. Turning it on restarts its interval, also when
    // it was on already; a timer that is on fires every interval (the layout
    // gives it) until it is turned off, and a timer that is off never fires.
    virtual void SetTimerOn(std::string_view timer, bool on) = 0;
    virtual bool TimerOn(std::string_view timer) const = 0;

    // The window's title, in place of its layout's caption.
    virtual void SetCaption(std::string_view caption) = 0;

    // Shows the window, at its start position the first time; hides it.
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;

    // Whether the window takes input (Form1 never does).
    virtual bool WindowEnabled() const = 0;
};

// Where a text box's caret goes when its text of `oldLength` characters,
// with the caret at `caret`, is replaced by one of `newLength`.
constexpr int CaretAfterSetText(int caret, int oldLength, int newLength)
{
    const int fromEnd = oldLength - caret;
    return fromEnd < 0 ? newLength : fromEnd > newLength ? 0 : newLength - fromEnd;
}

}  // namespace ombrivote
