// A window whose own order is not its tab order, for the tests of the tab
// chain and of the toolkits that follow it: controls that take no focus
// among those that do, one without a tab index before the others, and a
// timer.
#pragma once

#include "ui/framework/window_layout.h"

namespace ombrivote::testing {

inline constexpr ControlLayout TabOrderControls[] = {
    {.name = "free", .kind = ControlKind::Button, .text = "Free", .place = {0, 0, 900, 300}},
    {.name = "third", .kind = ControlKind::TextBox, .place = {0, 300, 900, 300}, .tabIndex = 7},
    {.name = "label", .kind = ControlKind::Label, .text = "Label", .place = {0, 600, 900, 300}, .tabIndex = 0},
    {.name = "tick", .kind = ControlKind::Timer, .intervalMs = 1000},
    {.name = "first", .kind = ControlKind::CheckBox, .text = "First", .place = {0, 900, 900, 300}, .tabIndex = 1},
    {.name = "frame", .kind = ControlKind::Frame, .text = "Frame", .place = {1000, 0, 900, 900}, .tabIndex = 2},
    {.name = "second", .kind = ControlKind::Button, .text = "Second", .place = {0, 1200, 900, 300}, .tabIndex = 3},
    {.name = "alsoFree", .kind = ControlKind::TextBox, .place = {0, 1500, 900, 300}},
};

inline constexpr WindowLayout TabOrderLayout{
    .name = "TabOrder",
    .caption = "Tab order",
    .clientWidth = 2000,
    .clientHeight = 1900,
    .controls = TabOrderControls,
};

}  // namespace ombrivote::testing
