// The ID window as designed.
#include "ui/id_window/form2_layout.h"

namespace ombrivote {

namespace {

// lblVote and lblFobcode set both colours themselves, so their text is black on white whatever
// colours the window has.
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr LayoutFont MsSansSerif(double points)
{
    return {"MS Sans Serif", points};
}

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = form2::tmrShowID, .kind = ControlKind::Timer, .intervalMs = 9000},
    {.name = form2::ckLCD, .kind = ControlKind::CheckBox, .text = "Display on Base",
     .place = {3465, 1980, 1500, 285}, .checked = true, .tabIndex = 0},
    {.name = form2::Timer1, .kind = ControlKind::Timer, .intervalMs = 200},
    {.name = form2::Label3, .kind = ControlKind::Label,
     .text = "Vote with your Ombrivote. Your Ombrivote ID and vote will display below.",
     .place = {285, 45, 4845, 735}, .font = MsSansSerif(13.5), .wraps = true},
    // Its design caption happens to be the name of another label.
    {.name = form2::lblnvotes, .kind = ControlKind::Label, .text = "Label3", .place = {1125, 2655, 705, 465},
     .visible = false},
    {.name = form2::lblVote, .kind = ControlKind::Label, .place = {2370, 1935, 540, 660},
     .font = MsSansSerif(24), .align = HorizontalAlign::Centre, .background = White, .foreground = Black},
    {.name = form2::Label2, .kind = ControlKind::Label, .text = "Vote", .place = {330, 1965, 735, 435},
     .font = MsSansSerif(18), .sizesToText = true},
    {.name = form2::lblFobcode, .kind = ControlKind::Label, .place = {2385, 960, 2865, 660},
     .font = MsSansSerif(24), .align = HorizontalAlign::Centre, .background = White, .foreground = Black},
    {.name = form2::Label1, .kind = ControlKind::Label, .text = "Ombrivote ID:", .place = {315, 990, 1875, 435},
     .font = MsSansSerif(18), .sizesToText = true},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "Form2",
    .caption = "Fobcode",
    .clientWidth = 5805,
    .clientHeight = 3225,
    .fixedBorder = true,
    .minMaxButtons = false,
    .start = StartPosition::CentreScreen,
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

// The two timers take turns. Timer1 looks for a vote after 200 ms and turns itself off meanwhile;
// without a vote it is turned on again, with one tmrShowID runs instead, and after its 9000 ms
// clears the vote and turns Timer1 back on. Form2Behaviour::Form_Load sets both, so the table
// gives only their intervals.
const WindowLayout& Form2Layout()
{
    // ckLCD starts ticked, so votes are echoed on the base's LCD until the user unticks it.
    return Layout;
}

}  // namespace ombrivote
