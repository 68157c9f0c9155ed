// The teacher's window's layout as every toolkit places it (PlaceInClient):
// from its smallest size up to a whole laptop's screen, each control inside
// the window and none covering another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/window_places.h"
#include "ui/framework/window_rules.h"
#include "ui/lesson/lesson_window_layout.h"

namespace ombrivote {
namespace {

using testing::ControlPlace;
using testing::PlacementFaults;
namespace places = testing::lesson_window_places;

std::vector<ControlPlace> PlacesAt(const WindowLayout& layout, ScreenSize client)
{
    const ScreenSize design{TwipsToPixels(layout.clientWidth), TwipsToPixels(layout.clientHeight)};
    std::vector<ControlPlace> placed;
    for (const ControlLayout& control : layout.controls) {
        if (control.kind == ControlKind::Timer)
            continue;
        const ScreenRect at{TwipsToPixels(control.place.left), TwipsToPixels(control.place.top),
                            TwipsToPixels(control.place.width), TwipsToPixels(control.place.height)};
        placed.push_back({std::string(control.name), PlaceInClient(at, design, client, control)});
    }
    return placed;
}

TEST(LessonWindowLayout, FromItsSmallestSizeUpNoControlCoversAnotherOrLeavesTheWindow)
{
    const WindowLayout& layout = LessonWindowLayout();
    const std::optional<ScreenSize> smallest = MinimumClient(layout);
    ASSERT_TRUE(smallest);
    // It fits on half of a laptop's screen, frame and all.
    EXPECT_LE(smallest->width + 16, places::HalfLaptopOuter.width);
    EXPECT_LE(smallest->height + 39, places::HalfLaptopOuter.height);
    const ScreenSize clients[] = {
        *smallest,
        {smallest->width, TwipsToPixels(layout.clientHeight)},
        {TwipsToPixels(layout.clientWidth), smallest->height},
        {places::HalfLaptopOuter.width - 16, places::HalfLaptopOuter.height - 39},
        {TwipsToPixels(layout.clientWidth), TwipsToPixels(layout.clientHeight)},
        {1366, 728},
        {1920, 1050},
    };
    for (const ScreenSize client : clients) {
        SCOPED_TRACE(std::to_string(client.width) + " x " + std::to_string(client.height));
        for (const std::string& fault : PlacementFaults(PlacesAt(layout, client), client, places::ShownTogether))
            ADD_FAILURE() << fault;
    }
}

// The check itself: the design of before, where the projector's button
// followed the right edge onto registration's, fails it.
TEST(LessonWindowLayout, TheCheckFindsAControlMovedOntoAnother)
{
    const std::vector<ControlPlace> placed = {
        {"btnRegister", {480, 92, 192, 30}}, {"btnProjector", {521, 92, 150, 30}}, {"lblStatus", {12, 598, 700, 24}}};
    EXPECT_EQ(PlacementFaults(placed, {683, 630}, places::ShownTogether),
              (std::vector<std::string>{"btnRegister covers btnProjector", "lblStatus leaves the window"}));
    // Registration's controls over the hidden chart are no fault.
    EXPECT_TRUE(PlacementFaults({{"chtAnswers", {12, 200, 300, 300}}, {"lblRegPrompt", {12, 200, 300, 50}}}, {683, 630},
                                places::ShownTogether)
                    .empty());
}

}  // namespace
}  // namespace ombrivote
