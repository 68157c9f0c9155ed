// The ID window's and the test panel's scenarios, for the Qt and the Win32
// windows (tests/qt/form2_test.cpp, tests/win32/win32_windows_test.cpp),
// on the simulated base.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sim/simulated_base.h"
#include "tests/bindings/scenarios.h"
#include "ui/framework/window_layout.h"

namespace ombrivote::testing::bindings {

// What a toolkit's ID window gives the scenarios.
class IdWindowDriver {
public:
    using Base = IdWindowDriver;
    enum class Key { Return, KeypadEnter, Escape };

    virtual ~IdWindowDriver() = default;

    // The simulated base the window talks to, on the bus from the start.
    virtual sim::SimulatedBase& Receiver() = 0;
    // The ID window shown, loaded and polling (fatal failures inside).
    virtual void Start() = 0;
    // Delivers events until `done` holds (true) or `limitMs` have passed.
    virtual bool DeliverUntil(const std::function<bool()>& done, int limitMs = 5000) = 0;
    void DeliverFor(int ms)
    {
        DeliverUntil([] { return false; }, ms);
    }
    // The key pressed and released on the LCD check box, focused first, as
    // the keyboard brings it, with events delivered for 500 ms after (long
    // enough for a handler's three pauses of 100 ms).
    virtual void PressOnTheCheckBox(Key key) = 0;
    virtual bool Ticked() const = 0;
    // Clears the check box without its click handler, as a setting.
    virtual void ClearQuietly() = 0;
    virtual bool WindowShown() const = 0;
    virtual bool Ended() const = 0;
    // The hold of a shown vote running (tmrShowID).
    virtual bool Showing() const = 0;
    // A window of `layout` made in this toolkit: its controls that Tab
    // stops at, in the order Tab goes.
    virtual std::vector<std::string> TabStops(const WindowLayout& layout) = 0;
};

// The scenarios both toolkits run, and the tests that one has alone.
const std::vector<Scenario<IdWindowDriver>>& IdWindowScenarios();
const std::vector<ToolkitOnly>& IdWindowToolkitOnly();

}  // namespace ombrivote::testing::bindings
