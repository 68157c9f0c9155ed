// The ID window's behaviour on a window without a toolkit and on virtual
// time: the states of its two timers through each sequence, and the pauses
// around the LCD lines that it writes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_end.h"
#include "tests/support/fake_window.h"
#include "tests/support/recorded_end.h"
#include "tests/support/sim_rig.h"
#include "ui/id_window/form2_behaviour.h"
#include "ui/id_window/form2_layout.h"

namespace ombrivote {
namespace {

using testing::FakeDesktop;
using testing::FakeWindow;
using testing::SimRig;

// One report as the base received it, with the window's timers at that
// moment.
struct Sent {
    double atMs;
    std::vector<std::uint8_t> frame;  // report ID dropped
    bool timer1;
    bool tmrShowID;
};

bool IsLcdLine(const Sent& s, std::uint8_t command)
{
    return s.frame.size() > 2 && s.frame[0] == 0x01 && s.frame[1] == command;
}

class Form2BehaviourTest : public ::testing::Test {
protected:
    Form2BehaviourTest() : rig(false)
    {
        rig.bus.AddBase(rig.base);
        window.Bind(form);
        desktop.Load(window);
        rig.recorder.onWrite = [this] {
            timers.emplace_back(window.TimerOn(form2::Timer1), window.TimerOn(form2::tmrShowID));
        };
    }

    std::size_t Mark() const { return rig.recorder.Writes().size(); }

    // The reports sent from `from` on, each with the timers' states when it
    // was written.
    std::vector<Sent> SentFrom(std::size_t from) const
    {
        std::vector<Sent> sent;
        const auto& writes = rig.recorder.Writes();
        for (std::size_t i = from; i < writes.size(); ++i) {
            sent.push_back({writes[i].atMs,
                            std::vector<std::uint8_t>(writes[i].bytes.begin() + 1, writes[i].bytes.end()),
                            timers[i].first, timers[i].second});
        }
        return sent;
    }

    // Every report from `from` on was written with the timers as given.
    void ExpectTimersThroughout(std::size_t from, bool timer1, bool tmrShowID)
    {
        const std::vector<Sent> sent = SentFrom(from);
        ASSERT_FALSE(sent.empty());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sent[i].timer1, timer1);
            EXPECT_EQ(sent[i].tmrShowID, tmrShowID);
        }
    }

    // The first two-line LCD sequence from `from` on: the time from the
    // write before line 1 (or from `startMs` when there is none) to line 1,
    // and the line's own 30 ms plus the window's 100 ms before line 2.
    void ExpectLcdPacing(std::size_t from, double beforeLine1Ms, double startMs = 0)
    {
        const std::vector<Sent> sent = SentFrom(from);
        std::size_t line1 = 0;
        while (line1 < sent.size() && !IsLcdLine(sent[line1], 0x13))
            ++line1;
        ASSERT_LT(line1 + 1, sent.size());
        ASSERT_TRUE(IsLcdLine(sent[line1 + 1], 0x14));
        const double previousMs = line1 > 0 ? sent[line1 - 1].atMs : startMs;
        EXPECT_DOUBLE_EQ(sent[line1].atMs - previousMs, beforeLine1Ms);
        EXPECT_DOUBLE_EQ(sent[line1 + 1].atMs - sent[line1].atMs, 30 + 100);
    }

    SimRig rig;
    std::vector<std::pair<bool, bool>> timers;  // Timer1, tmrShowID at each write
    FakeWindow window{Form2Layout()};
    FakeDesktop desktop;
    testing::RecordedEnd end;
    Form2Behaviour form{rig.api, rig.comms, rig.time, end, window, desktop};
};

