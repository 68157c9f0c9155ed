// The lesson strip, laid out in twips at 15 per pixel: one row 60 pixels
// high, the question and its count on the left, the buttons on the right.
// A fixed frame with a close button only, so that the window system lets
// it be dragged anywhere.
#include "ui/lesson/lesson_strip_layout.h"

namespace ombrivote {

namespace {

using namespace lesson_strip;

constexpr auto Px = PixelPlace;

constexpr LayoutFont Sans(double points, bool bold = false)
{
    return {"MS Sans Serif", points, bold};
}

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = lblQuestion, .kind = ControlKind::Label, .text = "Question 1", .place = Px(8, 4, 104, 52),
     .font = Sans(12, true), .verticalAlign = VerticalAlign::Centre},
    {.name = lblCount, .kind = ControlKind::Label, .place = Px(116, 4, 200, 52), .font = Sans(11),
     .verticalAlign = VerticalAlign::Centre, .elides = true},
    {.name = lblCountdown, .kind = ControlKind::Label, .place = Px(320, 4, 60, 52), .font = Sans(14, true),
     .align = HorizontalAlign::Centre, .verticalAlign = VerticalAlign::Centre, .visible = false},
    {.name = lblNote, .kind = ControlKind::Label, .place = Px(116, 4, 264, 52), .font = Sans(8), .wraps = true,
     .visible = false},
    {.name = btnOpen, .kind = ControlKind::Button, .text = "Open", .place = Px(384, 12, 140, 36), .tabIndex = 0},
    {.name = btnResults, .kind = ControlKind::Button, .text = "Show results", .place = Px(528, 12, 120, 36),
     .tabIndex = 1},
    {.name = btnNext, .kind = ControlKind::Button, .text = "Next", .place = Px(652, 12, 76, 36), .enabled = false,
     .tabIndex = 2},
    {.name = btnChart, .kind = ControlKind::Button, .text = "Chart over the slides", .place = Px(732, 12, 160, 36),
     .tabIndex = 3},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "LessonStrip",
    .caption = "Ombrivote lesson strip",
    .clientWidth = 900 * TwipsPerPixel,
    .clientHeight = 60 * TwipsPerPixel,
    .fixedBorder = true,
    .minMaxButtons = false,
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

const WindowLayout& LessonStripLayout()
{
    return Layout;
}

}  // namespace ombrivote
