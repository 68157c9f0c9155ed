// Handlers that run inside the pauses of another handler.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QMetaObject>
#include <QTimer>

#include "tests/support/ui_rig.h"

namespace ombrivote {
namespace {

using testing::LcdWrite;
using testing::Padded;
using testing::RunFor;
using testing::RunUntil;
using testing::UiRig;
namespace frames = testing::frames;

QCheckBox* CheckBox(const UiRig& rig)
{
    return rig.form->findChild<QCheckBox*>("ckLCD");
}

// Runs `action` at the next delivery of events, i.e. inside whatever wait
// comes next.
void Soon(QObject* context, std::function<void()> action)
{
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

TEST(Form2Nesting, CheckBoxClearedDuringTheEchoOfAVote)
{
    UiRig rig;
    rig.Start();
    QCheckBox* ckLCD = CheckBox(rig);
    bool clicked = false;
    rig.backend.onWrite = [&](const std::vector<std::uint8_t>& frame) {
        // Right after line 1 of the echo: the click comes in its 30 ms pause.
        if (!clicked && frames::IsLcdLine(frame) && std::string(frame.begin() + 2, frame.begin() + 8) == "Vote =") {
            clicked = true;
            Soon(ckLCD, [ckLCD] { ckLCD->click(); });
        }
    };
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
    ASSERT_TRUE(RunUntil([&] { return rig.LcdWrites().size() >= 4; }, 5000));
    RunFor(300);

    // The nested idle prompt falls between the two lines of the echo, which
    // then goes on with its second line.
    const std::vector<LcdWrite> expected{{1, Padded("Vote = A")},
                                         {1, Padded("Vote w/ Clicker")},
                                         {2, Padded("to show ID")},
                                         {2, Padded("ID = 12ABCD74")}};
    EXPECT_EQ(rig.LcdWrites(), expected);
    EXPECT_EQ(rig.base.LcdLines()[0], Padded("Vote w/ Clicker"));
    EXPECT_EQ(rig.base.LcdLines()[1], Padded("ID = 12ABCD74"));
    EXPECT_FALSE(ckLCD->isChecked());
    EXPECT_EQ(rig.Caption("lblFobcode"), "12ABCD74");
    EXPECT_TRUE(rig.Timer("tmrShowID")->isActive());
}

TEST(Form2Nesting, WindowClosedDuringTheEchoOfAVote)
{
    // The close comes in the 30 ms pause after the echo's first line: the
    // closing sequence runs whole, and the echo never writes its second line.
    UiRig rig;
    rig.Start();
    bool closed = false;
    rig.backend.onWrite = [&](const std::vector<std::uint8_t>& frame) {
        if (!closed && frames::IsLcdLine(frame) && std::string(frame.begin() + 2, frame.begin() + 8) == "Vote =") {
            closed = true;
            Soon(rig.form.get(), [&rig] { rig.form->close(); });
        }
    };
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'b'));
    ASSERT_TRUE(RunUntil([&] { return rig.end.Ended(); }, 5000));
    RunFor(600);

