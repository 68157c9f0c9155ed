// The projector view, laid out in twips at 15 per pixel for a screen of
// 960 x 540 and scaled to the screen it covers: the question's number and
// the count in large type across the top, the chart below them, and in the
// chart's place a line while the chart is hidden, or in registration mode
// the class's grid. The controls tile the
// whole view, so that it is white from edge to edge.
#include "ui/lesson/projector_layout.h"

#include <array>
#include <utility>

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

// The seats tile the chart's place; the last row takes what is left.
constexpr int SeatsTop = 136;
constexpr int SeatWidth = 960 / SeatColumns;
constexpr int SeatHeight = (540 - SeatsTop) / SeatRows;

constexpr ControlLayout SeatLayout(int index)
{
    const int row = index / SeatColumns;
    const int top = SeatsTop + row * SeatHeight;
    return {.name = Seats[index],
            .kind = ControlKind::Label,
            .place = Px(index % SeatColumns * SeatWidth, top, SeatWidth, row == SeatRows - 1 ? 540 - top : SeatHeight),
            .font = Sans(15, true),
            .align = HorizontalAlign::Centre,
            .verticalAlign = VerticalAlign::Centre,
            .elides = true,
            .background = White,
            .foreground = Black,
            .visible = false,
            .scalesWithWindow = true};
}

// Last, so that it lies over the question's line.
constexpr ControlLayout Countdown{.name = lblCountdown,
                                  .kind = ControlKind::Label,
                                  .place = Px(800, 0, 160, 80),
                                  .font = Sans(36, true),
                                  .align = HorizontalAlign::Centre,
                                  .verticalAlign = VerticalAlign::Centre,
                                  .background = White,
                                  .foreground = Black,
                                  .visible = false,
                                  .scalesWithWindow = true};

template <std::size_t... Index>
constexpr std::array<ControlLayout, 5 + sizeof...(Index)> WithSeats(const ControlLayout (&first)[4],
                                                                    std::index_sequence<Index...>)
{
    return {first[0], first[1], first[2], first[3], SeatLayout(static_cast<int>(Index))..., Countdown};
}

// clang-format off
constexpr ControlLayout Main[] = {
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

constexpr auto Controls = WithSeats(Main, std::make_index_sequence<std::size(Seats)>());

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
