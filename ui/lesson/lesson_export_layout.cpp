// The export window, laid out in twips at 15 per pixel: the four exports as
// buttons in two rows, a note on Canvas, the outcome of the last export and
// Close at the bottom.
#include "ui/lesson/lesson_export_layout.h"

namespace ombrivote {

namespace {

using namespace lesson_export;

// Turns pixels into twips when compiled, so the table below can be read in pixels: Px(12, 44, 232,
// 32) is 180, 660, 3480 and 480 twips. The places have to agree by hand. The left buttons end at
// 12 + 232 = 244, the right ones run from 256 to 488, and the client width of 500 leaves the same
// margin of 12. Downwards, the outcome ends at 170 + 84 = 254, and Close runs from 262 to 294 of
// 306.
constexpr TwipsRect Px(int left, int top, int width, int height)
{
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel, height * TwipsPerPixel};
}

// The window's font, for the controls that name none; the outcome label brings its own.
constexpr LayoutFont Body{"MS Sans Serif", 10};

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = lblWhat, .kind = ControlKind::Label, .text = "Export this lesson for a spreadsheet or a gradebook:",
     .place = Px(12, 12, 476, 24), .verticalAlign = VerticalAlign::Centre, .growsWide = true},
    {.name = btnResults, .kind = ControlKind::Button, .text = "Results per question\u2026 (R)",
     .place = Px(12, 44, 232, 32), .tabIndex = 0},
    {.name = btnScores, .kind = ControlKind::Button, .text = "Scores per pupil\u2026 (S)",
     .place = Px(256, 44, 232, 32), .tabIndex = 1},
    {.name = btnMoodle, .kind = ControlKind::Button, .text = "Grades for Moodle\u2026 (M)",
     .place = Px(12, 84, 232, 32), .tabIndex = 2},
    {.name = btnCanvas, .kind = ControlKind::Button, .text = "Canvas gradebook\u2026 (C)",
     .place = Px(256, 84, 232, 32), .tabIndex = 3},
    {.name = lblCanvasNote, .kind = ControlKind::Label,
     .text = "Canvas: first choose the gradebook you downloaded from Canvas (Grades, Export), then where to save "
             "it with this lesson's grades.",
     .place = Px(12, 124, 476, 40), .wraps = true, .growsWide = true},
    {.name = lblOutcome, .kind = ControlKind::Label, .place = Px(12, 170, 476, 84), .font = LayoutFont{"MS Sans Serif", 10, true},
     .wraps = true, .growsWide = true, .growsTall = true},
    {.name = btnClose, .kind = ControlKind::Button, .text = "Close (Esc)", .place = Px(368, 262, 120, 32),
     .tabIndex = 4, .followsRight = true, .followsBottom = true},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "LessonExportWindow",
    .caption = "Export the lesson",
    .clientWidth = 500 * TwipsPerPixel,
    .clientHeight = 306 * TwipsPerPixel,
    .font = Body,
    .start = StartPosition::CentreScreen,
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

// The layout is a compile-time constant, so the reference stays valid for the whole run and can be
// used at any time, even while other globals are being set up. The behaviour also takes the
// window's name from it to look up its translations.
const WindowLayout& LessonExportLayout()
{
    return Layout;
}

}  // namespace ombrivote
