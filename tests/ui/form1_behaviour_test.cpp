// The start-up window's behaviour without a toolkit: the test panel's
// handlers, and which closes the window takes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_end.h"
#include "tests/support/command_frames.h"
#include "tests/support/fake_window.h"
#include "tests/support/recorded_end.h"
#include "tests/support/sim_rig.h"
#include "ui/id_window/form1_behaviour.h"
#include "ui/id_window/form1_layout.h"
#include "ui/id_window/form2_behaviour.h"
#include "ui/id_window/form2_layout.h"

namespace ombrivote {
namespace {

using testing::Command;
using testing::FakeDesktop;
using testing::FakeWindow;
using testing::Frame;
using testing::FrameBytes;
using testing::SimRig;
using testing::StartPollingFrames;

// Form1 and the ID window on fake windows, the base on the bus but not yet
// opened.
class Form1BehaviourTest : public ::testing::Test {
protected:
    // Passing false leaves the bus empty until AddBase plugs the simulated base in, so a derived
    // fixture can leave it out. The body runs after the members below are built, so form1 already
    // exists when the view is bound to it.
    explicit Form1BehaviourTest(bool withBase = true) : rig(false)
    {
        if (withBase)
            rig.bus.AddBase(rig.base);
        view.Bind(form1);
    }

    // Tests whose handlers talk to the base call this first. ASSERT_TRUE needs a function
    // returning void, and on failure it returns from this helper, not from the test that called
    // it.
    void OpenBase() { ASSERT_TRUE(rig.api.FindBase()); }

    std::vector<Frame> Frames() const { return rig.Frames(FrameBytes); }

    // Narrows the recorded frames to one command code, so a test can count that command whatever
    // else was sent around it.
    std::vector<Frame> FramesWithCode(std::uint8_t code) const { return testing::WithCode(Frames(), code); }

    // The declaration order matters: the two behaviours take references to the rig, the end, the
    // desktop and their views, so those are built before them and destroyed after them.
    SimRig rig;
    testing::NeverEnds end;
    FakeDesktop desktop;
    FakeWindow idView{Form2Layout()};
    Form2Behaviour idWindow{rig.api, rig.comms, rig.time, end, idView, desktop};
    FakeWindow view{Form1Layout()};
    // The ID window is handed over as a function that returns the fixture's own idWindow when
    // called.
    Form1Behaviour form1{rig.api, rig.comms, end, view, desktop, [this]() -> Form2Behaviour& { return idWindow; }};
};

class Form1BehaviourNoBaseTest : public Form1BehaviourTest {
protected:
    Form1BehaviourNoBaseTest() : Form1BehaviourTest(false) {}
};

TEST_F(Form1BehaviourTest, FindBaseShowsTrueWhenTheBaseIsThere)
{
    form1.Command1_Click();
    EXPECT_EQ(view.Text(form1::Label1), "True");
}

TEST_F(Form1BehaviourNoBaseTest, FindBaseShowsFalseWithoutABase)
{
    form1.Command1_Click();
    EXPECT_EQ(view.Text(form1::Label1), "False");
}

TEST_F(Form1BehaviourTest, StartAndStopPollingSendTheirSequences)
{
    OpenBase();
    form1.cmdStart_Click();
    // The whole list is compared, so opening the base must not have left frames of its own here.
    EXPECT_EQ(Frames(), StartPollingFrames);
    EXPECT_TRUE(rig.base.Polling());

    // Drops the start sequence, so that the next comparison sees the stop sequence alone.
    rig.base.ClearOutputReports();
    form1.cmdStop_Click();
    const Frame request = Command({0x01, 0x17, 0x01, 0x00, 0x04});
    EXPECT_EQ(Frames(), (std::vector<Frame>{Command({0x01, 0x16}), request, request}));
    EXPECT_FALSE(rig.base.Polling());
}

TEST_F(Form1BehaviourTest, GetVotesShowsVoteNOrNoVotes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, char>> presses;
        std::int32_t storedBefore;  // VoteCount set before the click
        std::string id;
        std::string vote;
    };
    // The ID appears in decimal and the answer as its position from a = 1: 0x12ABCD with 'e' gives
    // "1223629" and "5". A count of 40000 is above 32767, the largest signed 16-bit value, and
    // shows as no votes despite the press.
    const Case cases[] = {
        {"empty store", {}, 0, "No Votes", " "},
        {"three votes show the third", {{0x000001, 'b'}, {0x0A0B0C, 'c'}, {0x12ABCD, 'e'}}, 0, "1223629", "5"},
        {"answer f is code 6", {{0xFFFFFF, 'f'}}, 0, "16777215", "6"},
        {"a count beyond 16 bits is no count", {{0x12ABCD, 'a'}}, 40000, "No Votes", " "},
    };
    OpenBase();
    rig.api.StartPolling();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one rig, so the count is set afresh before each; otherwise a case would
        // start from the count the previous one left.
        rig.comms.Votes.VoteCount = c.storedBefore;
        for (const auto& [remoteID, answer] : c.presses)
            ASSERT_TRUE(rig.base.Press(remoteID, answer));
        // Neither placeholder is an expected result, so a label that the click leaves untouched
        // fails the case.
        view.SetText(form1::lblID, "ID");
        view.SetText(form1::lblVote, "?");

