/*
 * Drives the link against a simulated base and checks the reports it sends, the reports it takes,
 * and the wait that joins the two. The rig's recorder counts writes and takes, so a test sees what
 * reached the bus and not only what the caller's buffer holds. Its clock runs scheduled handlers
 * as events are delivered, which lets a test look into, or change, the state in the middle of a
 * call. The last tests build on a latch: once one reply has been seen, awaited commands no longer
 * wait.
 */
#include <gtest/gtest.h>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

ReportBuffer Frame3(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    ReportBuffer frame{};
    frame[0] = a, frame[1] = b, frame[2] = c;
    return frame;
}

// Byte 0 is the report ID, 0. Byte i holds first + i modulo 256, so a lost, swapped or shifted
// byte shows: DataReport(0x10) starts 00 11 12.
sim::Report DataReport(std::uint8_t first)
{
    sim::Report report(sim::SimulatedBase::InputReportByteLength, 0);
    for (std::size_t i = 1; i < report.size(); ++i)
        report[i] = static_cast<std::uint8_t>(first + i);
    return report;
}

TEST(SendCommand, ShiftsTheFrameInPlaceAndDropsFrameByteLMinusOne)
{
    SimRig rig;
    // The positions below hold only for 65-byte reports: the ID, then frame bytes 0 to 63.
    ASSERT_EQ(rig.link.OutputReportByteLength(), 65);
    ReportBuffer buffer = Frame3(0x01, 0x17, 0x03);
    buffer[63] = 0x63;  // frame byte 63 travels as report byte 64, the last one
    buffer[64] = 0x64;  // frame byte 64 = L-1 is not sent

    rig.link.SendCommand(buffer);

    ASSERT_EQ(rig.recorder.Writes().size(), 1u);
    std::vector<std::uint8_t> expected(65, 0);
    expected[1] = 0x01, expected[2] = 0x17, expected[3] = 0x03, expected[64] = 0x63;
    EXPECT_EQ(rig.recorder.Writes()[0].bytes, expected);
    // The caller's frame is changed: 01 17 03 has become 00 01 17 03. To send it again a caller
    // must fill it anew, or it would be shifted twice. Byte 64 moves to index 65 though it was not
    // sent.
    EXPECT_EQ(buffer[0], 0x00);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(buffer[2], 0x17);
    EXPECT_EQ(buffer[3], 0x03);
    EXPECT_EQ(buffer[4], 0x00);
    EXPECT_EQ(buffer[64], 0x63);
    EXPECT_EQ(buffer[65], 0x64);
}

TEST(SendCommand, WritesNothingWhenThePresenceTestFails)
{
    // The test asks through the read handle: a device that stops answering
    // there gets nothing, and the caller's frame stays unshifted.
    SimRig rig;
    rig.bus.DeviceAt(0).answersAttributes = false;
    ReportBuffer buffer = Frame3(0x01, 0x17, 0x03);
    const ReportBuffer before = buffer;

    rig.link.SendCommand(buffer);

    EXPECT_TRUE(rig.recorder.Writes().empty());
    EXPECT_EQ(buffer, before);
}

TEST(SendCommand, WritesNothingBeforeTheBaseIsFound)
{
    SimRig rig(false);
    ReportBuffer buffer = Frame3(0x01, 0x16, 0x00);
    rig.link.SendCommand(buffer);
    EXPECT_TRUE(rig.recorder.Writes().empty());
    // A shift would have put the report ID 0 here.
    EXPECT_EQ(buffer[0], 0x01);
}

// Old bytes survive from index 9 on, so a caller must go by the returned 0 and not by the buffer's
// contents.
TEST(ReadInputReport, EmptyQueueClearsOnlyTheFirstNineBytes)
{
    SimRig rig;
    ReportBuffer buffer;
    buffer.fill(0xEE);

    EXPECT_EQ(rig.link.ReadInputReport(buffer), 0);

    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(buffer[i], 0) << "index " << i;
    for (std::size_t i = 9; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "index " << i;
    EXPECT_EQ(rig.base.QueuedReports(), 0u);
}

TEST(ReadInputReport, TakesWholeReportsInOrderOfArrival)
{
    SimRig rig;
    rig.Queue(DataReport(0x10));
    rig.Queue(DataReport(0x40));

    for (std::uint8_t first : {0x10, 0x40}) {
        ReportBuffer buffer{};
        // A report fills indexes 0 to 64, and the returned 64 leaves out the ID. This mark just
        // behind it shows a copy that runs too far.
        buffer[65] = 0x5A;
        ASSERT_EQ(rig.link.ReadInputReport(buffer), 64);
        EXPECT_EQ(buffer[0], 0);
        for (std::size_t i = 1; i <= 64; ++i)
            ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(first + i)) << "index " << i;
        EXPECT_EQ(buffer[65], 0x5A) << "past the report";
    }
    ReportBuffer buffer{};
    EXPECT_EQ(rig.link.ReadInputReport(buffer), 0);
}

