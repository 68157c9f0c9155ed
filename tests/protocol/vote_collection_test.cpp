/*
 * Checks how votes travel from the simulated base into the vote store. Some tests queue hand-made
 * packets and call CollectVotes alone; others press keys on the base and run whole polls, each a
 * request, a 50 ms pause and a collection. ExpectedPacket ties the two halves together: the
 * request sends it, and the collection accepts just the packet that bears it and then takes over
 * the next number given in that packet. The store counts its votes from slot 1, and the recorder
 * counts the reads, which shows when a collection stops.
 */
#include <gtest/gtest.h>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

using Records = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

// One vote as read back from the store. The defaulted comparison lets whole vectors be compared in
// one expectation.
struct StoredVote {
    std::int32_t remoteID;
    std::int16_t code;
    bool operator==(const StoredVote&) const = default;
};

// Reads slots 1 to VoteCount, both included; slot 0 holds no vote.
std::vector<StoredVote> Stored(const SimRig& rig)
{
    std::vector<StoredVote> votes;
    for (std::int32_t n = 1; n <= rig.comms.Votes.VoteCount; ++n)
        votes.push_back({rig.comms.Votes.RemoteID(n), rig.comms.Votes.VoteCode(n)});
    return votes;
}

// A report that is no vote packet: a collection drops it, but it still uses up one of the 55
// reads.
sim::Report Stray()
{
    return sim::Report{0, 0x02, 0x16};
}

