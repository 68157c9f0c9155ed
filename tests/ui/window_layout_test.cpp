// The windows' descriptions as data: what every toolkit building from them
// relies on.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ui/framework/window_layout.h"
#include "ui/id_window/form1_layout.h"
#include "ui/id_window/form2_layout.h"
#include "ui/virtual_base/virtual_base_layout.h"

namespace ombrivote {
namespace {

struct LayoutCase {
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const WindowLayout& (*layout)();
};

class WindowLayoutData : public ::testing::TestWithParam<LayoutCase> {};

// Names unique; a parent is a frame of the same window; every control lies
// within its parent's client area; tab indices unique; a timer has an
// interval and a text box limit is positive.
TEST_P(WindowLayoutData, IsConsistentForAnyToolkit)
{
    const WindowLayout& layout = GetParam().layout();
    std::set<std::string_view> names;
    std::set<int> tabIndices;
    for (const ControlLayout& control : layout.controls) {
        SCOPED_TRACE(std::string(control.name));
        EXPECT_TRUE(names.insert(control.name).second) << "name used twice";
        if (control.tabIndex >= 0) {
            EXPECT_TRUE(tabIndices.insert(control.tabIndex).second) << "tab index used twice";
        }
        if (control.kind == ControlKind::Timer) {
            EXPECT_GT(control.intervalMs, 0);
            continue;
        }
        int parentWidth = layout.clientWidth;
        int parentHeight = layout.clientHeight;
        if (!control.parent.empty()) {
            const ControlLayout* parent = layout.Control(control.parent);
            ASSERT_NE(parent, nullptr) << "no parent " << control.parent;
            EXPECT_EQ(parent->kind, ControlKind::Frame);
            EXPECT_LT(parent - layout.controls.data(), &control - layout.controls.data())
                << "the parent comes after its control";
            parentWidth = parent->place.width;
            parentHeight = parent->place.height;
        }
        const TwipsRect& p = control.place;
        EXPECT_GE(p.left, 0);
        EXPECT_GE(p.top, 0);
        EXPECT_GT(p.width, 0);
        EXPECT_GT(p.height, 0);
        EXPECT_LE(p.left + p.width, parentWidth);
        EXPECT_LE(p.top + p.height, parentHeight);
        EXPECT_GE(control.maxLength, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayoutData,
                         ::testing::Values(LayoutCase{"Form2", &Form2Layout}, LayoutCase{"Form1", &Form1Layout},
                                           LayoutCase{"VirtualBase", &VirtualBaseLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TwipsToPixels, FifteenTwipsToAPixelAtTheDesignDensityScaledElsewhere)
{
    EXPECT_EQ(TwipsToPixels(Form2Layout().clientWidth), 387);
    EXPECT_EQ(TwipsToPixels(Form2Layout().clientHeight), 215);
    EXPECT_EQ(TwipsToPixels(Form1Layout().clientWidth), 598);
    EXPECT_EQ(TwipsToPixels(Form1Layout().clientHeight), 413);
    // 1335 twips (Command1's width) at 96, 120 and 144 dpi, rounded down.
    EXPECT_EQ(TwipsToPixels(1335), 89);
    EXPECT_EQ(TwipsToPixels(1335, 120), 111);
    EXPECT_EQ(TwipsToPixels(1335, 144), 133);
}

}  // namespace
}  // namespace ombrivote
