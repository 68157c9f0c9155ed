// The demo's road of one vote, on the real clock and Qt's event loop: a press
// on the virtual base reaches the ID window through its own polling, and the
// echo comes back to the base's LCD.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/base_stack.h"
#include "ui/qt/form1.h"
#include "ui/qt/form2.h"
#include "tests/ui/ui_rig.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "sim/virtual_base_window.h"

namespace ombrivote {
namespace {

// Generous: the start takes about 0.7 s and a poll 0.2 s; only a program
// that never shows the vote runs into it.
constexpr int PatienceMs = 10000;

TEST(VotePath, APressOnTheVirtualBaseIsShownInTheIdWindowAndOnTheLcd)
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    testing::BaseSnapshotEnd end(base);
    BaseStack stack(bus, end);
    sim::VirtualBaseWindow virtualBase(base);
    Form1 form1(stack.api, stack.comms, end);
    form1.LoadAndShow();
    ASSERT_NE(form1.IdWindow(), nullptr);
    ASSERT_TRUE(base.Polling());

    auto* answerC = virtualBase.findChild<QPushButton*>(QStringLiteral("remote1AnswerC"));
    ASSERT_NE(answerC, nullptr);
    answerC->click();  // remote 12ABCD

    auto* lblFobcode = form1.IdWindow()->findChild<QLabel*>(QStringLiteral("lblFobcode"));
    auto* lblVote = form1.IdWindow()->findChild<QLabel*>(QStringLiteral("lblVote"));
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

}  // namespace
}  // namespace ombrivote
