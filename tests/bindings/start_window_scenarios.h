// The start window's scenarios, from the keyboard alone, for the Qt and the
// Win32 window (tests/qt/start_window_test.cpp,
// tests/win32/start_window_test.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/bindings/scenarios.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/start_window_behaviour.h"

namespace ombrivote::testing::bindings {

// What a toolkit's start window gives the scenarios. The start it is made
// with records each choice tried and answers with `answers` in turn, then
// Started.
class StartWindowDriver {
public:
    using Base = StartWindowDriver;
    enum class Key { Tab, Space, Down, Escape };

    virtual ~StartWindowDriver() = default;

    std::vector<LessonChoice> tried;
    std::vector<StartAttempt::Outcome> answers;

    // A path as this system writes one: "/r/7b.csv" or "C:\r\7b.csv".
    virtual std::string Path(std::string_view folder, std::string_view file) const = 0;
    // Makes the window (again), hidden, offering the roster r/7b.csv.
    virtual void Make(std::vector<TodaysLesson> today) = 0;
    virtual StartWindowBehaviour& Behaviour() = 0;
    virtual WindowView& View() = 0;
    // Shown and active, with a control focused, as a user finds it (fatal
    // failures inside).
    virtual void Show() = 0;
    virtual bool HasFocus(std::string_view control) const = 0;
    virtual bool WindowShown() const = 0;
    // The control's own visibility, which hiding the window keeps.
    virtual bool ControlShown(std::string_view control) const = 0;
    virtual std::string AccessibleName(std::string_view control) const = 0;
    virtual int Rows(std::string_view list) const = 0;
    virtual std::string Row(std::string_view list, int row) const = 0;
    // Keys and typing as the keyboard brings them, to the focused control,
    // with their events delivered.
    virtual void Press(Key key) = 0;
    virtual void Type(std::string_view text) = 0;
    // Alt and a letter (a button's mnemonic); delivers events until `tries`
    // starts have been tried (fatal failure if not within 5 s).
    virtual void Alt(char letter, std::size_t tries) = 0;
    // Runs the window's own loop until it is done; `stop` as Run asks it.
    virtual std::optional<LessonChoice> Run(const std::function<bool()>& stop) = 0;
    // Runs the loop with the Alt keys `letters` pressed in it, one after
    // the other, each awaited as Alt does. A loop that goes on 10 s after
    // is closed, and `limitReached` is set.
    virtual std::optional<LessonChoice> RunPressing(std::string_view letters, bool& limitReached) = 0;

protected:
    StartWindowParts Parts(std::vector<TodaysLesson> today);
};

// The scenarios both toolkits run, and the tests that one has alone.
const std::vector<Scenario<StartWindowDriver>>& StartWindowScenarios();
const std::vector<ToolkitOnly>& StartWindowToolkitOnly();

}  // namespace ombrivote::testing::bindings
