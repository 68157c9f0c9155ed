// Reports through the Linux backend and hidraw nodes served by FUSE: the
// report ID byte, the 63-report ring against the 256-report queue, and
// unplugging.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "link/api_usb_linux.h"
#include "link/usb_microchip.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "tests/support/hidraw_nodes.h"

namespace ombrivote {
namespace {

using testing::BaseNode;
using testing::FuseHidraw;
using namespace std::chrono_literals;

constexpr std::size_t BaseIndex = 0;

std::size_t ThreadsOfProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Waits, boundedly, for `done`; the result says whether it came true.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// An input report whose data bytes all derive from its number k.
sim::Report NumberedReport(int k)
{
    sim::Report report(sim::SimulatedBase::InputReportByteLength, 0);
    for (std::size_t i = 1; i < report.size(); ++i)
        report[i] = static_cast<std::uint8_t>(k * 7 + i);
    return report;
}

// ---- the report ID byte ----

struct ReportIDCase {
    const char* name;
    std::vector<std::uint8_t> descriptor;
    sim::Report sent;      // as the device queues it, ID at index 0
    std::size_t length;    // asked of the take
    sim::Report expected;  // what the take returns

    friend void PrintTo(const ReportIDCase& c, std::ostream* os) { *os << c.name; }
};

class TakenReport : public ::testing::TestWithParam<ReportIDCase> {};

TEST_P(TakenReport, HasTheReportIDAtIndexZeroAndIsPadded)
{
    const ReportIDCase& c = GetParam();
    sim::SimulatedBase device;
    FuseHidraw::Node node = BaseNode(0, &device);
    node.descriptor = c.descriptor;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, std::vector{node});
    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());

    struct Way {
        const char* name;
        API_USB::OpenMode mode;
        bool reader;
    };
    // A take never waits, also on a handle opened for blocking reads.
    for (const Way& way : {Way{"from a non-blocking node", API_USB::OpenMode::NonBlocking, false},
                           Way{"from a blocking node", API_USB::OpenMode::Synchronous, false},
                           Way{"through the reader", API_USB::OpenMode::NonBlocking, true}}) {
        SCOPED_TRACE(way.name);
        const API_USB::Handle handle = backend.OpenDevice(fixture->DevicePath(0), way.mode);
        ASSERT_NE(handle, API_USB::InvalidHandle);
        if (way.reader)
            backend.SetNumInputBuffers(handle, 256);
        std::vector<std::uint8_t> taken(c.length, 0xEE);
        EXPECT_EQ(backend.TakeReport(handle, taken.data(), taken.size()), 0u);
        EXPECT_EQ(taken, std::vector<std::uint8_t>(c.length, 0xEE));
        device.QueueRawReport(c.sent);
        ASSERT_TRUE(Eventually([&] { return backend.TakeReport(handle, taken.data(), taken.size()) > 0; }));
        EXPECT_EQ(taken, c.expected);
        EXPECT_EQ(backend.TakeReport(handle, taken.data(), taken.size()), 0u);
        backend.CloseDevice(handle);
    }
    EXPECT_EQ(fixture->CountsOf(0).waitedReads, 0u);
}