TEST(CollectVotes, PacketEdgeCases)
{
    struct Case {
        const char* name;
        std::uint8_t expectedBefore;
        std::vector<sim::Report> queued;
        std::vector<StoredVote> stored;
        // Comes from the packet's own next number, not from adding one: the empty packet 0 that
        // names 7 leaves 7 here.
        std::uint8_t expectedAfter;
        // An accepted packet with a flag other than 1 ends the call at once. Otherwise reading
        // goes on to the 55th attempt, and a flush follows unless the last packet read had flag 0.
        std::size_t takes;  // read attempts, flush included
    };
    // VotePacketReport takes the flag, the packet's number, the next number and the records. Bytes
    // 0x61 to 0x66 are stored as codes 1 to 6, and records outside that range are skipped, as are
    // those with remote ID 0: of 0x60, 0x61, 0x66, 0x67 and 'A', just the second and third remain.
    const Case cases[] = {
        {"empty last packet ends the call at once", 0, {VotePacketReport(0, 0, 7, {})}, {}, 7, 1},
        {"two packets in a row",
         0,
         {VotePacketReport(1, 0, 1, {{'a', 0x0A0B0C}}), VotePacketReport(0, 1, 2, {{'c', 5}, {'b', 6}})},
         {{0x0A0B0C, 1}, {5, 3}, {6, 2}},
         2,
         2},
        {"wrong number ignored even with valid records",
         0,
         {VotePacketReport(0, 3, 4, {{'a', 77}})},
         {},
         0,
         55},  // last packet read had flag 0: no flush
        {"flag 2 counts as the last packet",
         0,
         {VotePacketReport(2, 0, 1, {{'d', 9}}), VotePacketReport(0, 1, 2, {{'e', 10}})},
         {{9, 4}},
         1,
         1},
        {"answer bytes at the edges",
         5,
         {VotePacketReport(0, 5, 6, {{0x60, 1}, {0x61, 2}, {0x66, 3}, {0x67, 4}, {'A', 5}})},
         {{2, 1}, {3, 6}},
         6,
         1},
        {"remote IDs at the edges",
         0,
         {VotePacketReport(0, 0, 1, {{'a', 0x000000}, {'b', 0xFFFFFF}, {'c', 0x010203}})},
         {{16777215, 2}, {66051, 3}},
         1,
         1},
        {"non-vote reports are dropped",
         0,
         {Stray(), sim::Report{0, 0x03, 0x18}, sim::Report{0, 0x02, 0x19}, VotePacketReport(0, 0, 1, {{'f', 8}})},
         {{8, 6}},
         1,
         4},
        {"a wrong-numbered packet still sets the flag",
         0,
         {VotePacketReport(1, 0, 1, {{'a', 1}}), VotePacketReport(0, 9, 10, {{'b', 2}})},
         {{1, 1}},
         1,
         55},  // last packet read had flag 0: no flush
        {"record count above 14 reads the 14 that fit",
         0,
         {VotePacketReport(0, 0, 1, Records(14, {'b', 0x123456}), 20)},
         std::vector<StoredVote>(14, {0x123456, 2}),
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRig rig;
        rig.comms.ExpectedPacket = c.expectedBefore;
        for (const sim::Report& report : c.queued)
            rig.Queue(report);

        rig.comms.CollectVotes();

        EXPECT_EQ(Stored(rig), c.stored);
        EXPECT_EQ(rig.comms.ExpectedPacket, c.expectedAfter);
        EXPECT_EQ(rig.recorder.Takes(), c.takes);
    }
}

TEST(CollectVotes, NothingFromTheBaseMakesFiftyFiveReadsThenFlushes)
{
    SimRig rig;
    // A report arriving after the 55th read is drained by the flush.
    int deliveries = 0;
    // Runs once per delivery and schedules itself again, so its 55th run falls after the last
    // read. It refers to itself, so it has to stay alive until the collection returns.
    std::function<void()> watch = [&] {
        if (++deliveries == 55)
            rig.Queue(Stray());
        else
            rig.time.Soon(watch);
    };
    rig.time.Soon(watch);

    rig.comms.CollectVotes();

    EXPECT_EQ(rig.recorder.Takes(), 55u + 2u) << "55 reads, then a flush that finds one report";
    EXPECT_EQ(rig.base.QueuedReports(), 0u);
    EXPECT_EQ(rig.comms.Votes.VoteCount, 0);
}

TEST(CollectVotes, APacketWithMoreToComeAtTheLastAttemptIsStoredAndFlushed)
{
    SimRig rig;
    // These use up reads 1 to 54, which leaves the last one for the packet with flag 1.
    for (int i = 0; i < 54; ++i)
        rig.Queue(Stray());
    rig.Queue(VotePacketReport(1, 0, 1, {{'a', 100}}));
    rig.Queue(VotePacketReport(0, 1, 2, {{'b', 200}}));  // beyond the 55 reads: flushed

    rig.comms.CollectVotes();

    EXPECT_EQ(Stored(rig), (std::vector<StoredVote>{{100, 1}}));
    // The flushed packet is not lost for good: its number is still the expected one, so the next
    // request would ask for it.
    EXPECT_EQ(rig.comms.ExpectedPacket, 1);
    EXPECT_EQ(rig.base.QueuedReports(), 0u);
}

TEST(VoteStore, ReadersAnswerOnlyWithinTheCount)
{
    SimRig rig;
    rig.Queue(VotePacketReport(0, 0, 1, {{'a', 11}, {'b', 22}, {'c', 33}}));
    rig.comms.CollectVotes();

    // Slot 0 lies within the accepted range and reads as 0, while anything below 0 or above the
    // count gives -1.
    EXPECT_EQ(rig.api.GetVote(0), 0);
    EXPECT_EQ(rig.api.GetRemoteID(0), 0);
    EXPECT_EQ(rig.api.GetVote(3), 3);
    EXPECT_EQ(rig.api.GetRemoteID(3), 33);
    EXPECT_EQ(rig.api.GetVote(4), -1);
    EXPECT_EQ(rig.api.GetRemoteID(4), -1);
    EXPECT_EQ(rig.api.GetVote(-1), -1);
    EXPECT_EQ(rig.api.GetRemoteID(-1), -1);

    // Setting the count to zero is enough to hide the old votes. It leaves ExpectedPacket at 1,
    // which is why the packet queued next bears that number.
    rig.comms.Votes.VoteCount = 0;
    EXPECT_EQ(rig.api.GetVote(1), -1);
    EXPECT_EQ(rig.api.GetRemoteID(1), -1);

    // New votes overwrite from slot 1 again.
    rig.Queue(VotePacketReport(0, 1, 2, {{'e', 44}}));
    rig.comms.CollectVotes();
    EXPECT_EQ(Stored(rig), (std::vector<StoredVote>{{44, 5}}));
}

TEST(VoteStore, AFullStoreKeepsOverwritingItsLastSlotWithRemoteMinus999)
{
    VoteStore store;
    for (int i = 1; i <= 99999; ++i)
        store.Append(i, 1);
    EXPECT_EQ(store.VoteCount, 99999);
    EXPECT_EQ(store.RemoteID(99999), 99999);

    // Both calls land on slot 99999: the count stays, the code is that of the latest call, and
    // -999 replaces the remote ID. The slot before it is untouched.
    store.Append(0xABCDEF, 4);
    store.Append(0x123456, 5);
    EXPECT_EQ(store.VoteCount, 99999);
    EXPECT_EQ(store.RemoteID(99999), -999);
    EXPECT_EQ(store.VoteCode(99999), 5);
    EXPECT_EQ(store.RemoteID(99998), 99998);
}

TEST(GetVotes, PollsOnceAndFailsWhenTheCountDoesNotFitSixteenBits)
{
    SimRig rig;
    rig.api.StartPolling();
    // Set by hand to reach the limit: one more vote makes 32768, one above the largest 16-bit
    // signed value.
    rig.comms.Votes.VoteCount = 32767;
    ASSERT_TRUE(rig.base.Press(0x000001, 'a'));

    EXPECT_FALSE(rig.api.GetVotes().has_value());
    EXPECT_EQ(rig.comms.Votes.VoteCount, 32768) << "what was collected stays stored";
    EXPECT_EQ(rig.api.GetRemoteID(32768), 1);

    // The next request confirms the packet already taken, so nothing is added and 32766 still
    // fits.
    rig.comms.Votes.VoteCount = 32766;
    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(32766));
}

