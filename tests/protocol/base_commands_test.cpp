/*
 * Checks the bytes, the pauses and the effects of the commands sent to a simulated base. Each test
 * builds its own SimRig, calls the api or the comms object, and then reads back what the recorder
 * saw, with the time of each write, and what the base made of it. The expected frames start at the
 * 0x01 that follows a report's leading byte, so an index into a whole report is one higher than in
 * a frame. ExpectedPacket is the state that the polling commands share: a reset zeroes it and a
 * vote request sends it.
 */
#include <gtest/gtest.h>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Neither cuts nor pads, so the caller must pass exactly sixteen characters to get the 18 bytes
// that Frames(18) returns.
Bytes LcdFrame(std::uint8_t command, std::string_view line16)
{
    Bytes frame{0x01, command};
    frame.insert(frame.end(), line16.begin(), line16.end());
    return frame;
}

TEST(WriteLCD, CutsOrPadsToSixteenCharactersThenPausesThirtyMs)
{
    struct Case {
        int line;
        std::string text;
        std::string sent;
    };
    // The last text is UTF-8: é becomes the single byte E9, € becomes 80, and 日, which
    // Windows-1252 lacks, becomes a question mark. That makes ten characters, so six spaces
    // follow.
    const Case cases[] = {
        {1, "", "                "},
        {2, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {1, "Ombrivote System", "Ombrivote System"},
        {2, "to show ID", "to show ID      "},
        {1, "Vote = ", "Vote =          "},
        {2, "Caf\xC3\xA9 \xE2\x82\xAC 5 \xE6\x97\xA5", "Caf\xE9 \x80 5 ?      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SimRig rig;
        const double start = rig.time.NowMs();
        if (c.line == 1)
            rig.api.WriteLCD1(c.text);
        else
            rig.api.WriteLCD2(c.text);

        const std::uint8_t command = c.line == 1 ? 0x13 : 0x14;
        ASSERT_EQ(rig.Frames(18).size(), 1u);
        EXPECT_EQ(rig.Frames(18)[0], LcdFrame(command, c.sent));
        EXPECT_EQ(rig.Frames(64)[0][18], 0) << "nothing past the sixteenth character";
        EXPECT_EQ(rig.base.LcdLines()[c.line - 1], c.sent);
        EXPECT_EQ(rig.time.NowMs() - start, 30.0);
    }
}

TEST(WriteLCD, StillPausesWhenTheBaseIsGone)
{
    SimRig rig;
    rig.base.Unplug();
    const double start = rig.time.NowMs();
    rig.api.WriteLCD1("Vote w/ Clicker");
    EXPECT_TRUE(rig.recorder.Writes().empty());
    EXPECT_EQ(rig.time.NowMs() - start, 30.0);
}

TEST(SetFrequency, SendsTheCodesAsLettersAfterFiftyMs)
{
    struct Case {
        std::int16_t f1, f2;
        std::uint8_t b2, b3;
    };
    // The first byte is 0x21 + f1 and the second 0x41 + f2, so 1 and 2 give 0x22 and 0x43. Unequal
    // codes would also show the two being swapped.
    const Case cases[] = {{0, 0, 0x21, 0x41}, {3, 3, 0x24, 0x44}, {1, 2, 0x22, 0x43}};
    for (const Case& c : cases) {
        SimRig rig;
        const double start = rig.time.NowMs();
        rig.api.SetFrequency(c.f1, c.f2);
        ASSERT_EQ(rig.recorder.Writes().size(), 1u);
        EXPECT_EQ(rig.recorder.Writes()[0].atMs - start, 50.0);
        EXPECT_EQ(rig.Frames(5)[0], (Bytes{0x01, 0x10, c.b2, c.b3, 0x00}));
        EXPECT_EQ(rig.base.FrequencyPair(), std::make_pair(c.b2, c.b3));
    }
}

TEST(BeginPolling, SendsResetBeginAndStartWithTheirPausesAndLeavesPacketZero)
{
    SimRig rig;
    // Any value but zero will do: it shows that the start itself clears the number.
    rig.comms.ExpectedPacket = 9;
    const double start = rig.time.NowMs();

    rig.api.StartPolling();

    const auto& writes = rig.recorder.Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(rig.Frames(6), (std::vector<Bytes>{
                                 {0x01, 0x17, 0x03, 0x00, 0x00, 0x00},
                                 {0x01, 0x17, 0x05, 0x00, 0x00, 0x00},
                                 {0x01, 0x11, 0x00, 0x05, 0x00, 0x00},  // byte 3 left over from 17 05
                             }));
    EXPECT_EQ(writes[0].atMs - start, 0.0);
    EXPECT_EQ(writes[1].atMs - writes[0].atMs, 50.0);
    EXPECT_EQ(writes[2].atMs - writes[1].atMs, 100.0);
    EXPECT_EQ(rig.comms.ExpectedPacket, 0);
    EXPECT_TRUE(rig.base.Polling());
    for (std::size_t i = 6; i < 65; ++i)
        EXPECT_EQ(rig.base.OutputReports()[2][i], 0) << "index " << i;
}

TEST(RequestVotes, CarriesExpectedPacketAndDrainsStaleReportsFirst)
{
    SimRig rig;
    rig.api.StartPolling();
    rig.comms.RequestVotes();
    EXPECT_EQ(rig.Frames(5).back(), (Bytes{0x01, 0x17, 0x01, 0x00, 0x04}));

    // The reset has to come before the assignment, because it sets ExpectedPacket back to 0.
    rig.comms.ResetVoting();
    rig.comms.ExpectedPacket = 0xC8;
    rig.Queue(VotePacketReport(0, 0xC8, 0xC9, {{'a', 1}}));  // stale: flushed unread
    rig.comms.RequestVotes();
    EXPECT_EQ(rig.Frames(5).back(), (Bytes{0x01, 0x17, 0x01, 0xC8, 0x04}));
    // The stale packet carries the very number now expected, so a later collection would have
    // accepted it had the flush not come before the request.
    EXPECT_EQ(rig.base.QueuedReports(), 1u) << "only the base's answer to this request";
    EXPECT_EQ(rig.comms.Votes.VoteCount, 0);
}

TEST(ResetVoting, FlushesSendsResetAndZeroesExpectedPacket)
{
    SimRig rig;
    rig.comms.ExpectedPacket = 42;
    for (int i = 0; i < 5; ++i)
        rig.Queue(sim::Report{0, 0x02, 0x99});
    rig.comms.ResetVoting();
    EXPECT_EQ(rig.Frames(3), (std::vector<Bytes>{{0x01, 0x17, 0x03}}));
    EXPECT_EQ(rig.comms.ExpectedPacket, 0);
    EXPECT_TRUE(rig.link.ReplySeen()) << "the base's answer was taken by the wait";
    EXPECT_EQ(rig.base.QueuedReports(), 0u);
}

}  // namespace
}  // namespace ombrivote::testing
