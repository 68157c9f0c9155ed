// The simulated base's own model: what the protocol tests lean on.
#include <gtest/gtest.h>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

// Lays the frame into a full-length report, zero-filled, from index 1; byte 0 stays 0 as the
// report ID. {0x01, 0x16} becomes 00 01 16 00 and so on. The frame must be at least one byte
// shorter than the report.
sim::Report Command(std::vector<std::uint8_t> frame)
{
    sim::Report report(sim::SimulatedBase::OutputReportByteLength, 0);
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return report;
}

// The base handles the report within this call, so its answer and new state can be checked at
// once.
void Send(sim::SimulatedBase& base, std::vector<std::uint8_t> frame)
{
    const sim::Report report = Command(std::move(frame));
    base.ReceiveOutputReport(report.data(), report.size());
}

TEST(SimulatedBase, AnswersAwaitedCommandsOnlyAndTracksItsState)
{
    struct Case {
        std::vector<std::uint8_t> frame;
        bool answers;
    };
    const Case cases[] = {
        {{0x01, 0x10, 0x22, 0x43}, true},
        {{0x01, 0x11, 0x00, 0x05}, true},
        {{0x01, 0x16}, true},
        {{0x01, 0x17, 0x03}, true},
        {{0x01, 0x17, 0x05}, true},
        {{0x01, 0x13, 'h', 'i'}, false},
        {{0x01, 0x14}, false},
        {{0x02, 0x16}, false},
        {{0x01, 0x42}, false},
    };
    for (const Case& c : cases) {
        // A new base for each row, so a queued report can only be the answer to that row's frame.
        sim::SimulatedBase base;
        Send(base, c.frame);
        EXPECT_EQ(base.QueuedReports(), c.answers ? 1u : 0u) << int(c.frame[1]);
        if (c.answers) {
            const sim::Report ack = *base.TakeInputReport();
            EXPECT_EQ(ack.size(), 65u);
            // The answer repeats the command byte, at index 2 because the report ID comes first.
            EXPECT_EQ(ack[2], c.frame[1]);
        }
    }

    sim::SimulatedBase base;
    Send(base, {0x01, 0x10, 0x22, 0x43});
    Send(base, {0x01, 0x11, 0x00, 0x05});
    Send(base, {0x01, 0x13, 'h', 'i'});
    EXPECT_EQ(base.FrequencyPair(), (std::pair<std::uint8_t, std::uint8_t>(0x22, 0x43)));
    EXPECT_TRUE(base.Polling());
    // The base stores the line as sent: the 14 zero bytes are the report's fill, not spaces.
    EXPECT_EQ(base.LcdLines()[0], std::string("hi") + std::string(14, '\0'));
    Send(base, {0x01, 0x16});
    EXPECT_FALSE(base.Polling());
    // Commands without an answer are recorded too, so 0x13 counts among the four.
    EXPECT_EQ(base.OutputReports().size(), 4u);
}

TEST(SimulatedBase, TakesPressesOnlyWhilePollingAndForgetsThemOnReset)
{
    sim::SimulatedBase base;
    // Refused before polling starts and not kept for later: the count below is 2, not 3.
    EXPECT_FALSE(base.Press(1, 'a'));
    Send(base, {0x01, 0x11, 0x00, 0x05});
    EXPECT_TRUE(base.Press(1, 'a'));
    EXPECT_TRUE(base.Press(2, 'b'));
    EXPECT_EQ(base.PendingVotes(), 2u);
    Send(base, {0x01, 0x17, 0x03});
    EXPECT_EQ(base.PendingVotes(), 0u);
}

TEST(SimulatedBase, NumbersPacketsFromTheRequestAndHonoursFaultOverrides)
{
    sim::SimulatedBase base;
    Send(base, {0x01, 0x11, 0x00, 0x05});
    // One press more than the first packet holds, so a second packet is needed. The IDs are the
    // press numbers, which makes the 15th easy to recognise.
    for (std::uint32_t r = 1; r <= 15; ++r)
        base.Press(r, 'a');
    base.SetMoreFlagOverride(2);
    base.SetRecordCountOverride(30);
    // Takes out the answer to the start command, so the next report read is a vote packet.
    while (base.TakeInputReport()) {
    }

    Send(base, {0x01, 0x17, 0x01, 0xFF, 0x04});
    const sim::Report first = *base.TakeInputReport();
    const sim::Report second = *base.TakeInputReport();
    EXPECT_FALSE(base.TakeInputReport());
    // Byte 5 starts from the request's 0xFF and byte 6 is one higher, wrapped to 0x00. The second
    // packet goes on with 0x00 and 0x01.
    EXPECT_EQ(first[5], 0xFF);
    EXPECT_EQ(first[6], 0x00) << "numbers wrap";
    EXPECT_EQ(second[5], 0x00);
    EXPECT_EQ(second[6], 0x01);
    EXPECT_EQ(first[3], 2);
    // The override goes out as it is, whatever number of votes the packet carries.
    EXPECT_EQ(first[7], 30);
    EXPECT_EQ(second[11], 15) << "the 15th vote opens the second packet";
}

TEST(SimulatedBase, UnplugEmptiesTheQueueAndDropsWritesUntilReplug)
{
    sim::SimulatedBase base;
    base.QueueRawReport({0, 1});
    base.Unplug();
    EXPECT_FALSE(base.Plugged());
    EXPECT_FALSE(base.TakeInputReport());
    Send(base, {0x01, 0x16});
    // Queued while unplugged, so it is dropped; the empty queue after Replug shows that it was not
    // held back.
    base.QueueRawReport({0, 1});
    EXPECT_TRUE(base.OutputReports().empty());
    base.Replug();
    EXPECT_EQ(base.Generation(), 1u);
    EXPECT_EQ(base.QueuedReports(), 0u);
}

TEST(SimulatedBase, TellsItsListenerOfEachQueuedReport)
{
    sim::SimulatedBase base;
    int calls = 0;
    base.SetInputListener([&] {
        ++calls;
        // Nothing takes reports here, so the queue length equals the number of calls. It also
        // shows that the report is already queued when the listener runs.
        EXPECT_EQ(base.QueuedReports(), static_cast<std::size_t>(calls)) << "called outside the lock";
    });
    base.QueueRawReport({0});
    Send(base, {0x01, 0x16});
    Send(base, {0x01, 0x13});
    // The 0x13 command has no answer, so it queues nothing and the listener is not called a third
    // time.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ombrivote::testing