TEST(ReadInputReport, DeliversEventsOnceAfterTheTake)
{
    // A handler that runs inside the take sees the report already gone.
    SimRig rig;
    rig.Queue(DataReport(0));
    // A value the queue cannot have here, so a handler that never ran fails the test too.
    std::size_t queuedDuringHandler = 99;
    rig.time.Soon([&] { queuedDuringHandler = rig.base.QueuedReports(); });
    const std::size_t deliveries = rig.time.Deliveries();

    ReportBuffer buffer{};
    EXPECT_EQ(rig.link.ReadInputReport(buffer), 64);
    EXPECT_EQ(rig.time.Deliveries(), deliveries + 1);
    EXPECT_EQ(queuedDuringHandler, 0u);
}

// A base that takes commands but never answers them.
struct SilentBaseRig : SimRig {
    SilentBaseRig() : SimRig(false)
    {
        sim::SimulatedHidBus::Device silent;
        silent.path = "/dev/hidraw0";
        silent.vendorID = USB_Microchip::VendorID;
        silent.productID = USB_Microchip::ProductID;
        silent.caps = {65, 65};
        bus.AddDevice(silent);
        link.OpenBaseDevice();
        // Drops what opening the device recorded, so that counts start with the test's own
        // commands.
        recorder.Clear();
    }
};

// Ten cycles of three attempts make 30 takes for a single write: the command is not repeated. The
// second round shows that a failed wait leaves the latch unset, so the next command waits in full
// again.
TEST(SendCommandAwaitReply, WithoutAnswerGivesUpAfterTenCyclesOfThreeAttempts)
{
    SilentBaseRig rig;
    for (int command = 0; command < 2; ++command) {
        rig.recorder.Clear();
        ReportBuffer buffer = Frame3(0x01, 0x16, 0x00);
        rig.link.SendCommandAwaitReply(buffer);
        EXPECT_EQ(rig.recorder.Writes().size(), 1u);
        EXPECT_EQ(rig.recorder.Takes(), 30u) << "command " << command;
        EXPECT_FALSE(rig.link.ReplySeen());
        EXPECT_EQ(buffer[1], 0x01) << "the caller's buffer holds the output report";
    }
}

// The wait does not match a report to its command: whatever is first in the queue counts as the
// reply. After that, callers must take the answers themselves with ReadInputReport.
TEST(SendCommandAwaitReply, TakesAQueuedReportAsTheReplyAndLatchesForever)
{
    SimRig rig;
    rig.Queue(DataReport(0x30));  // already waiting before the command

    ReportBuffer first = Frame3(0x01, 0x16, 0x00);
    rig.link.SendCommandAwaitReply(first);
    EXPECT_TRUE(rig.link.ReplySeen());
    EXPECT_EQ(rig.recorder.Takes(), 1u) << "the first attempt took the queued report";
    // The base's own answer to 0x16 is still queued; the stray report is gone.
    ReportBuffer next{};
    ASSERT_EQ(rig.link.ReadInputReport(next), 64);
    EXPECT_EQ(next[2], 0x16);

    rig.recorder.Clear();
    ReportBuffer second = Frame3(0x01, 0x16, 0x00);
    rig.link.SendCommandAwaitReply(second);
    EXPECT_EQ(rig.recorder.Writes().size(), 1u);
    EXPECT_EQ(rig.recorder.Takes(), 0u) << "after the latch only the write remains";
    EXPECT_EQ(rig.base.QueuedReports(), 1u) << "the answer stays queued";
}

TEST(SendCommandAwaitReply, AReplyArrivingDuringTheWaitEndsItAtTheNextAttempt)
{
    // The silent device comes alive with a report at the 7th delivery of
    // events: the first of the second cycle (a cycle without a report
    // delivers six times and makes three attempts).
    SilentBaseRig rig;
    sim::SimulatedBase late;
    int deliveries = 0;
    // Schedules itself anew at each delivery, so the counter follows the deliveries. The first
    // cycle uses six of them and three takes; the report queued at the seventh is found by the
    // fourth take.
    std::function<void()> watch = [&] {
        if (++deliveries == 7) {
            rig.bus.DeviceAt(0).base = &late;
            late.QueueRawReport(DataReport(0));
        } else {
            rig.time.Soon(watch);
        }
    };
    rig.time.Soon(watch);

    ReportBuffer buffer = Frame3(0x01, 0x16, 0x00);
    rig.link.SendCommandAwaitReply(buffer);

    EXPECT_TRUE(rig.link.ReplySeen());
    EXPECT_EQ(rig.recorder.Takes(), 4u);
    EXPECT_EQ(late.QueuedReports(), 0u);
}

}  // namespace
}  // namespace ombrivote::testing