TEST_F(Form2BehaviourTest, TimersThroughTheLoadAPollAVoteItsHoldAndTheClose)
{
    // Load: both off until its end, then Timer1 on; the window shown.
    form.MakeVisible();
    ExpectTimersThroughout(0, false, false);
    {
        SCOPED_TRACE("Load");
        ExpectLcdPacing(0, 100);
    }
    EXPECT_TRUE(window.TimerOn(form2::Timer1));
    EXPECT_FALSE(window.TimerOn(form2::tmrShowID));
    EXPECT_TRUE(window.Shown());

    // A tick without votes: Timer1 off throughout, on again at its end.
    std::size_t mark = Mark();
    int starts = window.State(form2::Timer1).timerStarts;
    ASSERT_TRUE(window.Fire(form2::Timer1));
    ExpectTimersThroughout(mark, false, false);
    EXPECT_TRUE(window.TimerOn(form2::Timer1));
    EXPECT_EQ(window.State(form2::Timer1).timerStarts, starts + 1) << "its interval was not restarted";
    EXPECT_EQ(window.Text(form2::lblnvotes), "0");

    // A tick with a vote: both off up to StopPolling, tmrShowID on through
    // the echo.
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
    mark = Mark();
    ASSERT_TRUE(window.Fire(form2::Timer1));
    const std::vector<Sent> tick = SentFrom(mark);
    std::size_t echo = 0;
    while (echo < tick.size() && !IsLcdLine(tick[echo], 0x13))
        ++echo;
    ASSERT_LT(echo + 1, tick.size());
    for (std::size_t i = 0; i < tick.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(tick[i].timer1);
        EXPECT_EQ(tick[i].tmrShowID, i >= echo);
    }
    {
        // StopPolling's last collection ends with its 50 ms pause, then the
        // window's 100 ms.
        SCOPED_TRACE("echo");
        ExpectLcdPacing(mark, 50 + 100);
    }
    EXPECT_FALSE(window.TimerOn(form2::Timer1));
    EXPECT_TRUE(window.TimerOn(form2::tmrShowID));
    EXPECT_FALSE(window.Fire(form2::Timer1)) << "Timer1 is off while a vote is held";

    // The end of the hold: both off through the idle prompt and
    // BeginPolling, then Timer1 on.
    mark = Mark();
    const double firedAt = rig.time.NowMs();
    ASSERT_TRUE(window.Fire(form2::tmrShowID));
    ExpectTimersThroughout(mark, false, false);
    {
        SCOPED_TRACE("end of the hold");
        ExpectLcdPacing(mark, 100, firedAt);
    }
    EXPECT_TRUE(window.TimerOn(form2::Timer1));
    EXPECT_FALSE(window.TimerOn(form2::tmrShowID));
    EXPECT_EQ(rig.comms.Votes.VoteCount, 0);

    // The close: Timer1 off, then the program ends with both off.
    mark = Mark();
    EXPECT_TRUE(window.Close(CloseOrigin::WindowSystem));
    ExpectTimersThroughout(mark, false, false);
    {
        SCOPED_TRACE("close");
        ExpectLcdPacing(mark, 50 + 100);
    }
    EXPECT_EQ(end.Ends(), 1);
    EXPECT_FALSE(window.TimerOn(form2::Timer1));
    EXPECT_FALSE(window.TimerOn(form2::tmrShowID));
}

TEST_F(Form2BehaviourTest, ClosedWhileAVoteIsHeldKeepsTheHoldTimerUntilTheEnd)
{
    form.MakeVisible();
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
    ASSERT_TRUE(window.Fire(form2::Timer1));
    const std::size_t mark = Mark();
    EXPECT_TRUE(window.Close(CloseOrigin::WindowSystem));
    ExpectTimersThroughout(mark, false, true);
    EXPECT_EQ(end.Ends(), 1);
}

TEST_F(Form2BehaviourTest, TerminateWritesLine1WithoutAPauseAndUnloadsTheOtherWindowsInOrder)
{
    FakeWindow first{Form2Layout()};
    FakeWindow second{Form2Layout()};
    std::vector<std::string> unloaded;
    struct Recorder final : WindowEvents {
        std::vector<std::string>& log;
        std::string name;
        Recorder(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}
        void Click(std::string_view) override {}
        void Timer(std::string_view) override {}
        bool CloseRequested(CloseOrigin origin) override
        {
            log.push_back(name + (origin == CloseOrigin::Program ? " by the program" : " by the user"));
            return true;
        }
    } firstEvents{unloaded, "first"}, secondEvents{unloaded, "second"};
    first.Bind(firstEvents);
    second.Bind(secondEvents);
    desktop.Load(first);
    desktop.Load(second);

    form.MakeVisible();
    const std::size_t mark = Mark();
    form.Release();

    // No pause of the window's own before line 1: only the 50 ms of
    // StopPolling's last collection.
    ExpectLcdPacing(mark, 50);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"first by the program", "second by the program"}));
    EXPECT_FALSE(window.Shown());
    EXPECT_EQ(end.Ends(), 0);
}

