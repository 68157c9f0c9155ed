// The window of the lesson so far, laid out in twips at 15 per pixel: a
// heading, the list of questions or, in its place, the pupils' table in a
// fixed-pitch font (its columns line up in both toolkits, it scrolls both
// ways and its text can be copied), growing with the window; along the
// bottom Export…, the switch between the two, the table's orders and Close.
#include "ui/lesson/lesson_so_far_layout.h"

namespace ombrivote {

namespace {

using namespace lesson_so_far;

constexpr TwipsRect Px(int left, int top, int width, int height)
{
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel, height * TwipsPerPixel};
}

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = tmrRefresh, .kind = ControlKind::Timer, .intervalMs = 200},
    {.name = lblHeading, .kind = ControlKind::Label, .place = Px(12, 10, 616, 28),
     .font = LayoutFont{"MS Sans Serif", 12, true}, .verticalAlign = VerticalAlign::Centre, .growsWide = true},
    {.name = lblQuestions, .kind = ControlKind::Label, .place = Px(12, 44, 616, 340), .font = LayoutFont{"MS Sans Serif", 11},
     .wraps = true, .lineSpacing = 1.25, .accessibleName = "Questions so far", .growsWide = true, .growsTall = true},
    {.name = txtPupils, .kind = ControlKind::TextBox, .place = Px(12, 44, 616, 340),
     .font = LayoutFont{FixedPitchFace, 10}, .visible = false, .multiLine = true, .readOnly = true, .tabIndex = 0,
     .accessibleName = "Pupils so far", .growsWide = true, .growsTall = true},
    {.name = btnExport, .kind = ControlKind::Button, .text = "Export\u2026 (X)", .place = Px(12, 394, 110, 32),
     .tabIndex = 1, .followsBottom = true},
    {.name = btnShowPupils, .kind = ControlKind::Button, .text = "Pupils (P)", .place = Px(130, 394, 110, 32),
     .tabIndex = 2, .followsBottom = true},
    {.name = btnShowQuestions, .kind = ControlKind::Button, .text = "Questions (Q)", .place = Px(130, 394, 110, 32),
     .visible = false, .tabIndex = 3, .followsBottom = true},
    {.name = btnByName, .kind = ControlKind::Button, .text = "By name (N)", .place = Px(248, 394, 110, 32),
     .visible = false, .tabIndex = 4, .followsBottom = true},
    {.name = btnByTotal, .kind = ControlKind::Button, .text = "By total (T)", .place = Px(366, 394, 110, 32),
     .visible = false, .tabIndex = 5, .followsBottom = true},
    {.name = btnClose, .kind = ControlKind::Button, .text = "Close (Esc)", .place = Px(508, 394, 120, 32),
     .tabIndex = 6, .followsRight = true, .followsBottom = true},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "LessonSoFarWindow",
    .caption = "The lesson so far",
    .clientWidth = 640 * TwipsPerPixel,
    .clientHeight = 438 * TwipsPerPixel,
    .font = LayoutFont{"MS Sans Serif", 10},
    .start = StartPosition::CentreScreen,
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

const WindowLayout& LessonSoFarLayout()
{
    return Layout;
}

}  // namespace ombrivote
