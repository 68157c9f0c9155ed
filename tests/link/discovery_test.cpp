/*
 * Checks how the link finds its base among the HID devices on a simulated bus, and what state a
 * discovery leaves behind. The tests put devices on the bus, run a discovery through FindBase or
 * OpenBaseDevice, then compare the bus's log of opens and its count of open handles with the
 * handles and report lengths the link holds. A found base leaves two handles open, HIDHandle and
 * ReadHandle. Handles and lengths outlive a single discovery, so several tests run more than one
 * on the same rig to see what is replaced, closed or kept.
 */
#include <gtest/gtest.h>

#include "tests/support/sim_rig.h"

namespace ombrivote::testing {
namespace {

using sim::SimulatedHidBus;

// Makes a device that answers with the given IDs. Its lengths of 9 differ from the base's 65, so
// lengths taken from the wrong device would show.
SimulatedHidBus::Device OtherDevice(std::string path, std::uint16_t vendor, std::uint16_t product)
{
    SimulatedHidBus::Device device;
    device.path = std::move(path);
    device.vendorID = vendor;
    device.productID = product;
    device.caps = {9, 9};
    return device;
}

// Lists the paths in the order they were opened. A path appears once per open, and refused opens
// are in the log too.
std::vector<std::string> OpenedPaths(const SimulatedHidBus& bus)
{
    std::vector<std::string> paths;
    for (const auto& open : bus.Opens())
        paths.push_back(open.path);
    return paths;
}

TEST(OpenBaseDevice, NoHidDeviceFindsNothingAndOpensNothing)
{
    SimRig rig(false);
    EXPECT_FALSE(rig.api.FindBase());
    EXPECT_TRUE(rig.bus.Opens().empty());
    // The state before any base was found: no handle and lengths of 0.
    EXPECT_EQ(rig.link.HIDHandle(), API_USB::InvalidHandle);
    EXPECT_EQ(rig.link.InputReportByteLength(), 0);
    EXPECT_EQ(rig.link.OutputReportByteLength(), 0);
}

TEST(OpenBaseDevice, NonMatchingDevicesAreOpenedQueriedAndClosedInOrder)
{
    SimRig rig(false);
    rig.bus.AddDevice(OtherDevice("/dev/hidraw0", 0x046D, 0xC077));
    rig.bus.AddDevice(OtherDevice("/dev/hidraw1", USB_Microchip::VendorID, 0x0151));  // right vendor only
    rig.bus.AddDevice(OtherDevice("/dev/hidraw2", 0x0150, 0x1881));                   // IDs swapped
    auto refused = OtherDevice("/dev/hidraw3", USB_Microchip::VendorID, USB_Microchip::ProductID);
    refused.opens = false;  // a base the platform will not open does not match either
    rig.bus.AddDevice(refused);

    // Vendor and product must both match, each in its own field; a device that fails this does not
    // end the search.
    EXPECT_FALSE(rig.link.OpenBaseDevice());
    EXPECT_EQ(OpenedPaths(rig.bus),
              (std::vector<std::string>{"/dev/hidraw0", "/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw3"}));
    // Handles opened just to ask for the IDs must be closed again, or each search would leak some.
    EXPECT_EQ(rig.bus.OpenHandleCount(), 0u);
    EXPECT_EQ(rig.link.HIDHandle(), API_USB::InvalidHandle);
}

TEST(OpenBaseDevice, FirstBaseWinsAndLaterDevicesAreNotTouched)
{
    SimRig rig(false);
    sim::SimulatedBase second;
    rig.bus.AddDevice(OtherDevice("/dev/hidraw0", 0x046D, 0xC077));
    rig.bus.AddBase(rig.base, "/dev/hidraw1");
    rig.bus.AddBase(second, "/dev/hidraw2");

    ASSERT_TRUE(rig.api.FindBase());
    // The matching base is opened twice, first synchronous and then non-blocking, and both handles
    // stay open. hidraw0 was opened for its IDs and closed; hidraw2 is not opened because the
    // search stops at the first match.
    EXPECT_EQ(OpenedPaths(rig.bus), (std::vector<std::string>{"/dev/hidraw0", "/dev/hidraw1", "/dev/hidraw1"}));
    EXPECT_EQ(rig.bus.Opens()[1].mode, API_USB::OpenMode::Synchronous);
    EXPECT_EQ(rig.bus.Opens()[2].mode, API_USB::OpenMode::NonBlocking);
    EXPECT_EQ(rig.bus.PathOf(rig.link.HIDHandle()), "/dev/hidraw1");
    EXPECT_EQ(rig.bus.PathOf(rig.link.ReadHandle()), "/dev/hidraw1");
    EXPECT_EQ(rig.bus.InputBufferCountOf(rig.link.ReadHandle()), 256);
    EXPECT_EQ(rig.link.InputReportByteLength(), 65);
    EXPECT_EQ(rig.link.OutputReportByteLength(), 65);
    EXPECT_EQ(rig.bus.OpenHandleCount(), 2u);
}

TEST(OpenBaseDevice, TwoDiscoveriesInARowUseTheSecondsHandlesAndCloseTheFirsts)
{
    SimRig rig(false);
    rig.bus.AddBase(rig.base);
    ASSERT_TRUE(rig.api.FindBase());
    const API_USB::Handle firstWrite = rig.link.HIDHandle();
    const API_USB::Handle firstRead = rig.link.ReadHandle();

    ASSERT_TRUE(rig.api.FindBase());
    EXPECT_NE(rig.link.HIDHandle(), firstWrite);
    EXPECT_NE(rig.link.ReadHandle(), firstRead);
    // The bus gives an empty path for a handle that is no longer open.
    EXPECT_EQ(rig.bus.PathOf(firstWrite), "") << "replaced handles are closed";
    EXPECT_EQ(rig.bus.PathOf(firstRead), "");
    // Two, not four: the second discovery replaced the pair instead of adding to it.
    EXPECT_EQ(rig.bus.OpenHandleCount(), 2u);
    EXPECT_EQ(rig.bus.InputBufferCountOf(rig.link.ReadHandle()), 256);

    ReportBuffer frame{};
    frame[0] = 0x01, frame[1] = 0x16;
    rig.link.SendCommand(frame);
    EXPECT_EQ(rig.base.OutputReports().size(), 1u) << "the new handles carry the link";
}

TEST(OpenBaseDevice, AFailedQueryInARepeatedDiscoveryDoesNotMatchOnOldIDs)
{
    // The attributes record still holds the base's IDs from the first
    // discovery and from every presence test since.
    SimRig rig;
    ReportBuffer frame{};
    frame[0] = 0x01, frame[1] = 0x16;
    rig.link.SendCommand(frame);
    // The device still opens but no longer answers the query for its IDs, so a match could come
    // only from the IDs left in the record.
    rig.bus.DeviceAt(0).answersAttributes = false;

    EXPECT_FALSE(rig.api.FindBase());
    // After a failed discovery the two handles differ: HIDHandle is invalid while ReadHandle still
    // leads to the base. Code that checks one cannot conclude anything about the other.
    EXPECT_EQ(rig.link.HIDHandle(), API_USB::InvalidHandle);
    // What the earlier discovery left for reading stays.
    EXPECT_EQ(rig.bus.PathOf(rig.link.ReadHandle()), "/dev/hidraw0");
    EXPECT_EQ(rig.link.InputReportByteLength(), 65);
    EXPECT_EQ(rig.bus.OpenHandleCount(), 1u) << "only the kept read handle is open";
}

TEST(OpenBaseDevice, ABaseWithReportsLongerThanTheBufferIsNotServed)
{
    struct Case {
        std::uint16_t input, output;
        bool served;
    };
    // Input may be at most 66 bytes and output at most 65. The pairs {67, 65} and {65, 66} each
    // exceed one limit, so both are tested separately.
    const Case cases[] = {
        {65, 65, true}, {66, 65, true}, {1, 1, true}, {67, 65, false}, {65, 66, false}, {1024, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "input " << c.input << ", output " << c.output);
        SimRig rig(false);
        auto base = OtherDevice("/dev/hidraw0", USB_Microchip::VendorID, USB_Microchip::ProductID);
        base.caps = {c.input, c.output};
        rig.bus.AddDevice(base);
        // A usable base behind the one under test. Discovery therefore succeeds in every case, and
        // the path of the handle tells which device was taken.
        rig.bus.AddBase(rig.base, "/dev/hidraw1");

        ASSERT_TRUE(rig.link.OpenBaseDevice());
        EXPECT_EQ(rig.bus.PathOf(rig.link.HIDHandle()), c.served ? "/dev/hidraw0" : "/dev/hidraw1");
        EXPECT_EQ(rig.link.InputReportByteLength(), c.served ? c.input : 65);
        EXPECT_EQ(rig.link.OutputReportByteLength(), c.served ? c.output : 65);
        // Still two when the first device was passed over, so its handles were closed.
        EXPECT_EQ(rig.bus.OpenHandleCount(), 2u);
    }
}

// Once a base matches, discovery is True whatever reading its lengths
// gives; a failed read keeps the lengths in use, also after a base that
// was passed over for its lengths.
TEST(OpenBaseDevice, ABaseWhoseLengthsCannotBeReadIsFoundWithTheLengthsInUse)
{
    SimRig rig(false);
    auto tooLong = OtherDevice("/dev/hidraw0", USB_Microchip::VendorID, USB_Microchip::ProductID);
    tooLong.caps = {1024, 1024};
    rig.bus.AddDevice(tooLong);
    // AddBase returns the device's index on the bus, which DeviceAt takes below.
    const std::size_t unread = rig.bus.AddBase(rig.base, "/dev/hidraw1");
    rig.bus.DeviceAt(unread).answersCaps = false;

    ASSERT_TRUE(rig.link.OpenBaseDevice());
    EXPECT_EQ(rig.bus.PathOf(rig.link.HIDHandle()), "/dev/hidraw1");
    // 0 is the value from before any discovery; 1024 here would mean that the rejected device's
    // lengths had been kept.
    EXPECT_EQ(rig.link.InputReportByteLength(), 0);
    EXPECT_EQ(rig.link.OutputReportByteLength(), 0);

    rig.bus.DeviceAt(unread).answersCaps = true;
    // This discovery reads 65 and 65; the next one cannot read the lengths and must keep these
    // rather than fall back to 0.
    ASSERT_TRUE(rig.link.OpenBaseDevice());
    rig.bus.DeviceAt(unread).answersCaps = false;
    ASSERT_TRUE(rig.link.OpenBaseDevice());
    EXPECT_EQ(rig.link.InputReportByteLength(), 65);
    EXPECT_EQ(rig.link.OutputReportByteLength(), 65);
}

TEST(OpenBaseDevice, UnplugAndReplugNeedADiscoveryAgain)
{
    SimRig rig;
    rig.base.Unplug();
    ReportBuffer frame{};
    frame[0] = 0x01, frame[1] = 0x16;
    rig.link.SendCommand(frame);
    rig.base.Replug();
    // Plugging the base in again does not revive the old handles, so this frame is lost like the
    // one sent while it was unplugged.
    rig.link.SendCommand(frame = ReportBuffer{0x01, 0x16});
    EXPECT_TRUE(rig.base.OutputReports().empty()) << "handles from before the unplug stay dead";

    ASSERT_TRUE(rig.api.FindBase());
    rig.link.SendCommand(frame = ReportBuffer{0x01, 0x16});
    // Exactly one report: the two earlier frames were dropped, not held back and delivered after
    // the new discovery.
    EXPECT_EQ(rig.base.OutputReports().size(), 1u);
}

}  // namespace
}  // namespace ombrivote::testing