TEST(GetVotes, TheRoadOfOneVote)
{
    SimRig rig;
    rig.api.StartPolling();
    // Drops the frames of the start, so that the list below holds the poll's request alone.
    rig.base.ClearOutputReports();
    ASSERT_TRUE(rig.base.Press(0x12ABCD, 'b'));
    const double start = rig.time.NowMs();

    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(1));

    EXPECT_EQ(rig.Frames(5), (std::vector<std::vector<std::uint8_t>>{{0x01, 0x17, 0x01, 0x00, 0x04}}));
    EXPECT_EQ(rig.time.NowMs() - start, 50.0) << "one 50 ms pause between request and collection";
    EXPECT_EQ(rig.api.GetRemoteID(1), 0x12ABCD);
    EXPECT_EQ(rig.api.GetVote(1), 2);
    EXPECT_EQ(rig.comms.ExpectedPacket, 1);

    // The next request confirms the packet: the base answers with nothing.
    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(1));
    EXPECT_EQ(rig.Frames(5).back(), (std::vector<std::uint8_t>{0x01, 0x17, 0x01, 0x01, 0x04}));
    EXPECT_EQ(rig.base.PendingVotes(), 0u);
}

TEST(GetVotes, ManyVotesArriveOverSeveralPacketsInOrder)
{
    SimRig rig;
    rig.api.StartPolling();
    // Forty votes fill packets of 14, 14 and 12 records, numbered 0 to 2, and one poll collects
    // them all. The letter follows r % 6: vote 40 is an 'e' and is read back as 5.
    for (std::uint32_t r = 1; r <= 40; ++r)
        ASSERT_TRUE(rig.base.Press(0x100000 + r, static_cast<char>('a' + r % 6)));

    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(40));
    for (std::int32_t n = 1; n <= 40; ++n) {
        EXPECT_EQ(rig.api.GetRemoteID(n), 0x100000 + n);
        EXPECT_EQ(rig.api.GetVote(n), 1 + n % 6);
    }
    EXPECT_EQ(rig.comms.ExpectedPacket, 3) << "three packets of at most 14 records";
}

