/*
 * Runs Form2 against a simulated base and checks the cycle it goes through: poll on Timer1, show
 * the last vote a poll brings while tmrShowID holds it, then empty the store and poll again. Votes
 * come either from key presses on the base or from entries put straight into the store, and events
 * are delivered until the wanted state is reached. The outcome is read from captions, timers and
 * the recorded frames and LCD writes, often counted from a mark taken just before the step under
 * test. The same rig also drives the shared ID window scenarios, and the last tests cover closing
 * and releasing the window.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include "tests/bindings/id_window_scenarios.h"
#include "tests/support/ui_rig.h"
#include "ui/framework/window_rules.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {
namespace {

using testing::LcdWrite;
using testing::Padded;
using testing::RunFor;
using testing::RunUntil;
using testing::UiRig;
namespace frames = testing::frames;

const std::vector<LcdWrite> IdlePrompt{{1, Padded("Vote w/ Clicker")}, {2, Padded("to show ID")}};
// Both texts already fill the 16 characters of an LCD line, so they need no padding.
const std::vector<LcdWrite> ClosingText{{1, "Ombrivote System"}, {2, "    USB Base    "}};

std::vector<LcdWrite> Echo(const std::string& letter, const std::string& code)
{
    return {{1, Padded("Vote = " + letter)}, {2, Padded("ID = " + code)}};
}

// Keeps the order of the remaining commands but loses their order relative to the LCD lines; a
// test that needs that order has to look at the full list of frames.
std::vector<std::vector<std::uint8_t>> WithoutLcd(const std::vector<std::vector<std::uint8_t>>& all)
{
    std::vector<std::vector<std::uint8_t>> rest;
    for (const auto& frame : all)
        if (!frames::IsLcdLine(frame))
            rest.push_back(frame);
    return rest;
}

QCheckBox* CheckBox(const UiRig& rig)
{
    return rig.form->findChild<QCheckBox*>("ckLCD");
}

// Waits until the LCD echo of a shown vote has been written.
bool WaitForEcho(UiRig& rig, std::size_t from)
{
    return RunUntil(
        [&] {
            const auto writes = rig.LcdWrites(from);
            return !writes.empty() && writes.back().line == 2;
        },
        5000);
}

TEST(Form2, WithoutBaseShowsTheMessageAndEndsWithoutWriting)
{
    UiRig rig(false);
    // The base is there but cannot be opened, so anything sent would show.
    rig.bus.DeviceAt(rig.bus.AddBase(rig.base)).opens = false;

    struct {
        bool found = false;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        qsizetype buttonCount = 0;
        // Starts at -1 so that the 0 expected below can only have been read while the box was on
        // screen.
        int endsWhileShown = -1;
    } seen;
    // The message box runs its own event loop inside MakeVisible, so the test can act only from a
    // timer. Unless the timer presses OK, that call does not return.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            // Stopped before the click, so that the box is examined only once.
            look.stop();
            seen.found = true;
            seen.text = box->text();
            seen.title = box->windowTitle();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            seen.buttonCount = box->buttons().size();
            // Read before OK is pressed, to show that the end of the program waits for the user's
            // answer.
            seen.endsWhileShown = rig.end.Ends();
            box->button(QMessageBox::Ok)->click();
        }
    });
    look.start();
    rig.form->MakeVisible();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text,
              "An Ombrivote receiver (base) must be connected to your computer through a USB port before "
              "continuing. \r\nSee the Getting Started Guide or User Guide for further instructions.");
    EXPECT_EQ(seen.title, "No Ombrivote receiver (base) found");
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.buttonCount, 1);
    EXPECT_EQ(seen.endsWhileShown, 0) << "the program ended before the message was dismissed";

    EXPECT_EQ(rig.end.Ends(), 1);
    EXPECT_FALSE(rig.form->isVisible());
    EXPECT_FALSE(rig.Timer("Timer1")->isActive());
    EXPECT_FALSE(rig.Timer("tmrShowID")->isActive());
    RunFor(300);
    // The base is on the bus but cannot be opened, so an empty list shows that the form did not
    // try to write after the failed search.
    EXPECT_TRUE(rig.base.OutputReports().empty());
    EXPECT_EQ(rig.base.LcdLines()[0], Padded(""));
    // Making it visible again does not bring it back.
    rig.form->MakeVisible();
    // The ended program must stay ended: a further request to show the window leaves it hidden.
    EXPECT_FALSE(rig.form->isVisible());
}

TEST(Form2, LoadResetsStartsPollingAndWritesTheIdlePrompt)
{
    UiRig rig;
    rig.form->MakeVisible();

    const std::vector<std::vector<std::uint8_t>> expected{
        frames::ResetVoting,                                             // Load
        frames::ResetVoting, frames::BeginVoting, frames::StartPolling,  // StartPolling
    };
    EXPECT_EQ(WithoutLcd(rig.Frames()), expected);
    EXPECT_EQ(rig.LcdWrites(), IdlePrompt);
    // Four commands and two LCD lines make six; a seventh frame would be a vote request sent too
    // early.
    EXPECT_EQ(rig.Frames().size(), 6u) << "a poll ran before the Load handler was done";
    EXPECT_TRUE(rig.base.Polling());

    QTimer* timer1 = rig.Timer("Timer1");
    QTimer* tmrShowID = rig.Timer("tmrShowID");
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 200);
    // Qt's default coarse timers may be off by about 5 percent, which would be 10 ms here and 450
    // ms on the 9000 ms hold.
    EXPECT_EQ(timer1->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(tmrShowID->isActive());
    EXPECT_EQ(tmrShowID->interval(), 9000);
    EXPECT_EQ(tmrShowID->timerType(), Qt::PreciseTimer);

    EXPECT_TRUE(rig.form->isVisible());
    EXPECT_TRUE(rig.Label("Label3")->isVisible());
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
    EXPECT_EQ(rig.Caption("lblVote"), "");
    // No poll has run yet, so the label still carries its starting text instead of a count.
    EXPECT_EQ(rig.Caption("lblnvotes"), "Label3");
    EXPECT_FALSE(rig.Label("lblnvotes")->isVisible());
}

TEST(Form2, PollWithoutVoteShowsZeroAndPollsAgainAfterTheTick)
{
    UiRig rig;
    rig.Start();
    QTimer* timer1 = rig.Timer("Timer1");

    // What one tick leaves behind, captured as it ends. `frames` is the running total of output,
    // not the number sent by that tick.
    struct Tick {
        std::size_t frames;
        bool restarted;
        int remainingMs;
        QString count;
    };
    std::vector<Tick> ticks;
    // Connected after the window's own handler, so it runs as the tick ends.
    QObject::connect(timer1, &QTimer::timeout, [&] {
        ticks.push_back({rig.OutputCount(), timer1->isActive(), timer1->remainingTime(), rig.Caption("lblnvotes")});
    });
    ASSERT_TRUE(RunUntil([&] { return ticks.size() >= 2; }));

    for (const Tick& tick : ticks) {
        EXPECT_EQ(tick.count, "0");
        EXPECT_TRUE(tick.restarted);
        // The tick itself takes the 50 ms of its collection pause; a timer
        // restarted at its start would have at most 150 ms left.
        EXPECT_GT(tick.remainingMs, 150);
    }
    // Each tick sent one vote request, with packet number 0, and nothing else.
    EXPECT_EQ(ticks[0].frames, 1u);
    // The total grows from 1 to 2, so the second tick also sent a single frame.
    EXPECT_EQ(ticks[1].frames, 2u);
    for (const auto& frame : rig.Frames(0, 5))
        EXPECT_EQ(frame, (std::vector<std::uint8_t>{0x01, 0x17, 0x01, 0x00, 0x04}));
    EXPECT_FALSE(rig.Label("lblnvotes")->isVisible());
    EXPECT_TRUE(rig.Label("Label3")->isVisible());
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
    EXPECT_FALSE(rig.Timer("tmrShowID")->isActive());
}

// Three votes in one poll: the third is shown, held for 9 s, and then the
// store is emptied and polling begins again.
TEST(Form2, ShowsTheLastOfThreeVotesHoldsItAndReturnsToPolling)
{
    UiRig rig;
    rig.Start();
    ASSERT_TRUE(rig.base.Press(0x111111, 'a'));
    ASSERT_TRUE(rig.base.Press(0x222222, 'b'));
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'c'));
    ASSERT_TRUE(rig.WaitForShowing());
    ASSERT_TRUE(WaitForEcho(rig, 0));

    // The count covers all three votes although only the last is shown.
    EXPECT_EQ(rig.Caption("lblnvotes"), "3");
    EXPECT_EQ(rig.Caption("lblFobcode"), "12ABCD74");
    EXPECT_EQ(rig.Caption("lblVote"), "C");
    EXPECT_FALSE(rig.Label("Label3")->isVisible());
    EXPECT_FALSE(rig.Timer("Timer1")->isActive());
    EXPECT_TRUE(rig.Timer("tmrShowID")->isActive());
    // The store keeps all three votes during the hold; it is emptied only when polling begins
    // again.
    EXPECT_EQ(rig.comms.Votes.VoteCount, 3);
    EXPECT_FALSE(rig.base.Polling()) << "polling was not stopped";
    EXPECT_EQ(rig.LcdWrites(), Echo("C", "12ABCD74"));
    EXPECT_EQ(rig.base.LcdLines()[0], Padded("Vote = C"));
    EXPECT_EQ(rig.base.LcdLines()[1], Padded("ID = 12ABCD74"));
    const auto sent = WithoutLcd(rig.Frames());
    // Only the first two commands are pinned here: the poll that found the votes, then the stop.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_TRUE(frames::IsVoteRequest(sent[0]));
    EXPECT_EQ(sent[1], frames::StopPolling);

    // Nothing happens while the vote is held.
    const std::size_t held = rig.OutputCount();
    // One second is five intervals of Timer1, long enough for a poll that was still running to
    // show up.
    RunFor(1000);
    EXPECT_EQ(rig.OutputCount(), held);

    ASSERT_TRUE(RunUntil([&] { return rig.Timer("Timer1")->isActive(); }, 12000));
    EXPECT_FALSE(rig.Timer("tmrShowID")->isActive());
    EXPECT_EQ(rig.comms.Votes.VoteCount, 0);
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
    EXPECT_EQ(rig.Caption("lblVote"), "");
    EXPECT_TRUE(rig.Label("Label3")->isVisible());
    EXPECT_EQ(rig.LcdWrites(held), IdlePrompt);
    // The same three commands that StartPolling sends during the load, without the extra reset
    // that comes before them there.
    const std::vector<std::vector<std::uint8_t>> begun{frames::ResetVoting, frames::BeginVoting, frames::StartPolling};
    EXPECT_EQ(WithoutLcd(rig.Frames(held)), begun);
    EXPECT_TRUE(rig.base.Polling());

    // Votes 1 and 2 went with the store: the next poll finds nothing.
    const std::size_t polling = rig.OutputCount();
    // Output alone would already be true in the middle of the tick, before the count is shown.
    // Timer1 is restarted as the tick ends, so the two together mean the poll is complete.
    ASSERT_TRUE(RunUntil([&] { return rig.OutputCount() > polling && rig.Timer("Timer1")->isActive(); }));
    EXPECT_EQ(rig.Caption("lblnvotes"), "0");
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
}

struct ShownVote {
    // Without this googletest would print the parameter as raw bytes in its messages.
    friend void PrintTo(const ShownVote& v, std::ostream* os) { *os << v.code << " " << v.answer; }
    std::uint32_t remoteID;
    char answer;
    const char* code;
    const char* letter;
};

class Form2ShowsVote : public ::testing::TestWithParam<ShownVote> {};

// The full path of a vote: a key press on the base, collection by the next poll, the captions,
// then the LCD echo.
TEST_P(Form2ShowsVote, InTheWindowAndOnTheLcd)
{
    const ShownVote& v = GetParam();
    UiRig rig;
    rig.Start();
    ASSERT_TRUE(rig.base.Press(v.remoteID, v.answer));
    ASSERT_TRUE(rig.WaitForShowing());
    ASSERT_TRUE(WaitForEcho(rig, 0));
    EXPECT_EQ(rig.Caption("lblFobcode"), v.code);
    EXPECT_EQ(rig.Caption("lblVote"), v.letter);
    EXPECT_EQ(rig.LcdWrites(), Echo(v.letter, v.code));
}

// The code is the remote ID in hex followed by two digits that are the XOR of its three bytes: for
// 12ABCD, 12 xor AB is B9, and B9 xor CD is 74. Zeros in front fill it up to eight characters, so
// 0x00000F gives F and 0F, joined as F0F and padded to 00000F0F. The cases are named by their
// codes because a test name may not contain the blank used as a letter.
INSTANTIATE_TEST_SUITE_P(LettersAndCodes, Form2ShowsVote,
                         ::testing::Values(ShownVote{0x12ABCD, 'a', "12ABCD74", "A"},
                                           ShownVote{0x0A1B2C, 'b', "0A1B2C3D", "B"},  // 7 characters: one 0 in front
                                           ShownVote{0x00000F, 'c', "00000F0F", "C"},  // 3 characters: five
                                           ShownVote{0x010203, 'd', "01020300", "D"},
                                           ShownVote{0xFFFFFF, 'e', "FFFFFFFF", "E"},
                                           ShownVote{0x102031, 'f', "10203101", " "}),  // answer code 6: a blank
                         [](const auto& info) { return std::string("Code") + info.param.code; });

// What the store holds is shown as it stands, also where the base could
// not have sent it: the steps that cannot use a value skip it alone.
struct StoredVote {
    friend void PrintTo(const StoredVote& v, std::ostream* os) { *os << v.name; }
    const char* name;
    // Signed and full width, so that the table can hold IDs beyond the 24 bits that the other
    // table stays within.
    std::int32_t remoteID;
    std::int16_t answerCode;
    const char* code;
    const char* letter;
};

class Form2ShowsStoredVote : public ::testing::TestWithParam<StoredVote> {};

TEST_P(Form2ShowsStoredVote, SkipsOnlyWhatItCannotShow)
{
    const StoredVote& v = GetParam();
    UiRig rig;
    rig.Start();
    // Appended directly, the vote is found by the next poll although no key was pressed on the
    // base.
    rig.comms.Votes.Append(v.remoteID, v.answerCode);
    ASSERT_TRUE(rig.WaitForShowing());
    ASSERT_TRUE(WaitForEcho(rig, 0));
    EXPECT_EQ(rig.Caption("lblFobcode"), v.code);
    EXPECT_EQ(rig.Caption("lblVote"), v.letter);
    EXPECT_FALSE(rig.Label("Label3")->isVisible());
    EXPECT_EQ(rig.LcdWrites(), Echo(v.letter, v.code));
}

// Answer code 9 leaves the letter empty while the ID is still shown, whereas code 0 gives a blank.
// Longer IDs are not cut: 0x1000000 is seven hex digits, and with 00 behind them the code has nine
// characters.
INSTANTIATE_TEST_SUITE_P(Store, Form2ShowsStoredVote,
                         ::testing::Values(StoredVote{"AnswerCodeOutsideTheTable", 0x12ABCD, 9, "12ABCD74", ""},
                                           StoredVote{"AnswerCodeZero", 0x12ABCD, 0, "12ABCD74", " "},
                                           // Codes of 8 characters or more are shown whole.
                                           StoredVote{"OverflowRemoteID", VoteStore::OverflowRemoteID, 1, "FFFFFC1900",
                                                      "A"},
                                           StoredVote{"RemoteIDAbove24Bits", 0x1000000, 2, "100000000", "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A signed 16-bit count ends at 32767, so 32768 stored votes is the smallest number that does not
// fit. The tick must then behave as if nothing had come in: it shows 0, restarts the timer and
// neither stops polling nor shows a vote, although the store is full of them.
TEST(Form2, PollWhoseCountDoesNotFitIsAPollWithoutVotes)
{
    UiRig rig;
    rig.Start();
    // More votes than a 16-bit count holds: GetVotes fails.
    for (int i = 0; i < 32768; ++i)
        rig.comms.Votes.Append(0x12ABCD, 1);
    QTimer* timer1 = rig.Timer("Timer1");
    int ticks = 0;
    bool restarted = false;
    // Connected after the form's own handler and therefore run after it, so `restarted` tells how
    // the tick left the timer.
    QObject::connect(timer1, &QTimer::timeout, [&] {
        ++ticks;
        restarted = timer1->isActive();
    });
    ASSERT_TRUE(RunUntil([&] { return ticks >= 1; }));
    EXPECT_EQ(rig.Caption("lblnvotes"), "0");
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(rig.Timer("tmrShowID")->isActive());
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
    EXPECT_TRUE(rig.LcdWrites().empty());
    for (const auto& frame : rig.Frames())
        EXPECT_TRUE(frames::IsVoteRequest(frame)) << "only polls were sent";
}

TEST(Form2, CheckBoxClearedAndTickedInBothStates)
{
    UiRig rig;
    rig.Start();
    QCheckBox* ckLCD = CheckBox(rig);

    // Polling: clearing writes the idle prompt, the window keeps what it shows.
    std::size_t mark = rig.OutputCount();
    // click() runs the handler to its end, pauses included, so both LCD lines can be compared as
    // soon as it returns.
    ckLCD->click();
    EXPECT_FALSE(ckLCD->isChecked());
    EXPECT_EQ(rig.LcdWrites(mark), IdlePrompt);
    EXPECT_TRUE(rig.Label("Label3")->isVisible());
    EXPECT_EQ(rig.Caption("lblFobcode"), "");

    // Polling: ticking writes nothing.
    mark = rig.OutputCount();
    ckLCD->click();
    EXPECT_TRUE(ckLCD->isChecked());
    EXPECT_TRUE(rig.LcdWrites(mark).empty());
    // Leaves the box cleared for the next step; the prompt this writes falls before the new mark.
    ckLCD->click();

    // Cleared, a vote is shown in the window only.
    mark = rig.OutputCount();
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
    ASSERT_TRUE(rig.WaitForShowing());
    // An echo that must not come cannot be waited for, so an unwanted one gets 600 ms to appear.
    RunFor(600);
    EXPECT_EQ(rig.Caption("lblFobcode"), "12ABCD74");
    EXPECT_TRUE(rig.LcdWrites(mark).empty());
    EXPECT_EQ(rig.base.LcdLines()[0], Padded("Vote w/ Clicker"));
    EXPECT_EQ(rig.base.LcdLines()[1], Padded("to show ID"));

    // Showing: ticking echoes the vote.
    mark = rig.OutputCount();
    ckLCD->click();
    EXPECT_EQ(rig.LcdWrites(mark), Echo("A", "12ABCD74"));

    // Showing: clearing puts the idle prompt back on the LCD at once; the
    // window still shows the vote.
    mark = rig.OutputCount();
    ckLCD->click();
    EXPECT_EQ(rig.LcdWrites(mark), IdlePrompt);
    EXPECT_EQ(rig.Caption("lblFobcode"), "12ABCD74");
    EXPECT_EQ(rig.Caption("lblVote"), "A");
    // Clearing the box changes the LCD only; the hold goes on and still has to end the showing
    // state.
    EXPECT_TRUE(rig.Timer("tmrShowID")->isActive());
}

// The shared scenarios (tests/bindings/id_window_scenarios.h) on the Qt
// form and its rig, and a QtWindow for the tab chain.
class QtIdWindowDriver final : public testing::bindings::IdWindowDriver {
public:
    sim::SimulatedBase& Receiver() override { return m_rig.base; }
    void Start() override { m_rig.Start(); }
    bool DeliverUntil(const std::function<bool()>& done, int limitMs) override { return RunUntil(done, limitMs); }
    void PressOnTheCheckBox(Key key) override
    {
        // Indexed by the numeric value of Key, so the entries must stay in the order of that
        // enum's values.
        static constexpr Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
        CheckBox(m_rig)->setFocus();
        QTest::keyClick(CheckBox(m_rig), keys[static_cast<int>(key)]);
        // Gives whatever the key set off time to finish before the scenario looks at the result.
        RunFor(500);
    }
    bool Ticked() const override { return CheckBox(m_rig)->isChecked(); }
    void ClearQuietly() override
    {
        // With its signals blocked the box changes without running the form's handler, so no idle
        // prompt is written.
        const QSignalBlocker quiet(CheckBox(m_rig));
        CheckBox(m_rig)->setChecked(false);
    }
    bool WindowShown() const override { return m_rig.form->isVisible(); }
    bool Ended() const override { return m_rig.end.Ends() > 0; }
    bool Showing() const override { return m_rig.Timer("tmrShowID")->isActive(); }
    // Round the focus chain from the chain's first control.
    std::vector<std::string> TabStops(const WindowLayout& layout) override
    {
        // Builds a separate window from the given layout; the rig's form plays no part here. The
        // names are copied into strings because this window is gone on return.
        QtWindow window(layout);
        const std::vector<const ControlLayout*> chain = TabChain(layout);
        std::vector<std::string> order;
        if (chain.empty())
            return order;
        // The name is passed with its length, so it need not end in a zero byte.
        QWidget* first = window.findChild<QWidget*>(
            QString::fromUtf8(chain.front()->name.data(), static_cast<qsizetype>(chain.front()->name.size())));
        // An empty result stands for a first control that was not found, and cannot match a chain
        // that has entries.
        if (first == nullptr)
            return order;
        QWidget* widget = first;
        // Follows the ring of focus until it is back at the first control. If it never gets there,
        // the limit stops it one name past the expected number, which is enough to make the
        // comparison fail.
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order.push_back(widget->objectName().toStdString());
            widget = widget->nextInFocusChain();
        } while (widget != first && order.size() <= chain.size());
        return order;
    }

private:
    UiRig m_rig;
};

OMBRIVOTE_RUN_SCENARIOS(Qt, IdWindow, QtIdWindowDriver, testing::bindings::IdWindowScenarios,
                        testing::bindings::IdWindowToolkitOnly)

struct CloseCase {
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool voteShown;
};

class Form2Closing : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Form2Closing, WritesTheClosingTextResetsAndEnds)
{
    UiRig rig;
    rig.Start();
    if (GetParam().voteShown) {
        ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
        ASSERT_TRUE(rig.WaitForShowing());
        ASSERT_TRUE(WaitForEcho(rig, 0));
    } else {
        // Longer than the 200 ms interval of Timer1, so polling is well under way when the close
        // comes.
        RunFor(300);
    }
    const std::size_t mark = rig.OutputCount();
    // Read before the close, because the length of the wait at the end depends on the state that
    // was interrupted.
    const bool showing = rig.Timer("tmrShowID")->isActive();
    EXPECT_EQ(showing, GetParam().voteShown);

    // The whole closing sequence runs inside close(), so frames, LCD text and the end can be
    // checked right after it.
    EXPECT_TRUE(rig.form->close()) << "the close was refused";
    EXPECT_FALSE(rig.form->isVisible());
    ASSERT_EQ(rig.end.Ends(), 1);

    const auto sent = WithoutLcd(rig.Frames(mark));
    // Both starting states must give the same four commands: even with a vote on show and polling
    // already stopped, the stop and the two collecting requests are sent again.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], frames::StopPolling);
    EXPECT_TRUE(frames::IsVoteRequest(sent[1]));
    EXPECT_TRUE(frames::IsVoteRequest(sent[2]));
    EXPECT_EQ(sent[3], frames::ResetVoting);
    EXPECT_EQ(rig.LcdWrites(mark), ClosingText);
    // ResetVoting is the last thing sent, after the closing text.
    EXPECT_EQ(rig.Frames(mark).back(), frames::ResetVoting);
    // The output recorded at the moment of the end is already all there is.
    EXPECT_EQ(rig.end.OutputAtEnd().size(), rig.OutputCount());

    // After the end nothing runs: no poll, no end of the showing state.
    RunFor(showing ? 9500 : 600);
    // The wait outlasts what could still fire: 9500 ms covers the 9000 ms hold, and 600 ms covers
    // three intervals of Timer1.
    EXPECT_EQ(rig.OutputCount(), rig.end.OutputAtEnd().size());
    EXPECT_EQ(rig.end.Ends(), 1);
    EXPECT_EQ(rig.base.LcdLines()[0], "Ombrivote System");
    EXPECT_EQ(rig.base.LcdLines()[1], "    USB Base    ");
}

INSTANTIATE_TEST_SUITE_P(States, Form2Closing,
                         ::testing::Values(CloseCase{"Polling", false}, CloseCase{"Showing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form2, ReleaseRunsTheTerminateHandlerAndUnloadsTheOtherWindows)
{
    UiRig rig;
    rig.Start();
    // A plain widget unknown to the form, standing for any other open window of the program.
    QWidget other;
    other.show();
    int otherClosed = 0;
    // Counts close events without consuming them: returning false passes each one on, so the
    // widget still closes as usual.
    struct CloseCounter : QObject {
        int& count;
        explicit CloseCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Close;
            return false;
        }
    } counter(otherClosed);
    other.installEventFilter(&counter);

    const std::size_t mark = rig.OutputCount();
    // Sends the same commands and closing text as closing the window does, but leaves the program
    // running.
    rig.form->Release();

    const auto sent = WithoutLcd(rig.Frames(mark));
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], frames::StopPolling);
    EXPECT_TRUE(frames::IsVoteRequest(sent[1]));
    EXPECT_TRUE(frames::IsVoteRequest(sent[2]));
    EXPECT_EQ(sent[3], frames::ResetVoting);
    EXPECT_EQ(rig.LcdWrites(mark), ClosingText);
    EXPECT_EQ(rig.end.Ends(), 0) << "the release does not end the program";
    // Exactly one close event: the window is unloaded once, not merely hidden.
    EXPECT_EQ(otherClosed, 1);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(rig.Timer("Timer1")->isActive());

    // A second release does nothing.
    const std::size_t after = rig.OutputCount();
    rig.form->Release();
    EXPECT_EQ(rig.OutputCount(), after);
}

}  // namespace
}  // namespace ombrivote
