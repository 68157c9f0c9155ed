// The rules both toolkits follow: the tab chain, the place at show and what
// setting a text does.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/tab_order_layout.h"
#include "ui/framework/window_rules.h"
#include "ui/id_window/form1_layout.h"
#include "ui/id_window/form2_layout.h"

namespace ombrivote {
namespace {

// Copies the names in the chain's order, so that one comparison checks both the members and their
// order. A failure then prints names instead of the addresses that a vector of pointers would
// show. Each pointer is dereferenced, so a chain must hold no null.
std::vector<std::string> Names(const std::vector<const ControlLayout*>& chain)
{
    std::vector<std::string> names;
    for (const ControlLayout* control : chain)
        names.emplace_back(control->name);
    return names;
}

// Controls with a tab index come first, sorted by it; those that can take the focus but have no
// index follow in the order in which the layout lists them. The whole vector is compared, so a
// control that should not take the focus fails the test by turning up.
TEST(TabChain, FocusableControlsByTabIndexThenThoseWithoutInTheWindowsOrder)
{
    EXPECT_EQ(Names(TabChain(testing::TabOrderLayout)),
              (std::vector<std::string>{"first", "second", "third", "free", "alsoFree"}));
}

TEST(TabChain, OfTheDesignedWindows)
{
    // Form1's table: the buttons and text boxes by their tab index, the
    // labels and the frame left out; Form2 has its check box alone.
    EXPECT_EQ(Names(TabChain(Form1Layout())),
              (std::vector<std::string>{"Command1", "cmdStart", "cmdStop", "cmdLCD1", "txtLCD1", "cmdGetVotes",
                                        "cmdSetFreq", "txtfreq1", "txtfreq2"}));
    EXPECT_EQ(Names(TabChain(Form2Layout())), (std::vector<std::string>{"ckLCD"}));
}

TEST(CentredIn, TheOuterRectangleInTheMiddleOfTheArea)
{
    struct Case {
        const char* what;
        ScreenRect area;
        ScreenSize outer;
        ScreenPoint expected;
    };
    // Half of the space left over goes before the window: (1920 - 400) / 2 = 760 and (1040 - 240)
    // / 2 = 400, added to the area's own corner, as in 40 + (984 - 240) / 2 = 412. Halves go down,
    // also below zero: (300 - 401) / 2 is -50.5 and must give -51, where plain integer division
    // would cut it to -50.
    const Case cases[] = {
        {"even margins", {0, 0, 1920, 1040}, {400, 240}, {760, 400}},
        {"odd margins round to the top left", {0, 0, 1366, 728}, {393, 243}, {486, 242}},
        {"a work area below a taskbar at the top", {0, 40, 1280, 984}, {400, 240}, {440, 412}},
        {"a screen left of the primary one", {-1280, 0, 1280, 1024}, {401, 240}, {-841, 392}},
        {"a window larger than its area", {0, 0, 300, 200}, {401, 241}, {-51, -21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenPoint at = CentredIn(c.area, c.outer);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

// A StartPlacement remembers whether its window was shown, so the calls below depend on their
// order: the first AtShow may give a place, each later one on the same object gives nullopt.
TEST(StartPlacement, ACentredWindowIsCentredAtItsFirstShowOnly)
{
    const ScreenRect area{0, 0, 1000, 800};
    StartPlacement centred(StartPosition::CentreScreen);
    EXPECT_FALSE(centred.Shown());
    // (1000 - 400) / 2 and (800 - 200) / 2 are both 300. The call is also what turns Shown() to
    // true, as the next expectation checks.
    EXPECT_EQ(centred.AtShow(area, {400, 200}), (ScreenPoint{300, 300}));
    EXPECT_TRUE(centred.Shown());
    // Shown again, also on another work area: where it was.
    EXPECT_EQ(centred.AtShow(area, {400, 200}), std::nullopt);
    // Centring again would give 800, 700 on this larger area; nullopt leaves the window where it
    // stands.
    EXPECT_EQ(centred.AtShow({0, 0, 2000, 1600}, {400, 200}), std::nullopt);

    StartPlacement systemDefault(StartPosition::SystemDefault);
    EXPECT_EQ(systemDefault.AtShow(area, {400, 200}), std::nullopt);
    // The show is recorded even though no place was given for it.
    EXPECT_TRUE(systemDefault.Shown());
    EXPECT_EQ(systemDefault.AtShow(area, {400, 200}), std::nullopt);
}

TEST(StartPlacement, TheDesignedWindows)
{
    // The ID window is centred, the test panel and the virtual base stand
    // where the system (or the demo) puts them.
    const ScreenRect area{0, 0, 1000, 800};
    StartPlacement idWindow(Form2Layout().start);
    EXPECT_TRUE(idWindow.AtShow(area, {393, 243}).has_value());
    StartPlacement panel(Form1Layout().start);
    EXPECT_FALSE(panel.AtShow(area, {604, 441}).has_value());
}

TEST(UpdateForText, UnchangedKeepsASelfSizingLabelIsMeasuredAgain)
{
    // fixedLabel and sizingLabel are both labels and differ only in sizesToText, so different
    // answers for them come from that flag and not from the kind of control.
    constexpr ControlLayout fixedLabel{.name = "fixed", .kind = ControlKind::Label};
    constexpr ControlLayout sizingLabel{.name = "sizing", .kind = ControlKind::Label, .sizesToText = true};
    constexpr ControlLayout textBox{.name = "box", .kind = ControlKind::TextBox};
    constexpr ControlLayout button{.name = "button", .kind = ControlKind::Button};
    struct Case {
        // A reference, so the controls above must outlive the table; as locals of the same test
        // they do.
        const ControlLayout& control;
        std::string_view shown;
        std::string_view wanted;
        TextUpdate expected;
    };
    // Whether the text changed is decided first: a label that sizes to its text still gives Keep
    // for "Vote" over "Vote". Only a changed text asks for a new measure, and a change to the
    // empty text counts as one.
    const Case cases[] = {
        {fixedLabel, "0", "0", TextUpdate::Keep},
        {fixedLabel, "0", "1", TextUpdate::Set},
        {fixedLabel, "", "", TextUpdate::Keep},
        {sizingLabel, "Vote", "Vote", TextUpdate::Keep},
        {sizingLabel, "Vote", "Votes", TextUpdate::SetAndMeasure},
        {sizingLabel, "Vote", "", TextUpdate::SetAndMeasure},
        {textBox, "Text1", "Text1", TextUpdate::Keep},
        {textBox, "Text1", "Text12", TextUpdate::Set},
        {button, "Find Base", "Find", TextUpdate::Set},
        // Case and trailing spaces are part of the text.
        {fixedLabel, "a", "A", TextUpdate::Set},
        {fixedLabel, " ", "", TextUpdate::Set},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control.name) + ": \"" + std::string(c.shown) + "\" -> \"" + std::string(c.wanted)
                     + "\"");
        EXPECT_EQ(UpdateForText(c.control, c.shown, c.wanted), c.expected);
    }
}

TEST(PlaceInClient, ControlsFollowOrGrowWithTheEdgesTheirLayoutNames)
{
    const ScreenRect design{10, 20, 100, 50};
    const ScreenSize designClient{400, 300};
    struct Case {
        const char* what;
        ControlLayout control;
        ScreenSize client;
        ScreenRect expected;
    };
    // The client grows from 400 x 300 to 600 x 500, so 200 is added to the width (100 to 300), the
    // height (50 to 250) or the left edge (10 to 210). A smaller client takes away: at 350 x 280
    // the top goes from 20 to 0 and the width from 100 to 50. At 100 x 100 the width would be 100
    // - 300 = -200, which is held at 1. Scaling rounds each edge down, then subtracts: at a height
    // of 100 the edges 20 and 70 become 6 and 23, so the height is 17, where scaling 50 alone
    // would give 16.
    const Case cases[] = {
        {"stays", {.name = "a"}, {600, 500}, {10, 20, 100, 50}},
        {"grows wide", {.name = "a", .growsWide = true}, {600, 500}, {10, 20, 300, 50}},
        {"grows tall", {.name = "a", .growsTall = true}, {600, 500}, {10, 20, 100, 250}},
        {"follows the right edge", {.name = "a", .followsRight = true}, {600, 500}, {210, 20, 100, 50}},
        {"follows the bottom, grows wide",
         {.name = "a", .followsBottom = true, .growsWide = true},
         {350, 280},
         {10, 0, 50, 50}},
        {"never narrower than a pixel",
         {.name = "a", .growsWide = true, .growsTall = true},
         {100, 100},
         {10, 20, 1, 1}},
        {"the design size: the design place",
         {.name = "a", .followsRight = true, .followsBottom = true, .growsWide = true, .growsTall = true},
         designClient,
         design},
        {"scales with the window, twice as large",
         {.name = "a", .scalesWithWindow = true},
         {800, 600},
         {20, 40, 200, 100}},
        {"scales each way by its own ratio", {.name = "a", .scalesWithWindow = true}, {1200, 450}, {30, 30, 300, 75}},
        {"scales down, edge by edge", {.name = "a", .scalesWithWindow = true}, {133, 100}, {3, 6, 33, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect place = PlaceInClient(design, designClient, c.client, c.control);
        // As vectors, a failure prints all four numbers of both rectangles at once.
        EXPECT_EQ((std::vector<int>{place.left, place.top, place.width, place.height}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.width, c.expected.height}));
    }
}

// The scale is the smaller of width and height ratio: 1920 x 810 gives 2 and 1.5, so 1.5; 480 x
// 1080 gives 0.5 and 2, so 0.5. The larger one would make text outgrow its control in the other
// direction.
TEST(FontScaleInClient, TheSmallerRatioSoThatTextKeepsToItsPlace)
{
    const ScreenSize design{960, 540};
    EXPECT_DOUBLE_EQ(FontScaleInClient(design, design), 1);
    EXPECT_DOUBLE_EQ(FontScaleInClient(design, {1920, 1080}), 2);
    EXPECT_DOUBLE_EQ(FontScaleInClient(design, {1920, 810}), 1.5) << "a wide screen: by the height";
    EXPECT_DOUBLE_EQ(FontScaleInClient(design, {480, 1080}), 0.5) << "a tall one: by the width";
    EXPECT_DOUBLE_EQ(FontScaleInClient(design, {0, 0}), 1) << "a window not laid out yet";
    // A design size of zero has no ratio to divide by, so the font keeps its own size.
    EXPECT_DOUBLE_EQ(FontScaleInClient({0, 0}, {800, 600}), 1);
}

// One unit of width per character: as many whole words as fit, a word too
// long alone on its line, the text's own breaks kept.
TEST(WrappedLines, WholeWordsUpToTheWidthAndTheTextsOwnBreaks)
{
    const auto measure = [](const std::string& text) { return static_cast<int>(text.size()); };
    // "Ann, Bob, Cleo" is 14 characters, so it just fits a width of 14; at 13 only "Ann, Bob,"
    // with 9 fits and "Cleo" moves down. The space at a break belongs to neither line. An empty
    // text still gives one empty line, not none.
    const struct {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Ann, Bob, Cleo", 14, {"Ann, Bob, Cleo"}},
        {"Ann, Bob, Cleo", 13, {"Ann, Bob,", "Cleo"}},
        {"Ann, Bob, Cleo", 4, {"Ann,", "Bob,", "Cleo"}},
        {"Bartholomew and Ann", 5, {"Bartholomew", "and", "Ann"}},
        {"Question 1\nQuestion 2 titled", 12, {"Question 1", "Question 2", "titled"}},
        {"", 10, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        EXPECT_EQ(WrappedLines<std::string>(c.text, c.width, measure), c.lines);
    }
    // 16 * 1.3 is 20.8 and must come out as 21, not cut to 20. A spacing of 0 stands for the plain
    // line height, not for lines of no height.
    EXPECT_EQ(SpacedLineHeight(16, 1.3), 21);
    EXPECT_EQ(SpacedLineHeight(16, 0), 16);
}

}  // namespace
}  // namespace ombrivote
