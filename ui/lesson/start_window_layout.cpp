// The start window, laid out in twips at 15 per pixel: the new lesson (class
// name, roster, question file, anonymous) at the top, today's lessons below
// it, the no-base message with its two ways on at the bottom. Buttons carry their Alt key as "&" in their text.
#include "ui/lesson/start_window_layout.h"

namespace ombrivote {

namespace {

using namespace start_window;

// Places given in pixels at 96 dpi, kept in twips.
constexpr TwipsRect Px(int left, int top, int width, int height)
{
    // All four numbers are scaled alike, and the last two are sizes, not far edges: at 15 twips
    // per pixel Px(12, 14, 110, 26) becomes {180, 210, 1650, 390}. The roster box at 126 with
    // width 276 thus ends at 402, six pixels before its browse button at 408.
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel, height * TwipsPerPixel};
}

// Ground of lblNoBase alone. That label has no text here and starts hidden together with btnRetry
// and btnDemo, so the behaviour must fill it and show all three when no base is found.
constexpr Rgb BannerYellow{0xff, 0xe5, 0x8f};
// Set along with the yellow, so that the message's text colour is fixed with its ground and not
// left to the label's default.
constexpr Rgb Black{0, 0, 0};

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = lblClass, .kind = ControlKind::Label, .text = "Class name:", .place = Px(12, 14, 110, 26),
     .verticalAlign = VerticalAlign::Centre},
    {.name = txtClass, .kind = ControlKind::TextBox, .place = Px(126, 14, 380, 26), .maxLength = 100, .tabIndex = 0,
     .accessibleName = "Class name"},
    {.name = lblRoster, .kind = ControlKind::Label, .text = "Roster file:", .place = Px(12, 48, 110, 26),
     .verticalAlign = VerticalAlign::Centre},
    {.name = txtRoster, .kind = ControlKind::TextBox, .place = Px(126, 48, 276, 26), .tabIndex = 1,
     .accessibleName = "Roster file"},
    {.name = btnBrowse, .kind = ControlKind::Button, .text = "&Browse\u2026", .place = Px(408, 46, 98, 30),
     .tabIndex = 2},
    {.name = lblQuestions, .kind = ControlKind::Label, .text = "Question file:", .place = Px(12, 82, 110, 26),
     .verticalAlign = VerticalAlign::Centre},
    {.name = txtQuestions, .kind = ControlKind::TextBox, .place = Px(126, 82, 276, 26), .tabIndex = 3,
     .accessibleName = "Question file"},
    {.name = btnQuestions, .kind = ControlKind::Button, .text = "&Questions\u2026", .place = Px(408, 80, 98, 30),
     .tabIndex = 4},
    {.name = chkAnonymous, .kind = ControlKind::CheckBox, .text = "&Anonymous: nobody can be identified",
     .place = Px(126, 116, 380, 26), .tabIndex = 5},
    {.name = btnStart, .kind = ControlKind::Button, .text = "&Start the lesson", .place = Px(126, 150, 200, 32),
     .tabIndex = 6},
    {.name = lblToday, .kind = ControlKind::Label, .text = "Or go on with a lesson of today:", .place = Px(12, 200, 494, 24),
     .verticalAlign = VerticalAlign::Centre},
    {.name = lstToday, .kind = ControlKind::List, .place = Px(12, 226, 494, 104), .tabIndex = 7,
     .accessibleName = "Lessons of today"},
    {.name = btnReopen, .kind = ControlKind::Button, .text = "&Go on with this lesson", .place = Px(12, 336, 220, 32),
     .enabled = false, .tabIndex = 8},
    {.name = lblNoBase, .kind = ControlKind::Label, .place = Px(12, 380, 494, 76), .wraps = true,
     .background = BannerYellow, .foreground = Black, .visible = false},
    {.name = btnRetry, .kind = ControlKind::Button, .text = "&Retry", .place = Px(12, 464, 110, 32), .visible = false,
     .tabIndex = 9},
    {.name = btnDemo, .kind = ControlKind::Button, .text = "Use the &demo base", .place = Px(130, 464, 200, 32),
     .visible = false, .tabIndex = 10},
    {.name = btnCancel, .kind = ControlKind::Button, .text = "Cancel", .place = Px(406, 464, 100, 32), .tabIndex = 11},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "StartWindow",
    .caption = "Ombrivote lesson",
    .clientWidth = 518 * TwipsPerPixel,
    .clientHeight = 508 * TwipsPerPixel,
    .font = {"MS Sans Serif", 10},
    .fixedBorder = true,
    .minMaxButtons = false,
    .start = StartPosition::CentreScreen,
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

// Gives the same constant object at every call. It and its table of controls live at namespace
// scope, so the reference stays valid for the whole run.
const WindowLayout& StartWindowLayout()
{
    // The hidden controls keep their room: the bottom row ends at 464 + 32 = 496, twelve pixels
    // above the client height of 508, so nothing moves when the message appears. Tab indexes run
    // from 0 to 11 down the window, and a control put in between needs the later ones renumbered.
    return Layout;
}

}  // namespace ombrivote
