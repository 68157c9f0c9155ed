// The lesson strip as behaviour: a low window over the slides that shows
// what the teacher's window shows of its question (the number, "18 of 30
// answered", the time left when the question has one) and runs the lesson
// from its buttons and from the desktop's keys (ui/lesson_strip_keys.h)
// while a slideshow has the keyboard. Every action is the teacher's
// window's own, clicked there (its Click), so that the lesson runs one way
// only. "Chart over the slides" shows the projector view with the results
// until the next key or button of the strip. The strip never takes the
// keyboard: its toolkit shows it without activating it. Toolkit-free: it
// sees its window through a WindowView built from LessonStripLayout().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/framework/window_events.h"
#include "ui/lesson/lesson_strip_keys.h"

namespace ombrivote {

class WindowView;

// What the teacher's window shows of its question, as the strip shows it.
struct StripPicture {
    int question = 1;
    std::string count;      // "18 of 30 answered", as the teacher's window says it
    std::string countdown;  // the time left ("0:42"), empty when the question has none
    bool open = false;      // the question is open
    bool opened = false;    // it has been opened (it may be closed again)
    bool chartShown = false;

    bool operator==(const StripPicture&) const = default;
};

// The strip's button that does what `action`'s key does, whose tooltip
// names the key.
std::string_view StripButtonOf(StripAction action);

// The note for the keys of `names` ("Ctrl+Alt+N, Ctrl+Alt+S") that another
// program holds already, as the strip says it.
std::string StripKeysHeldElsewhere(std::string_view names);

class LessonStripBehaviour final : public WindowEvents {
public:
    // `teacherClick` clicks a button of the teacher's window
    // (LessonWindowBehaviour::Click) by its name; `projectorShown` says
    // whether the projector view is shown now.
    LessonStripBehaviour(WindowView& view, std::function<void(std::string_view)> teacherClick,
                         std::function<bool()> projectorShown);

    // Shows the strip, or hides it when it is shown.
    void Toggle();
    void Show();
    void Hide();
    bool Shown() const { return m_shown; }

    // What the teacher's window shows now; drawn at once, also while the
    // strip is hidden.
    void Follow(const StripPicture& picture);

    // A key of the desktop's that the toolkit's grab caught.
    void DesktopKey(StripAction action);
    // Why the desktop's keys cannot be had ("Under Wayland …"), said once
    // in the strip the next time it is shown, until its first button.
    void SayKeysUnavailable(std::string why);

    void Click(std::string_view control) override;
    void Timer(std::string_view timer) override { (void)timer; }
    // Closed by the window system: hidden; W or the teacher's button shows it again.
    bool CloseRequested(CloseOrigin origin) override;

private:
    void Act(StripAction action);
    void ShowNote(bool shown);

    WindowView& m_view;
    std::function<void(std::string_view)> m_teacherClick;
    std::function<bool()> m_projectorShown;
    bool m_shown = false;
    StripPicture m_picture;
    bool m_drawn = false;
    bool m_chartOver = false;  // the projector view shows the chart over the slides
    std::string m_note;        // said once, then empty
    bool m_noteShown = false;
};

}  // namespace ombrivote
