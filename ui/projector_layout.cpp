// The projector view, laid out in twips at 15 per pixel for a screen of
// 960 x 540 and scaled to the screen it covers: the question's number and
// the count in large type across the top, the chart below them, and in the
// chart's place a line while the chart is hidden. The controls tile the
// whole view, so that it is white from edge to edge.
#include "ui/projector_layout.h"

namespace ombrivote {

namespace {

using namespace projector;

constexpr auto Px = PixelPlace;

constexpr LayoutFont Sans(double points, bool bold = false)
{
    return {"MS Sans Serif", points, bold};
}

constexpr Rgb White{0xff, 0xff, 0xff};
constexpr Rgb Black{0, 0, 0};

// clang-format off
constexpr ControlLayout Controls[] = {
    {.name = lblQuestion, .kind = ControlKind::Label, .text = "Question 1", .place = Px(0, 0, 960, 80),
     .font = Sans(36, true), .align = HorizontalAlign::Centre, .verticalAlign = VerticalAlign::Centre,
     .background = White, .foreground = Black, .scalesWithWindow = true},
    {.name = lblCount, .kind = ControlKind::Label, .place = Px(0, 80, 960, 56), .font = Sans(26),
     .align = HorizontalAlign::Centre, .verticalAlign = VerticalAlign::Centre, .background = White,
     .foreground = Black, .scalesWithWindow = true},
    {.name = chtAnswers, .kind = ControlKind::Chart, .place = Px(0, 136, 960, 404), .visible = false,
     .accessibleName = "Answers per letter", .scalesWithWindow = true},
    {.name = lblHidden, .kind = ControlKind::Label, .place = Px(0, 136, 960, 404), .font = Sans(26, true),
     .align = HorizontalAlign::Centre, .verticalAlign = VerticalAlign::Centre, .background = White,
     .foreground = Black, .scalesWithWindow = true},
};
// clang-format on

constexpr WindowLayout Layout{
    .name = "ProjectorView",
    .caption = "Ombrivote lesson: projector",
    .clientWidth = 960 * TwipsPerPixel,
    .clientHeight = 540 * TwipsPerPixel,
    .font = Sans(26),
    .cogwheelIcon = true,
    .controls = Controls,
};

}  // namespace

const WindowLayout& ProjectorLayout()
{
    return Layout;
}

}  // namespace ombrivote
