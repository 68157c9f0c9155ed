// The start-up window and test panel as designed: disabled, at the
// system's default place, its frame holding the frequency controls.
#include "ui/id_window/form1_layout.h"

namespace ombrivote {

namespace {

using namespace form1;

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = Command1, .kind = ControlKind::Button, .text = "Find Base", .place = {390, 390, 1335, 510},
     .tabIndex = 0},
    {.name = Label1, .kind = ControlKind::Label, .text = "Label1", .place = {1860, 525, 1485, 345},
     .tabIndex = 1},
    {.name = cmdStart, .kind = ControlKind::Button, .text = "Start Polling", .place = {435, 1380, 1275, 480},
     .tabIndex = 2},
    {.name = cmdStop, .kind = ControlKind::Button, .text = "Stop Polling", .place = {405, 2355, 1260, 450},
     .tabIndex = 3},
    {.name = cmdLCD1, .kind = ControlKind::Button, .text = "Write LCD 1", .place = {4515, 660, 1635, 435},
     .tabIndex = 4},
    {.name = txtLCD1, .kind = ControlKind::TextBox, .text = "Text1", .place = {6360, 660, 1950, 390},
     .maxLength = 16, .tabIndex = 5},
    {.name = cmdGetVotes, .kind = ControlKind::Button, .text = "GetVotes", .place = {420, 3285, 1260, 435},
     .tabIndex = 6},
    {.name = lblID, .kind = ControlKind::Label, .text = "ID", .place = {1935, 3345, 1050, 345},
     .tabIndex = 7},
    {.name = lblVote, .kind = ControlKind::Label, .text = "?", .place = {3015, 3330, 480, 375},
     .font = LayoutFont{"MS Sans Serif", 18}, .align = HorizontalAlign::Centre,
     .verticalAlign = VerticalAlign::Centre, .tabIndex = 8},
    {.name = Frame1, .kind = ControlKind::Frame, .text = "Frame1", .place = {450, 4215, 3975, 1110},
     .tabIndex = 9},
    // Placed within the frame.
    {.name = cmdSetFreq, .kind = ControlKind::Button, .text = "Set Freq", .place = {210, 360, 975, 480},
     .parent = Frame1, .tabIndex = 10},
    {.name = txtfreq1, .kind = ControlKind::TextBox, .text = "0", .place = {1545, 450, 555, 375},
     .parent = Frame1, .tabIndex = 11},
    {.name = txtfreq2, .kind = ControlKind::TextBox, .text = "0", .place = {2460, 450, 705, 360},
     .parent = Frame1, .tabIndex = 12},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "Form1",
    .caption = "Form1",
    .clientWidth = 8970,
    .clientHeight = 6195,
    .start = StartPosition::SystemDefault,
    .enabled = false,
    .controls = Controls,
};

}  // namespace

// The reference stays valid for the whole run, since Layout is a constant with static storage. The
// table takes its names from the same constants that Form1Behaviour compares in Click and passes
// to its WindowView. A new button therefore needs both an entry in Controls and a branch in Click,
// which ignores a name it does not know.
const WindowLayout& Form1Layout()
{
    // Controls with a parent are placed from the frame's corner: cmdSetFreq at 210, 360 in Frame1
    // at 450, 4215 lies at 660, 4575 in the window, so moving the frame takes its three controls
    // along. Both frequency boxes start at 0, a code that cmdSetFreq_Click accepts without a
    // message.
    return Layout;
}

}  // namespace ombrivote
