/*
 * Checks how the virtual base window turns base state into text and button clicks into votes. Two
 * plain tests run the text helpers over tables. The fixture tests drive one simulated base from
 * both sides: through the rig's API as the program would, and through the window's widgets, found
 * by object name. Labels and votes read back show whether the two sides agree.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/support/sim_rig.h"
#include "sim/virtual_base_window.h"

namespace ombrivote::sim {
namespace {

using testing::SimRig;

TEST(FrequencyPairText, ShowsLettersAndBytesOutOfRangeInHex)
{
    struct Case {
        std::pair<std::uint8_t, std::uint8_t> pair;
        const char* text;
    };
    // The first byte has letters from 0x21 (A) to 0x24 (D), the second from 0x41 (A). Each byte
    // falls back to hex by itself, so 0x25 with 0x41 gives "0x25 / A".
    const Case cases[] = {
        {{0x00, 0x00}, "not set"},
        {{0x21, 0x41}, "A / A"},
        {{0x24, 0x43}, "D / C"},
        {{0x25, 0x41}, "0x25 / A"},
        {{0x41, 0x21}, "0x41 / 0x21"},
        {{0x20, 0x45}, "0x20 / 0x45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyPairText(c.pair), QString::fromLatin1(c.text)) << c.text;
}

TEST(LcdLineText, ReadsTheBytesAsWindows1252)
{
    struct Case {
        std::string bytes;
        QString text;
    };
    // The literal is split after \xDF because a hex escape would also swallow the "e". Bytes
    // without a printable character become middle dots.
    const Case cases[] = {
        {"Vote w/ Clicker ", "Vote w/ Clicker "},
        {"Gr\xFC\xDF" "e", QString::fromUtf8("Grüße")},
        {"\x80 \x99 \x9F", QString::fromUtf8("€ ™ Ÿ")},
        {"\x81\x07\x7F", QString::fromUtf8("···")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LcdLineText(c.bytes), c.text) << c.bytes;
}

class VirtualBaseWindowTest : public ::testing::Test {
protected:
    QPushButton* Answer(int remote, char letter)
    {
        return window.findChild<QPushButton*>(QStringLiteral("remote%1Answer%2").arg(remote).arg(QChar(letter)));
    }
    QString Text(const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); }

    // Must stay declared before the window, which is built on rig.base and has to be destroyed
    // first.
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
    window.Refresh();

    EXPECT_EQ(Text("polling"), QStringLiteral("yes"));
    EXPECT_EQ(Text("frequencyPair"), QStringLiteral("C / D"));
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
    // Three clicks give two votes; the assertion stops the test before votes that do not exist are
    // read.
    ASSERT_EQ(rig.api.GetVotes(), 2);
    EXPECT_EQ(rig.api.GetRemoteID(1), 0x00FF01);
    EXPECT_EQ(rig.api.GetVote(1), 2);
    EXPECT_EQ(rig.api.GetRemoteID(2), 0x0A1B2C);
    EXPECT_EQ(rig.api.GetVote(2), 6);
}

TEST_F(VirtualBaseWindowTest, APressWhileTheBaseDoesNotPollIsNotTaken)
{
    Answer(4, 'C')->click();
    EXPECT_EQ(Text("remote4LastPress"), QStringLiteral("not polling"));
    // The press is dropped, not queued for a later poll.
    EXPECT_EQ(rig.base.PendingVotes(), 0u);
}

}  // namespace
}  // namespace ombrivote::sim
