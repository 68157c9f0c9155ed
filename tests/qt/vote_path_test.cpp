// The demo's road of one vote, on the real clock and Qt's event loop: a press
// on the virtual base reaches the ID window through its own polling, and the
// echo comes back to the base's LCD.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/ui_rig.h"
#include "tests/support/window_system_close.h"
#include "ui/qt/form1.h"
#include "ui/qt/form2.h"
#include "ui/qt/qt_demo_windows.h"
#include "ui/qt/virtual_base_window.h"

namespace ombrivote {
namespace {

// Generous: the start takes about 0.7 s and a poll 0.2 s; only a program
// that never shows the vote runs into it.
constexpr int PatienceMs = 10000;

// The demo as it starts: its windows on a simulated base, Form1 loaded.
class VotePath : public ::testing::Test {
protected:
    VotePath() { bus.AddBase(base); }
    void SetUp() override
    {
        windows.virtualBase.show();
        windows.program.Start();
        ASSERT_TRUE(windows.program.IdWindow().isVisible());
        ASSERT_TRUE(base.Polling());
    }

    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    testing::BaseSnapshotEnd end{base};
    DemoWindows windows{bus, base, end};
};

TEST_F(VotePath, APressOnTheVirtualBaseIsShownInTheIdWindowAndOnTheLcd)
{
    VirtualBaseWindow& virtualBase = windows.virtualBase;
    Form2& idWindow = windows.program.IdWindow();

    auto* answerC = virtualBase.findChild<QPushButton*>(QStringLiteral("remote1AnswerC"));
    ASSERT_NE(answerC, nullptr);
    answerC->click();  // remote 12ABCD

    auto* lblFobcode = idWindow.findChild<QLabel*>(QStringLiteral("lblFobcode"));
    auto* lblVote = idWindow.findChild<QLabel*>(QStringLiteral("lblVote"));
    ASSERT_TRUE(lblFobcode && lblVote);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lblFobcode->text().isEmpty(); }, PatienceMs));
    EXPECT_EQ(lblFobcode->text(), QStringLiteral("12ABCD74"));
    EXPECT_EQ(lblVote->text(), QStringLiteral("C"));

    auto* lcdLine2 = virtualBase.findChild<QLabel*>(QStringLiteral("lcdLine2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lcdLine2->text() == QStringLiteral("ID = 12ABCD74   "); }, PatienceMs))
        << lcdLine2->text().toStdString();
    EXPECT_EQ(virtualBase.findChild<QLabel*>(QStringLiteral("lcdLine1"))->text(), QStringLiteral("Vote = C        "));
    EXPECT_FALSE(end.Ended());
}

// The user closes the virtual base (its frame's close button): the demo
// ends as it does when the ID window is closed, with the closing text on
// the base's LCD.
TEST_F(VotePath, ClosingTheVirtualBaseEndsTheDemoAsClosingTheIdWindowDoes)
{
    EXPECT_TRUE(testing::WindowSystemClose(windows.virtualBase));
    EXPECT_EQ(end.Ends(), 1);
    EXPECT_FALSE(windows.program.IdWindow().isVisible());
    EXPECT_EQ(base.LcdLines()[0], "Ombrivote System");
    EXPECT_EQ(base.LcdLines()[1], "    USB Base    ");
    EXPECT_FALSE(base.Polling());
}

}  // namespace
}  // namespace ombrivote
