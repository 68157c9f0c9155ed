// Handlers that run inside a wait and call the protocol again share
// ExpectedPacket, the vote store and the link with the interrupted call.
#include <gtest/gtest.h>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

TEST(Nesting, APollInsideThePauseOfAnotherPollTakesTheVoteOnce)
{
    SimRig rig;
    rig.api.StartPolling();
    ASSERT_TRUE(rig.base.Press(0x0A0A0A, 'a'));
    // The outer poll's request is answered; during its 50 ms pause a nested
    // poll flushes that answer, asks again with the same number and stores
    // the re-sent packet. The outer collection then finds nothing left.
    std::optional<std::int16_t> nested;
    rig.time.At(rig.time.NowMs() + 20, [&] { nested = rig.api.GetVotes(); });

    const std::optional<std::int16_t> outer = rig.api.GetVotes();

    EXPECT_EQ(nested, std::optional<std::int16_t>(1));
    EXPECT_EQ(outer, std::optional<std::int16_t>(1));
    EXPECT_EQ(rig.comms.Votes.VoteCount, 1);
    EXPECT_EQ(rig.comms.ExpectedPacket, 1);
}

TEST(Nesting, AResetInsideATakeIsSeenByTheInterruptedCollection)
{
    // The collection takes packet 0 while expecting 7; inside that very take
    // a handler resets voting, which drains packet 1 and sets ExpectedPacket
    // to 0 before the comparison. Packet 0 is then accepted, packet 1 is gone.
    SimRig rig;
    rig.comms.ExpectedPacket = 7;
    rig.Queue(VotePacketReport(1, 0, 1, {{'b', 0x000B0B}}));
    rig.Queue(VotePacketReport(0, 1, 2, {{'c', 0x000C0C}}));
    int resets = 0;
    rig.time.Soon([&] {
        ++resets;
        rig.comms.ResetVoting();
    });

    rig.comms.CollectVotes();

    EXPECT_EQ(resets, 1);
    EXPECT_EQ(rig.comms.Votes.VoteCount, 1);
    EXPECT_EQ(rig.api.GetRemoteID(1), 0x000B0B);
    EXPECT_EQ(rig.comms.ExpectedPacket, 1);
    EXPECT_EQ(rig.Frames(3), (std::vector<std::vector<std::uint8_t>>{{0x01, 0x17, 0x03}}));
}

TEST(Nesting, ACommandInsideTheReplyWaitBuildsItsOwnFrame)
{
    // An LCD write runs inside the wait of the start command; the start
    // frame and the LCD frame each go out whole, in the order written.
    SimRig rig(false);
    sim::SimulatedHidBus::Device silent;
    silent.path = "/dev/hidraw0";
    silent.vendorID = 0x1881;
    silent.productID = 0x0150;
    silent.caps = {65, 65};
    rig.bus.AddDevice(silent);  // never answers: the wait runs its ten cycles
    ASSERT_TRUE(rig.api.FindBase());
    rig.time.Soon([&] { rig.api.WriteLCD1("nested"); });

    ReportBuffer frame = NewCommandFrame(Frame::StartPolling);
    frame[3] = 0x05;
    rig.link.SendCommandAwaitReply(frame);

    const auto& writes = rig.recorder.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(writes[0].bytes.begin(), writes[0].bytes.begin() + 5),
              (std::vector<std::uint8_t>{0x00, 0x01, 0x11, 0x00, 0x05}));
    EXPECT_EQ(std::string(writes[1].bytes.begin() + 3, writes[1].bytes.begin() + 19), "nested          ");
    EXPECT_EQ(frame[2], 0x11) << "the caller's buffer holds its own output report";
}

}  // namespace
}  // namespace ombrivote::testing
