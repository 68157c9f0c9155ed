// The virtual base, laid out in twips at 15 per pixel.
#include "ui/virtual_base/virtual_base_layout.h"

namespace ombrivote {

namespace virtual_base {

// Counts from 1 in the name though `remote` counts from 0: remote 0 has "remoteID1", remote 3
// "remoteID4". The Controls table below spells the same names out as literals, so a change of the
// pattern must be made in both places, or the behaviour asks the view for boxes that do not exist.
// The range is not checked: remote 4 would give "remoteID5", which no control has.
std::string RemoteIDBox(int remote)
{
    return "remoteID" + std::to_string(remote + 1);
}

// Numbers the remote from 1 and letters the answer from A: remote 1 with answer 2 is
// "remote2AnswerC". The behaviour finds out which button was clicked by building these names again
// and comparing, so they must stay distinct and equal to the literals in the table.
std::string AnswerButton(int remote, int answer)
{
    // Without the cast, 'A' + answer is an int, which cannot be appended to a std::string.
    return "remote" + std::to_string(remote + 1) + "Answer" + static_cast<char>('A' + answer);
}

// Names the label at the end of a remote's row, "remote4LastPress" for remote 3. The layout gives
// it no text, so it has nothing to show until PressAnswer writes the outcome of a press there.
std::string LastPressLabel(int remote)
{
    return "remote" + std::to_string(remote + 1) + "LastPress";
}

}  // namespace virtual_base

namespace {

// Places given in pixels at 96 dpi, kept in twips.
constexpr TwipsRect Px(int left, int top, int width, int height)
{
    // At 15 twips per pixel, Px(8, 38, 70, 24) becomes {120, 570, 1050, 360}. For a control with a
    // parent, left and top count from that frame and not from the window: the remotes' rows start
    // at 38, 68, 98 and 128 inside fraRemotes, which itself starts at 122.
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel, height * TwipsPerPixel};
}

// Dark on green, as the base's LCD, in a dark frame.
constexpr Rgb LcdGreen{0x9d, 0xb8, 0x3a};
// The two LCD lines set this together with LcdGreen themselves, so they do not depend on the white
// foreground of the frame they lie in.
constexpr Rgb LcdInk{0x14, 0x24, 0x08};
// Shows around the two lines, which span 76 to 336 of the frame's 412 px and so leave 76 px on
// either side. They touch each other, the first ending at 48 where the second begins, so no stripe
// of this colour parts them.
constexpr Rgb LcdFrame{0x1c, 0x2a, 0x12};
// Foreground of the LCD frame, for its title, which the dark ink would leave hardly readable on
// LcdFrame.
constexpr Rgb White{255, 255, 255};
// Fixed pitch keeps the characters of the two lines in columns below one another. 18 pt is 24 px
// at 96 dpi, which leaves 4 px in the 28 px height of a line; a larger size needs taller labels
// and a taller frame.
constexpr LayoutFont LcdFont{FixedPitchFace, 18, true};

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = "fraLcd", .kind = ControlKind::Frame, .text = "LCD", .place = Px(4, 4, 412, 84),
     .background = LcdFrame, .foreground = White},
    {.name = virtual_base::lcdLine1, .kind = ControlKind::Label, .place = Px(76, 20, 260, 28), .parent = "fraLcd",
     .font = LcdFont, .background = LcdGreen, .foreground = LcdInk},
    {.name = virtual_base::lcdLine2, .kind = ControlKind::Label, .place = Px(76, 48, 260, 28), .parent = "fraLcd",
     .font = LcdFont, .background = LcdGreen, .foreground = LcdInk},
    {.name = "lblFrequency", .kind = ControlKind::Label, .text = "Frequency pair:", .place = Px(8, 98, 100, 18)},
    {.name = virtual_base::frequencyPair, .kind = ControlKind::Label, .place = Px(110, 98, 90, 18)},
    {.name = "lblPolling", .kind = ControlKind::Label, .text = "Polling:", .place = Px(260, 98, 60, 18)},
    {.name = virtual_base::polling, .kind = ControlKind::Label, .place = Px(322, 98, 60, 18)},
    {.name = "fraRemotes", .kind = ControlKind::Frame, .text = "Remotes", .place = Px(4, 122, 412, 162)},
    {.name = "lblRemoteID", .kind = ControlKind::Label, .text = "Remote ID", .place = Px(8, 18, 70, 16),
     .parent = "fraRemotes"},
    {.name = "lblAnswer", .kind = ControlKind::Label, .text = "Answer", .place = Px(86, 18, 100, 16),
     .parent = "fraRemotes"},
    {.name = "lblLastPress", .kind = ControlKind::Label, .text = "Last press", .place = Px(306, 18, 100, 16),
     .parent = "fraRemotes"},
    {.name = "remoteID1", .kind = ControlKind::TextBox, .place = Px(8, 38, 70, 24), .parent = "fraRemotes",
     .font = LayoutFont{FixedPitchFace, 10}, .maxLength = 6, .tabIndex = 0},
    {.name = "remote1AnswerA", .kind = ControlKind::Button, .text = "A", .place = Px(86, 38, 32, 24),
     .parent = "fraRemotes", .tabIndex = 1},
    {.name = "remote1AnswerB", .kind = ControlKind::Button, .text = "B", .place = Px(122, 38, 32, 24),
     .parent = "fraRemotes", .tabIndex = 2},
    {.name = "remote1AnswerC", .kind = ControlKind::Button, .text = "C", .place = Px(158, 38, 32, 24),
     .parent = "fraRemotes", .tabIndex = 3},
    {.name = "remote1AnswerD", .kind = ControlKind::Button, .text = "D", .place = Px(194, 38, 32, 24),
     .parent = "fraRemotes", .tabIndex = 4},
    {.name = "remote1AnswerE", .kind = ControlKind::Button, .text = "E", .place = Px(230, 38, 32, 24),
     .parent = "fraRemotes", .tabIndex = 5},
    {.name = "remote1AnswerF", .kind = ControlKind::Button, .text = "F", .place = Px(266, 38, 32, 24),
     .parent = "fraRemotes", .tabIndex = 6},
    {.name = "remote1LastPress", .kind = ControlKind::Label, .place = Px(306, 42, 100, 20),
     .parent = "fraRemotes"},
    {.name = "remoteID2", .kind = ControlKind::TextBox, .place = Px(8, 68, 70, 24), .parent = "fraRemotes",
     .font = LayoutFont{FixedPitchFace, 10}, .maxLength = 6, .tabIndex = 7},
    {.name = "remote2AnswerA", .kind = ControlKind::Button, .text = "A", .place = Px(86, 68, 32, 24),
     .parent = "fraRemotes", .tabIndex = 8},
    {.name = "remote2AnswerB", .kind = ControlKind::Button, .text = "B", .place = Px(122, 68, 32, 24),
     .parent = "fraRemotes", .tabIndex = 9},
    {.name = "remote2AnswerC", .kind = ControlKind::Button, .text = "C", .place = Px(158, 68, 32, 24),
     .parent = "fraRemotes", .tabIndex = 10},
    {.name = "remote2AnswerD", .kind = ControlKind::Button, .text = "D", .place = Px(194, 68, 32, 24),
     .parent = "fraRemotes", .tabIndex = 11},
    {.name = "remote2AnswerE", .kind = ControlKind::Button, .text = "E", .place = Px(230, 68, 32, 24),
     .parent = "fraRemotes", .tabIndex = 12},
    {.name = "remote2AnswerF", .kind = ControlKind::Button, .text = "F", .place = Px(266, 68, 32, 24),
     .parent = "fraRemotes", .tabIndex = 13},
    {.name = "remote2LastPress", .kind = ControlKind::Label, .place = Px(306, 72, 100, 20),
     .parent = "fraRemotes"},
    {.name = "remoteID3", .kind = ControlKind::TextBox, .place = Px(8, 98, 70, 24), .parent = "fraRemotes",
     .font = LayoutFont{FixedPitchFace, 10}, .maxLength = 6, .tabIndex = 14},
    {.name = "remote3AnswerA", .kind = ControlKind::Button, .text = "A", .place = Px(86, 98, 32, 24),
     .parent = "fraRemotes", .tabIndex = 15},
    {.name = "remote3AnswerB", .kind = ControlKind::Button, .text = "B", .place = Px(122, 98, 32, 24),
     .parent = "fraRemotes", .tabIndex = 16},
    {.name = "remote3AnswerC", .kind = ControlKind::Button, .text = "C", .place = Px(158, 98, 32, 24),
     .parent = "fraRemotes", .tabIndex = 17},
    {.name = "remote3AnswerD", .kind = ControlKind::Button, .text = "D", .place = Px(194, 98, 32, 24),
     .parent = "fraRemotes", .tabIndex = 18},
    {.name = "remote3AnswerE", .kind = ControlKind::Button, .text = "E", .place = Px(230, 98, 32, 24),
     .parent = "fraRemotes", .tabIndex = 19},
    {.name = "remote3AnswerF", .kind = ControlKind::Button, .text = "F", .place = Px(266, 98, 32, 24),
     .parent = "fraRemotes", .tabIndex = 20},
    {.name = "remote3LastPress", .kind = ControlKind::Label, .place = Px(306, 102, 100, 20),
     .parent = "fraRemotes"},
    {.name = "remoteID4", .kind = ControlKind::TextBox, .place = Px(8, 128, 70, 24), .parent = "fraRemotes",
     .font = LayoutFont{FixedPitchFace, 10}, .maxLength = 6, .tabIndex = 21},
    {.name = "remote4AnswerA", .kind = ControlKind::Button, .text = "A", .place = Px(86, 128, 32, 24),
     .parent = "fraRemotes", .tabIndex = 22},
    {.name = "remote4AnswerB", .kind = ControlKind::Button, .text = "B", .place = Px(122, 128, 32, 24),
     .parent = "fraRemotes", .tabIndex = 23},
    {.name = "remote4AnswerC", .kind = ControlKind::Button, .text = "C", .place = Px(158, 128, 32, 24),
     .parent = "fraRemotes", .tabIndex = 24},
    {.name = "remote4AnswerD", .kind = ControlKind::Button, .text = "D", .place = Px(194, 128, 32, 24),
     .parent = "fraRemotes", .tabIndex = 25},
    {.name = "remote4AnswerE", .kind = ControlKind::Button, .text = "E", .place = Px(230, 128, 32, 24),
     .parent = "fraRemotes", .tabIndex = 26},
    {.name = "remote4AnswerF", .kind = ControlKind::Button, .text = "F", .place = Px(266, 128, 32, 24),
     .parent = "fraRemotes", .tabIndex = 27},
    {.name = "remote4LastPress", .kind = ControlKind::Label, .place = Px(306, 132, 100, 20),
     .parent = "fraRemotes"},
    {.name = "lblHint", .kind = ControlKind::Label,
     .text = "A remote ID is six hex digits (0-9, A-F), 000001 to FFFFFF; its answer buttons work once it is "
             "complete. A press is taken only while the base polls.",
     .place = Px(8, 290, 404, 48), .wraps = true},
    {.name = virtual_base::tmrRefresh, .kind = ControlKind::Timer, .intervalMs = 50},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "VirtualBaseWindow",
    .caption = "Virtual base",
    .clientWidth = 420 * TwipsPerPixel,
    .clientHeight = 344 * TwipsPerPixel,
    .font = LayoutFont{"MS Sans Serif", 10},
    .fixedBorder = true,
    .minMaxButtons = true,
    .start = StartPosition::SystemDefault,
    .controls = Controls,
};

}  // namespace

// The table behind this layout is written out by hand and must agree with RemoteCount and
// AnswerCount, over which the behaviour loops. Another remote needs its box, six buttons and
// label, a start ID, and 30 px more height for its row, the frame, the hint and the window. Tab
// indexes run on through the rows, seven to a remote: the box has remote * 7 and a button remote *
// 7 + 1 + answer, so remote 2 with answer 4 has 19.
const WindowLayout& VirtualBaseLayout()
{
    // A constant with static storage, so the reference stays valid for the whole run; QtWindow
    // relies on this, as it keeps a reference to the layout and no copy.
    return Layout;
}

}  // namespace ombrivote