    EXPECT_EQ(rig.LcdWrites(),
              (std::vector<LcdWrite>{{1, Padded("Vote = B")}, {1, "Ombrivote System"}, {2, "    USB Base    "}}));
    EXPECT_EQ(rig.Frames().back(), frames::ResetVoting);
    EXPECT_EQ(rig.end.Ends(), 1);
    EXPECT_EQ(rig.end.OutputAtEnd().size(), rig.OutputCount()) << "nothing reaches the base after the end";
    EXPECT_EQ(rig.base.LcdLines()[1], "    USB Base    ");
}

TEST(Form2Nesting, WindowClosedDuringAPoll)
{
    UiRig rig;
    rig.Start();
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
    bool closed = false;
    rig.backend.onWrite = [&](const std::vector<std::uint8_t>& frame) {
        // The vote request of a tick: the close comes in the poll's pause.
        if (!closed && frames::IsVoteRequest(frame)) {
            closed = true;
            Soon(rig.form.get(), [&rig] { rig.form->close(); });
        }
    };
    ASSERT_TRUE(RunUntil([&] { return rig.end.Ended(); }, 5000));
    RunFor(600);

    // The poll's request, then the whole closing sequence, then nothing.
    const auto sent = rig.Frames();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_TRUE(frames::IsVoteRequest(sent[0]));
    EXPECT_EQ(sent[1], frames::StopPolling);
    EXPECT_TRUE(frames::IsVoteRequest(sent[2]));
    EXPECT_TRUE(frames::IsVoteRequest(sent[3]));
    EXPECT_EQ(rig.LcdWrites(), (std::vector<LcdWrite>{{1, "Ombrivote System"}, {2, "    USB Base    "}}));
    EXPECT_EQ(sent[6], frames::ResetVoting);
    EXPECT_EQ(rig.end.Ends(), 1);
    EXPECT_EQ(rig.end.OutputAtEnd().size(), rig.OutputCount());

    // The interrupted tick never resumed: the count was not shown, nor the
    // vote that the closing sequence collected.
    EXPECT_EQ(rig.Caption("lblnvotes"), "Label3");
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
    EXPECT_FALSE(rig.Timer("Timer1")->isActive());
    EXPECT_FALSE(rig.Timer("tmrShowID")->isActive());
    EXPECT_FALSE(rig.form->isVisible());
}

// The check box ticked shortly before the 9 s run out: the end of the
// showing state runs inside the echo's first pause, and the echo goes on
// with the emptied captions.
TEST(Form2Nesting, HoldRunsOutDuringTheEchoOfTheCheckBox)
{
    UiRig rig;
    rig.Start();
    QCheckBox* ckLCD = CheckBox(rig);
    ckLCD->click();  // cleared: the vote is not echoed when shown
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'a'));
    ASSERT_TRUE(rig.WaitForShowing());
    QTimer* tmrShowID = rig.Timer("tmrShowID");

    bool clickedWhileShowing = false;
    std::size_t mark = 0;
    QTimer::singleShot(std::max(0, tmrShowID->remainingTime() - 60), Qt::PreciseTimer, [&] {
        clickedWhileShowing = tmrShowID->isActive() && rig.Caption("lblFobcode") == "12ABCD74";
        mark = rig.OutputCount();
        ckLCD->click();
    });
    ASSERT_TRUE(RunUntil([&] { return mark > 0 && rig.LcdWrites(mark).size() >= 4; }, 12000));
    ASSERT_TRUE(clickedWhileShowing) << "the click came too late to nest the end of the hold";

    const std::vector<LcdWrite> expected{
        {1, Padded("Vote w/ Clicker")}, {2, Padded("to show ID")}, {1, Padded("Vote = ")}, {2, Padded("ID = ")}};
    EXPECT_EQ(rig.LcdWrites(mark), expected);
    // BeginPolling ran between the idle prompt and the echo's first line.
    const auto sent = rig.Frames(mark, 18);
    const auto at = [&](std::size_t i) { return std::vector<std::uint8_t>(sent[i].begin(), sent[i].begin() + 5); };
    std::size_t i = 0;
    while (i < sent.size() && !(frames::IsLcdLine(sent[i]) && sent[i][1] == 0x14))
        ++i;
    ASSERT_LT(i + 3, sent.size());
    EXPECT_EQ(at(i + 1), frames::ResetVoting);
    EXPECT_EQ(at(i + 2), frames::BeginVoting);
    EXPECT_EQ(at(i + 3), frames::StartPolling);

    EXPECT_EQ(rig.base.LcdLines()[0], Padded("Vote = "));
    EXPECT_EQ(rig.base.LcdLines()[1], Padded("ID = "));
    EXPECT_FALSE(tmrShowID->isActive());
    EXPECT_EQ(rig.Caption("lblFobcode"), "");
    EXPECT_TRUE(rig.Label("Label3")->isVisible());
    EXPECT_EQ(rig.comms.Votes.VoteCount, 0);
    // Back in the polling state: polls follow.
    const std::size_t polling = rig.OutputCount();
    ASSERT_TRUE(RunUntil([&] { return rig.OutputCount() > polling; }, 2000));
    EXPECT_TRUE(frames::IsVoteRequest(rig.Frames(polling).front()));
}

}  // namespace
}  // namespace ombrivote