// ---- a load that finds no base it can use ----

// The no-base box, exactly; or, when the system tells of a base that is
// plugged in but refused to open, a box that says where it is, why, and
// what to do (or, with nothing to do, where to read). Either way the program
// ends after the box, with nothing sent and the window never shown.
struct NoUsableBaseCase {
    const char* name;
    bool basePlugged;
    std::string refusalReason;  // as the system backend gives it; "" when it cannot tell
    std::string refusalRemedy;
    std::string title;
    std::string text;

    friend void PrintTo(const NoUsableBaseCase& c, std::ostream* os) { *os << c.name; }
};

class Form2LoadWithoutUsableBase : public ::testing::TestWithParam<NoUsableBaseCase> {};

TEST_P(Form2LoadWithoutUsableBase, ShowsOneBoxThenEnds)
{
    const NoUsableBaseCase& c = GetParam();
    SimRig rig(false);
    if (c.basePlugged) {
        sim::SimulatedHidBus::Device& device = rig.bus.DeviceAt(rig.bus.AddBase(rig.base, "/dev/hidraw3"));
        device.opens = false;
        device.refusalReason = c.refusalReason;
        device.refusalRemedy = c.refusalRemedy;
    }
    FakeWindow window{Form2Layout()};
    FakeDesktop desktop;
    desktop.Load(window);
    testing::RecordedEnd end;
    int endsWhileShown = -1;
    desktop.onShow = [&](const MessageBoxText&) { endsWhileShown = end.Ends(); };
    Form2Behaviour form{rig.api, rig.comms, rig.time, end, window, desktop};
    window.Bind(form);

    form.MakeVisible();

    ASSERT_EQ(desktop.Boxes().size(), 1u);
    EXPECT_EQ(desktop.Boxes()[0].title, c.title);
    EXPECT_EQ(desktop.Boxes()[0].text, c.text);
    EXPECT_EQ(desktop.Boxes()[0].icon, MessageIcon::Information);
    EXPECT_EQ(endsWhileShown, 0) << "the program ended before the box was dismissed";
    EXPECT_EQ(end.Ends(), 1);
    EXPECT_FALSE(window.Shown());
    EXPECT_TRUE(rig.recorder.Writes().empty());
}

const std::string NoBaseTitle = "No Ombrivote receiver (base) found";
const std::string NoBaseText =
    "An Ombrivote receiver (base) must be connected to your computer through a USB port before continuing. \r\n"
    "See the Getting Started Guide or User Guide for further instructions.";
const std::string UnopenedTitle = "Ombrivote receiver (base) cannot be opened";

INSTANTIATE_TEST_SUITE_P(
    Cases, Form2LoadWithoutUsableBase,
    ::testing::Values(
        NoUsableBaseCase{"no_base", false, "", "", NoBaseTitle, NoBaseText},
        // A system that cannot tell why: as without a base.
        NoUsableBaseCase{"refused_without_a_reason", true, "", "", NoBaseTitle, NoBaseText},
        NoUsableBaseCase{"refused_with_a_remedy", true, "permission denied",
                         "install the udev rule 70-ombrivote-base.rules, see step 3 of the Getting Started Guide",
                         UnopenedTitle,
                         "The Ombrivote receiver (base) at /dev/hidraw3 cannot be opened: permission denied. \r\n"
                         "Install the udev rule 70-ombrivote-base.rules, see step 3 of the Getting Started Guide."},
        NoUsableBaseCase{"refused_without_a_remedy", true, "Device or resource busy", "", UnopenedTitle,
                         "The Ombrivote receiver (base) at /dev/hidraw3 cannot be opened: Device or resource busy. "
                         "\r\nSee the Getting Started Guide or User Guide for further instructions."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