sim::Report Padded(sim::Report bytes, std::size_t length)
{
    bytes.resize(length, 0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, TakenReport,
    ::testing::Values(
        // hidraw drops the ID 0 of an unnumbered report; the take puts it back.
        ReportIDCase{"unnumbered",
                     testing::descriptors::Base(),
                     {0x00, 0x02, 0x18, 0x01},
                     65,
                     Padded({0x00, 0x02, 0x18, 0x01}, 65)},
        // Shorter than asked: zero-padded to the length asked.
        ReportIDCase{"unnumbered_padded", testing::descriptors::Base(), {0x00, 0xAB}, 66, Padded({0x00, 0xAB}, 66)},
        // Longer than asked: cut, nothing written past the length.
        ReportIDCase{"unnumbered_cut", testing::descriptors::Base(), {0x00, 0x11, 0x22, 0x33}, 3, {0x00, 0x11, 0x22}},
        // A numbered report already begins with its ID.
        ReportIDCase{"numbered",
                     testing::descriptors::CompositeWithReportIDs(),
                     {0x02, 0x34, 0x12},
                     65,
                     Padded({0x02, 0x34, 0x12}, 65)}),
    [](const ::testing::TestParamInfo<ReportIDCase>& info) { return std::string(info.param.name); });

// ---- the kernel's ring of 63 against the queue of 256 ----

struct QueueCase {
    const char* name;
    bool reader;  // SetNumInputBuffers(256) on the handle
    int sent;
    int taken;

    friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

class InputQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(InputQueue, HoldsReportsWhileNoneIsTakenAndHandsThemOverInOrder)
{
    const QueueCase& c = GetParam();
    sim::SimulatedBase base;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, std::vector{BaseNode(0, &base)});
    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    const API_USB::Handle handle = backend.OpenDevice(fixture->DevicePath(0), API_USB::OpenMode::NonBlocking);
    ASSERT_NE(handle, API_USB::InvalidHandle);
    if (c.reader)
        backend.SetNumInputBuffers(handle, USB_Microchip::InputBufferCount);

    // The base sends in bursts well below the ring's size, as a device
    // would over time; without a reader nothing empties the ring.
    for (int k = 0; k < c.sent; ++k) {
        base.QueueRawReport(NumberedReport(k));
        if (c.reader && k % 16 == 15) {
            ASSERT_TRUE(fixture->WaitUntilReadersDrained(BaseIndex, 10s));
        }
    }
    if (c.reader) {
        ASSERT_TRUE(fixture->WaitUntilReadersDrained(BaseIndex, 10s));
    }

    int taken = 0;
    std::vector<std::uint8_t> report(sim::SimulatedBase::InputReportByteLength);
    while (backend.TakeReport(handle, report.data(), report.size()) == report.size()) {
        EXPECT_EQ(report, NumberedReport(taken)) << "report " << taken;
        ++taken;
    }
    EXPECT_EQ(taken, c.taken);
    backend.CloseDevice(handle);
}

INSTANTIATE_TEST_SUITE_P(Queues, InputQueue,
                         ::testing::Values(QueueCase{"kernel_ring_alone", false, 200, 63},
                                           QueueCase{"reader_holds_200", true, 200, 200},
                                           QueueCase{"reader_full_drops_new", true, 300, 256}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

// ---- unplug ----

class UnpluggedNode : public ::testing::TestWithParam<bool> {};

TEST_P(UnpluggedNode, HandsOutWhatWasQueuedThenFailsWithoutSpinning)
{
    const bool withReader = GetParam();
    sim::SimulatedBase base;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, std::vector{BaseNode(0, &base)});
    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    const API_USB::Handle handle = backend.OpenDevice(fixture->DevicePath(0), API_USB::OpenMode::NonBlocking);
    ASSERT_NE(handle, API_USB::InvalidHandle);
    const std::size_t threadsBefore = ThreadsOfProcess();
    if (withReader)
        backend.SetNumInputBuffers(handle, 256);

    for (int k = 0; k < 3; ++k)
        base.QueueRawReport(NumberedReport(k));
    fixture->Unplug(BaseIndex);

    std::vector<std::uint8_t> report(sim::SimulatedBase::InputReportByteLength);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Eventually([&] { return backend.TakeReport(handle, report.data(), report.size()) > 0; }));
        EXPECT_EQ(report, NumberedReport(k));
    }
    EXPECT_EQ(backend.TakeReport(handle, report.data(), report.size()), 0u);
    API_USB::HIDD_ATTRIBUTES attributes;
    EXPECT_FALSE(backend.GetAttributes(handle, attributes));
    // The reader has ended rather than spinning on the dead node.
    EXPECT_TRUE(Eventually([&] { return ThreadsOfProcess() == threadsBefore; }));
    backend.CloseDevice(handle);
    EXPECT_EQ(backend.OpenDevice(fixture->DevicePath(0), API_USB::OpenMode::NonBlocking), API_USB::InvalidHandle);
}

INSTANTIATE_TEST_SUITE_P(Handles, UnpluggedNode, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "with_reader" : "without_reader");
                         });

}  // namespace
}  // namespace ombrivote
