/*
 * Checks the window that stands for a base and its remotes, from both of its sides. In one
 * direction the tests drive the rig's API and read the window's labels; in the other they click or
 * type in the window and read the votes back through the API or the base. Both ends share the one
 * simulated base of the rig, and a press becomes a vote only after StartPolling().
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/sim_rig.h"
#include "ui/qt/virtual_base_window.h"

namespace ombrivote {
namespace {

using testing::SimRig;

class VirtualBaseWindowTest : public ::testing::Test {
protected:
    // Remotes count from 1 in the object names: Answer(1, 'B') looks for "remote1AnswerB". A name
    // that does not exist gives null, which the callers would dereference.
    QPushButton* Answer(int remote, char letter)
    {
        return window.findChild<QPushButton*>(QStringLiteral("remote%1Answer%2").arg(remote).arg(QChar(letter)));
    }
    QString Text(const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); }

    // Declared before the window, which is built on rig.base: members are constructed in this
    // order and destroyed in reverse, so the base outlives its window.
    SimRig rig;
    VirtualBaseWindow window{rig.base};
};

TEST_F(VirtualBaseWindowTest, ShowsTheLcdTheFrequencyPairAndPolling)
{
    EXPECT_EQ(Text("polling"), QStringLiteral("no"));
    EXPECT_EQ(Text("frequencyPair"), QStringLiteral("not set"));

    rig.api.StartPolling();
    rig.api.SetFrequency(2, 3);
    rig.api.WriteLCD1("Hello");
    rig.api.WriteLCD2("Sixteen chars..!");
    // The labels are read straight after this call, with no event loop run in between to update
    // them.
    window.Refresh();

    EXPECT_EQ(Text("polling"), QStringLiteral("yes"));
    EXPECT_EQ(Text("frequencyPair"), QStringLiteral("C / D"));
    // "Hello" has 5 characters and is filled up with 11 blanks to the 16 of an LCD line.
    EXPECT_EQ(Text("lcdLine1"), QStringLiteral("Hello           "));
    EXPECT_EQ(Text("lcdLine2"), QStringLiteral("Sixteen chars..!"));
}

TEST_F(VirtualBaseWindowTest, AnswerButtonsVoteWithTheRemotesID)
{
    rig.api.StartPolling();
    window.findChild<QLineEdit*>(QStringLiteral("remoteID1"))->setText(QStringLiteral("00ff01"));
    Answer(1, 'B')->click();
    Answer(2, 'F')->click();
    window.findChild<QLineEdit*>(QStringLiteral("remoteID3"))->clear();
    Answer(3, 'A')->click();  // an empty ID is remote 0, which the program skips

    EXPECT_EQ(Text("remote1LastPress"), QStringLiteral("sent B"));
    // Three clicks but two votes, as the empty ID is skipped. Answers count from 1, so B is 2 and
    // F is 6; remote 2 votes with the ID its box held from the start.
    ASSERT_EQ(rig.api.GetVotes(), 2);
    EXPECT_EQ(rig.api.GetRemoteID(1), 0x00FF01);
    EXPECT_EQ(rig.api.GetVote(1), 2);
    EXPECT_EQ(rig.api.GetRemoteID(2), 0x0A1B2C);
    EXPECT_EQ(rig.api.GetVote(2), 6);
}

// Typing into a remote's box, through the toolkit: upper case, and its
// buttons off until the ID is whole.
TEST_F(VirtualBaseWindowTest, TypedIDsAreShownInUpperCaseAndAnIncompleteOneDisablesItsButtons)
{
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("remoteID2"));
    box->clear();
    QTest::keyClicks(box, "ab12c");
    EXPECT_EQ(box->text(), QStringLiteral("AB12C"));
    // Five digits are one short of a whole ID.
    EXPECT_FALSE(Answer(2, 'A')->isEnabled());
    EXPECT_TRUE(Answer(1, 'A')->isEnabled()) << "another remote's buttons changed";
    QTest::keyClicks(box, "d");
    EXPECT_EQ(box->text(), QStringLiteral("AB12CD"));
    EXPECT_TRUE(Answer(2, 'A')->isEnabled());
    // RemoteID() counts from 0 while the object names count from 1, so index 1 is the box
    // "remoteID2".
    EXPECT_EQ(window.RemoteID(1), 0xAB12CDu);
}

// A character taken out or raised while it is typed leaves the cursor where
// the typing goes on, also in the middle of the ID.
TEST_F(VirtualBaseWindowTest, TypingGoesOnWhereTheCursorIsAfterACorrection)
{
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("remoteID3"));
    box->setText(QStringLiteral("12CD"));
    box->setCursorPosition(2);
    // The cursor stands between "12" and "CD". The z is no hex digit and is dropped, then A and B
    // go in, which leaves the cursor at 2 + 2 = 4.
    QTest::keyClicks(box, "zab");
    EXPECT_EQ(box->text(), QStringLiteral("12ABCD"));
    EXPECT_EQ(box->cursorPosition(), 4);
}

TEST_F(VirtualBaseWindowTest, APressWhileTheBaseDoesNotPollIsNotTaken)
{
    // StartPolling() is left out on purpose: the click must leave no vote pending for a later
    // poll.
    Answer(4, 'C')->click();
    EXPECT_EQ(Text("remote4LastPress"), QStringLiteral("not polling"));
    EXPECT_EQ(rig.base.PendingVotes(), 0u);
}

}  // namespace
}  // namespace ombrivote