TEST(GetVotes, ALostPacketIsSentAgainAndStoredOnce)
{
    SimRig rig;
    rig.api.StartPolling();
    rig.base.LoseNextVotePackets(1);
    ASSERT_TRUE(rig.base.Press(0x00BEEF, 'c'));

    // A lost packet is no failure: the poll returns a count of 0 and leaves ExpectedPacket alone,
    // so the second poll repeats the same request. The third shows that the vote is not stored
    // twice.
    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(0));
    EXPECT_EQ(rig.comms.ExpectedPacket, 0);
    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(1));
    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(1));
    EXPECT_EQ(rig.api.GetRemoteID(1), 0x00BEEF);
}

TEST(GetVotes, PacketsWithWrongNumbersAreNeverAccepted)
{
    SimRig rig;
    rig.api.StartPolling();
    rig.base.SetPacketNumberOffset(5);
    ASSERT_TRUE(rig.base.Press(0x000777, 'a'));
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(0));
    EXPECT_EQ(rig.comms.ExpectedPacket, 0);

    // The base kept the vote through the refused polls, as none of them confirmed it, so it
    // arrives once the numbers match.
    rig.base.SetPacketNumberOffset(0);
    EXPECT_EQ(rig.api.GetVotes(), std::optional<std::int16_t>(1));
}

TEST(StopPolling, StopsTheBaseAndCollectsWhatIsLeftInTwoPasses)
{
    SimRig rig;
    rig.api.StartPolling();
    ASSERT_TRUE(rig.base.Press(0x000010, 'a'));
    // Makes the stop command the first write recorded from here on.
    rig.recorder.Clear();
    rig.base.ClearOutputReports();
    const double start = rig.time.NowMs();

    rig.comms.StopPolling();

    EXPECT_FALSE(rig.base.Polling());
    EXPECT_EQ(rig.Frames(5), (std::vector<std::vector<std::uint8_t>>{
                                 {0x01, 0x16, 0x00, 0x00, 0x00},
                                 {0x01, 0x17, 0x01, 0x00, 0x04},
                                 {0x01, 0x17, 0x01, 0x01, 0x04},
                             }));
    const auto& writes = rig.recorder.Writes();
    EXPECT_EQ(writes[1].atMs - writes[0].atMs, 50.0);
    EXPECT_EQ(writes[2].atMs - writes[1].atMs, 50.0);
    // The stop takes 50 ms and each of the two passes another 50 ms. The first pass stores the
    // vote, and the second confirms it by asking for packet 1.
    EXPECT_EQ(rig.time.NowMs() - start, 150.0);
    EXPECT_EQ(rig.comms.Votes.VoteCount, 1);
}

TEST(FlushReports, DrainsABurstLargerThanTheQueue)
{
    SimRig rig;
    for (int i = 0; i < 300; ++i)
        rig.Queue(Stray());
    // The base's queue holds 256 reports, so 44 of the 300 are dropped before the flush begins.
    EXPECT_EQ(rig.base.QueuedReports(), 256u);
    EXPECT_EQ(rig.base.DroppedReports(), 44u);

    rig.comms.FlushReports();
    // Counts just the reads that returned a report, so the final empty read of the flush is left
    // out.
    EXPECT_EQ(rig.recorder.TakesFound(), 256u);
    EXPECT_EQ(rig.base.QueuedReports(), 0u);
}

}  // namespace
}  // namespace ombrivote::testing
