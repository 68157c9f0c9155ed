// The places a toolkit gave a window's controls, checked as a user sees
// them: each control inside the client area, and none covering another,
// except the pairs that are never shown together. For the teacher's window,
// the client sizes it is checked at and the longest texts its controls show.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/framework/window_rules.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/registration_controls.h"

namespace ombrivote::testing {

struct ControlPlace {
    std::string name;
    ScreenRect place;
};

// "lblA covers btnB", "btnC leaves the window": what is wrong, one line each.
inline std::vector<std::string> PlacementFaults(const std::vector<ControlPlace>& places, ScreenSize client,
                                                const std::function<bool(std::string_view, std::string_view)>& together)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ScreenRect& a = places[i].place;
        if (a.left < 0 || a.top < 0 || a.left + a.width > client.width || a.top + a.height > client.height)
            faults.push_back(places[i].name + " leaves the window");
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const ScreenRect& b = places[j].place;
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top
                               || b.top + b.height <= a.top;
            if (!apart && together(places[i].name, places[j].name))
                faults.push_back(places[i].name + " covers " + places[j].name);
        }
    }
    return faults;
}

namespace lesson_window_places {

// Registration mode's controls stand over the chart, which it hides.
inline bool ShownTogether(std::string_view a, std::string_view b)
{
    using namespace registration;
    const auto registering = [](std::string_view name) {
        return name == lblRegPrompt || name == lblRegName || name == lblRegTyped || name == txtRegName
               || name == lblRegNote;
    };
    const auto chart = [](std::string_view name) { return name == lesson_window::chtAnswers; };
    return !((registering(a) && chart(b)) || (chart(a) && registering(b)));
}

// Half of a 1366 x 768 laptop's screen, less a 40 px taskbar: the window's
// outer size when the teacher puts it beside another.
inline constexpr ScreenSize HalfLaptopOuter{683, 728};

// The longest texts the behaviour gives the controls of one line, and the
// wrapped ones at their fullest, so that a test sees them whole.
inline std::vector<std::pair<std::string_view, std::string>> LongestTexts()
{
    using namespace lesson_window;
    return {
        {lblQuestion, "Question 99"},
        {lblState, "Re-vote 9: closed after 1:02:05"},
        {btnOpen, "Open question 99 (Space)"},
        {btnResults, "Hide results (S)"},
        {btnRule, "Counting: first vote (L)"},
        {btnMoreTime, "+15 s (P)"},
        {btnStopCountdown, "Stop countdown (H)"},
        {"btnKeyA", "A \u2713"},
        {"btnKeyF", "F \u2713"},
        {registration::btnRegister, "Back to the lesson (G)"},
        {lblCount, "300 of 300 answered"},
        {lblStatus,
         "The roster '7B.csv' could not be saved (the folder is read-only). The names are kept in "
         "this lesson; saving is tried again at the next registration."},
        {lblUnknown, "Not on the roster: 01020300, 01020401, 01020502, 01020603, 01020704 and 24 more"},
    };
}

}  // namespace lesson_window_places

}  // namespace ombrivote::testing