        form1.cmdGetVotes_Click();

        EXPECT_EQ(view.Text(form1::lblID), c.id);
        EXPECT_EQ(view.Text(form1::lblVote), c.vote);
    }
}

TEST_F(Form1BehaviourTest, SetFreqConvertsChecksAndAlwaysSends)
{
    // The two messages differ only by the trailing space of the first, which the exact comparison
    // below relies on.
    const std::string first = "Error frequency must be integer between 0(=A) and 3(=D) ";
    const std::string second = "Error frequency must be integer between 0(=A) and 3(=D)";
    struct Case {
        std::string text1;
        std::string text2;
        std::vector<std::string> messages;
        int f1;
        int f2;
    };
    // Halves round to the even number: "2.5" becomes 2 and "0.5" becomes 0, but "3.5" becomes 4
    // and is refused. Text that is no number, or one beyond 16 bits such as "99999", becomes 0
    // without a message, while "32767" still converts and fails the range check.
    const Case cases[] = {
        {"2", "3", {}, 2, 3},        {"4", "1", {first}, 0, 1},
        {"1", "-1", {second}, 1, 0}, {"4", "-1", {first, second}, 0, 0},
        {"", "2", {}, 0, 2},         {"1", "", {}, 1, 0},
        {"abc", "1", {}, 0, 1},      {"2", "3x", {}, 2, 0},
        {"2.5", "1", {}, 2, 1},      {"3.5", "0", {first}, 0, 0},
        {"1", "0.5", {}, 1, 0},      {" 2 ", " 3", {}, 2, 3},
        {"1", "99999", {}, 1, 0},    {"-32768", "32767", {first, second}, 0, 0},
    };
    OpenBase();
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text1 + "\", \"" + c.text2 + "\"");
        rig.base.ClearOutputReports();
        view.SetText(form1::txtfreq1, c.text1);
        view.SetText(form1::txtfreq2, c.text2);
        // The desktop keeps the boxes of earlier cases, so this case's boxes start at this index.
        const std::size_t shownBefore = desktop.Boxes().size();
        // Each box is shown before SetFrequency sends anything.
        std::vector<std::size_t> sentWhileShown;
        // Set again in each pass because it captures that pass's own vector by reference.
        desktop.onShow = [&](const MessageBoxText&) { sentWhileShown.push_back(rig.base.OutputReports().size()); };

        form1.cmdSetFreq_Click();

        std::vector<std::string> texts;
        for (std::size_t i = shownBefore; i < desktop.Boxes().size(); ++i) {
            const MessageBoxText& box = desktop.Boxes()[i];
            texts.push_back(box.text);
            EXPECT_EQ(box.title, "") << "the program's own title";
            EXPECT_EQ(box.icon, MessageIcon::None);
        }
        EXPECT_EQ(texts, c.messages);
        for (const std::size_t sent : sentWhileShown)
            EXPECT_EQ(sent, 0u);
        // Each value is added to its own base code: 2 and 3 give 0x23 and 0x44. A refused value is
        // sent as 0, so "4" and "1" give 0x21 and 0x42.
        const Frame expected = Command({0x01, 0x10, std::uint8_t(0x21 + c.f1), std::uint8_t(0x41 + c.f2)});
        // Exactly one such frame is expected, also after an error message.
        EXPECT_EQ(FramesWithCode(0x10), std::vector<Frame>{expected});
    }
}

struct CloseCase {
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    CloseOrigin origin;
    bool enabled;
    bool closes;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class Form1Closing : public Form1BehaviourTest, public ::testing::WithParamInterface<CloseCase> {};

// Disabled, the window refuses the window system's close, as where
// disabling a window also disables its frame; the program's own unload of
// every loaded window closes it in any state.
TEST_P(Form1Closing, RefusesOnlyTheWindowSystemWhileDisabled)
{
    const CloseCase& c = GetParam();
    // Checked before SetEnabled overrides the state that the layout gave the window.
    EXPECT_FALSE(view.WindowEnabled()) << "designed disabled";
    view.SetEnabled(c.enabled);
    view.ShowWindow();

    EXPECT_EQ(view.Close(c.origin), c.closes);
    EXPECT_EQ(view.Shown(), !c.closes);
}

// Both origins are crossed with both states. The lambda turns each case's name into the test's
// suffix, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Origins, Form1Closing,
                         ::testing::Values(CloseCase{"WindowSystemDisabled", CloseOrigin::WindowSystem, false, false},
                                           CloseCase{"WindowSystemEnabled", CloseOrigin::WindowSystem, true, true},
                                           CloseCase{"ProgramDisabled", CloseOrigin::Program, false, true},
                                           CloseCase{"ProgramEnabled", CloseOrigin::Program, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
