// Which screen the projector view covers, given the screens' work areas
// (the primary one first) and where the teacher's window stands.
#include <gtest/gtest.h>

#include <vector>

#include "ui/lesson/projector_screen.h"

namespace ombrivote {
namespace {

// The view goes to the first screen in the list that is not the teacher's, or to index 0 if there
// is no other. An empty list gives 0 too, so the result is not proof that such a screen exists.
TEST(ProjectorScreen, AnotherScreenThanTheTeachersOrTheOnlyOne)
{
    // A rectangle is left, top, width, height, and coordinates may be negative for screens left of
    // or above the primary one. The teacher's window at 600, 900 wide, has 766 pixels on the
    // laptop and 134 on the right screen, so the view takes screen 1; at 1200 it has 166 and 734,
    // and the view takes 0.
    const ScreenRect laptop{0, 0, 1366, 728};
    const ScreenRect right{1366, 0, 1920, 1080};
    const ScreenRect left{-1024, 0, 1024, 768};
    const ScreenRect above{0, -1080, 1920, 1080};
    struct Case {
        const char* what;
        std::vector<ScreenRect> screens;
        ScreenRect teacher;
        std::size_t expected;
    };
    const Case cases[] = {
        {"one screen: that one", {laptop}, {100, 50, 900, 630}, 0},
        {"no screens reported", {}, {100, 50, 900, 630}, 0},
        {"a projector right of the laptop", {laptop, right}, {100, 50, 900, 630}, 1},
        {"a projector left of the laptop", {laptop, left}, {100, 50, 900, 630}, 1},
        {"a projector above", {laptop, above}, {100, 50, 900, 630}, 1},
        {"the teacher's window moved onto the second screen: the primary", {laptop, right}, {1500, 100, 900, 630}, 0},
        {"the teacher's window astride, mostly on the primary", {laptop, right}, {600, 100, 900, 630}, 1},
        {"astride, mostly on the second", {laptop, right}, {1200, 100, 900, 630}, 0},
        {"off every screen: as on the primary", {laptop, right}, {5000, 5000, 900, 630}, 1},
        {"three screens, the teacher on the third: the primary", {laptop, right, left}, {-900, 100, 800, 600}, 0},
        {"three screens, the teacher on the primary: the first other", {laptop, right, left}, {10, 10, 800, 600}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProjectorScreen(c.screens, c.teacher), c.expected);
    }
}

// The widths on each screen decide here: at 900 the window has 100 and 300 pixels, at 800 it has
// 200 on both, and a tie goes to the earlier screen.
TEST(ScreenOfWindow, TheScreenWithTheLargestPartOfTheWindow)
{
    const std::vector<ScreenRect> screens{{0, 0, 1000, 800}, {1000, 0, 1000, 800}};
    EXPECT_EQ(ScreenOfWindow(screens, {100, 100, 400, 300}), 0u);
    EXPECT_EQ(ScreenOfWindow(screens, {900, 100, 400, 300}), 1u) << "more of it right of the edge";
    EXPECT_EQ(ScreenOfWindow(screens, {800, 100, 400, 300}), 0u) << "half on each: the first";
    EXPECT_EQ(ScreenOfWindow(screens, {700, 100, 400, 300}), 0u);
    EXPECT_EQ(ScreenOfWindow(screens, {-900, 100, 400, 300}), 0u) << "on none";
}

}  // namespace
}  // namespace ombrivote
