// Discovery through real system calls: USB_Microchip on the Linux backend,
// against hidraw nodes served by FUSE.
#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>

#include <cerrno>

#include <filesystem>
#include <memory>
#include <set>

#include "link/api_usb_linux.h"
#include "link/usb_microchip.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/real_time_pump.h"

namespace ombrivote {
namespace {

using testing::BaseNode;
using testing::DeviceNode;
using testing::FuseHidraw;
using namespace testing::descriptors;

// The iterator's own descriptor on the directory is among the entries, so the count is one too
// high each time. Only the difference between two calls means something.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// F_GETFD fails on a number that is not open. A pass shows that the number is in use, not that it
// still refers to the same file.
bool IsOpenDescriptor(API_USB::Handle handle)
{
    return handle >= 0 && ::fcntl(static_cast<int>(handle), F_GETFD) != -1;
}

// ---- which node is found, and which nodes are touched ----

struct NodeSetup {
    unsigned number;
    std::uint16_t vendorID;
    std::uint16_t productID;
    std::vector<std::uint8_t> descriptor;
    // Left out of the initialisers for ordinary nodes; Unopenable() clears it.
    bool opens = true;
};

struct DiscoveryCase {
    const char* name;
    std::vector<NodeSetup> nodes;
    // Position in the vector, not the hidraw number: with nodes {10, 2} a result of 1 means
    // hidraw2.
    int found;                      // index into nodes, or -1
    // Refused attempts count as well, so an unopenable node that was tried is listed here.
    std::set<std::size_t> touched;  // nodes opened at least once

    // Googletest picks this up by argument-dependent lookup and prints the case name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const DiscoveryCase& c, std::ostream* os) { *os << c.name; }
};

const NodeSetup Keyboard{4, 0x046D, 0xC31C, BootKeyboard()};
const NodeSetup Mouse{9, 0x046D, 0xC077, CompositeWithReportIDs()};
// The one ID pair that discovery accepts, with 64-byte reports; just the hidraw number varies
// between cases.
NodeSetup BaseSetup(unsigned number)
{
    return {number, 0x1881, 0x0150, testing::descriptors::Base()};
}

class DiscoveryAmongNodes : public ::testing::TestWithParam<DiscoveryCase> {};

TEST_P(DiscoveryAmongNodes, FirstMatchInNumericOrderWinsAndTheRestIsClosed)
{
    const DiscoveryCase& c = GetParam();
    std::vector<FuseHidraw::Node> nodes;
    for (const NodeSetup& setup : c.nodes) {
        FuseHidraw::Node node = DeviceNode(setup.number, setup.vendorID, setup.productID, setup.descriptor);
        node.opens = setup.opens;
        // Nodes keep the order of c.nodes, so one index serves the case, CountsOf() and
        // DevicePath().
        nodes.push_back(std::move(node));
    }
    // Declared before the backend and the link, so it is destroyed after them and the handles can
    // still be closed against a mounted node.
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, nodes);

    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    testing::RealTimePump pump;
    USB_Microchip link(backend, pump);

    EXPECT_EQ(link.OpenBaseDevice(), c.found >= 0);
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        SCOPED_TRACE("hidraw" + std::to_string(c.nodes[i].number));
        const FuseHidraw::Counts counts = fixture->CountsOf(i);
        // Compared in both directions: a node that should have been tried but was not fails, and
        // so does one opened after the search should have stopped.
        EXPECT_EQ(counts.opens > 0, c.touched.count(i) == 1);
        // The base keeps its write and read handle; every other node was
        // opened once at most and closed again.
        const bool isFound = static_cast<int>(i) == c.found;
        // Closing a file on FUSE returns before the file system hears of the release, so the
        // number of open files has to be waited for.
        EXPECT_TRUE(fixture->WaitForOpenFiles(i, isFound ? 2u : 0u, std::chrono::seconds(10)));
        if (!isFound) {
            EXPECT_LE(counts.opens, 1u);
        }
    }
    if (c.found >= 0) {
        EXPECT_EQ(link.DevicePath(), fixture->DevicePath(static_cast<std::size_t>(c.found)));
        EXPECT_TRUE(IsOpenDescriptor(link.HIDHandle()));
        EXPECT_TRUE(IsOpenDescriptor(link.ReadHandle()));
        // 64 data bytes plus the report ID byte.
        EXPECT_EQ(link.InputReportByteLength(), 65);
        EXPECT_EQ(link.OutputReportByteLength(), 65);
    } else {
        // Both are invalid because this link has never found a base. After an earlier success the
        // read handle would survive a failed discovery.
        EXPECT_EQ(link.HIDHandle(), API_USB::InvalidHandle);
        EXPECT_EQ(link.ReadHandle(), API_USB::InvalidHandle);
    }
}

// Works on a copy, so the shared Keyboard and Mouse constants stay openable for the other cases.
NodeSetup Unopenable(NodeSetup setup)
{
    setup.opens = false;
    return setup;
}

// IDs are checked on an opened node, so even a device with the wrong product is touched. The
// search ends at the first match: with nodes 4, 7 and 9 and the base at 7, node 9 is not opened.
// In the last case the input length of 65 fits, but 65 output bytes plus the ID make 66, and one
// length too long is enough to refuse the node.
INSTANTIATE_TEST_SUITE_P(
    Nodes, DiscoveryAmongNodes,
    ::testing::Values(
        DiscoveryCase{"no_hid_device", {}, -1, {}}, DiscoveryCase{"other_devices_only", {Keyboard, Mouse}, -1, {0, 1}},
        DiscoveryCase{"vendor_with_another_product", {{0, 0x1881, 0x0151, testing::descriptors::Base()}}, -1, {0}},
        DiscoveryCase{"base_after_other_devices", {Keyboard, BaseSetup(7), Mouse}, 1, {0, 1}},
        // hidraw2 comes before hidraw10, whatever the listing order.
        DiscoveryCase{"two_bases_numeric_order", {BaseSetup(10), BaseSetup(2)}, 1, {1}},
        DiscoveryCase{"unopenable_device_before_base", {Unopenable(Keyboard), BaseSetup(6)}, 1, {0, 1}},
        // Present but not accessible: it cannot match.
        DiscoveryCase{"base_without_access", {Unopenable(BaseSetup(0))}, -1, {0}},
        DiscoveryCase{
            "oversize_base_passed_over", {{1, 0x1881, 0x0150, VendorDefined(128, 64)}, BaseSetup(3)}, 1, {0, 1}},
        DiscoveryCase{"oversize_output_only", {{1, 0x1881, 0x0150, VendorDefined(64, 65)}}, -1, {0}}),
    [](const ::testing::TestParamInfo<DiscoveryCase>& info) { return std::string(info.param.name); });

// ---- a base that is present but cannot be opened ----

struct DiagnosticCase {
    const char* name;
    std::vector<NodeSetup> nodes;
    int openError;  // of the nodes that do not open
    int namedNode;  // index into nodes of the node the line names, or -1
    // Text after the colon. EACCES and EPERM share the udev hint; EBUSY expects the system's own
    // message.
    const char* reason;

    friend void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.name; }
};

// Checks what the link reports when a base is listed but refuses to open, and that it stays quiet
// in the other cases.
class UnopenedBaseDiagnostic : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(UnopenedBaseDiagnostic, OneLineNamesTheNodeAndWhyAfterTheStartsTwoDiscoveries)
{
    const DiagnosticCase& c = GetParam();
    std::vector<FuseHidraw::Node> nodes;
    for (const NodeSetup& setup : c.nodes) {
        FuseHidraw::Node node = DeviceNode(setup.number, setup.vendorID, setup.productID, setup.descriptor);
        node.opens = setup.opens;
        node.openError = c.openError;
        nodes.push_back(std::move(node));
    }
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, nodes);

    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    testing::RealTimePump pump;
    USB_Microchip link(backend, pump);
    std::vector<std::string> lines;
    link.SetDiagnosticReporter([&](const std::string& line) { lines.push_back(line); });

    // As at start: the start-up window's discovery, then the ID window's.
    const bool found = link.OpenBaseDevice();
    // Nothing changes between the calls, so the second must agree with the first.
    EXPECT_EQ(link.OpenBaseDevice(), found);

    if (c.namedNode < 0) {
        // The streamed part is evaluated only if the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
        EXPECT_FALSE(found);
        const std::string expected = "the base at " + fixture->DevicePath(static_cast<std::size_t>(c.namedNode))
                                     + " cannot be opened: " + c.reason;
        // Comparing the whole vector also proves that two failed discoveries give one line, not
        // two. Which of the calls reported it is not checked.
        EXPECT_EQ(lines, std::vector<std::string>{expected});
    }
}

const char* const PermissionDenied =
    "permission denied (install the udev rule 70-ombrivote-base.rules, "
    "see step 3 of the Getting Started Guide)";

// A line is due only if no base opens and a refusing node has both the vendor and the product ID
// of the base. With bases at hidraw8 and hidraw2 the expected index is 1, since hidraw2 comes
// first in numeric order. When hidraw1 refuses but hidraw4 opens, the refusal goes unreported.
INSTANTIATE_TEST_SUITE_P(
    Nodes, UnopenedBaseDiagnostic,
    ::testing::Values(
        DiagnosticCase{"no_rights_to_the_base", {Keyboard, Unopenable(BaseSetup(3))}, EACCES, 1, PermissionDenied},
        DiagnosticCase{"operation_not_permitted", {Unopenable(BaseSetup(0))}, EPERM, 0, PermissionDenied},
        DiagnosticCase{
            "another_error_in_its_own_words", {Unopenable(BaseSetup(5))}, EBUSY, 0, "Device or resource busy"},
        // The first base found in sysfs that failed to open is named.
        DiagnosticCase{"two_bases_neither_opens",
                       {Unopenable(BaseSetup(8)), Unopenable(BaseSetup(2))},
                       EACCES,
                       1,
                       PermissionDenied},
        DiagnosticCase{"no_base", {}, EACCES, -1, ""},
        DiagnosticCase{"only_other_devices_refuse", {Unopenable(Keyboard), Unopenable(Mouse)}, EACCES, -1, ""},
        DiagnosticCase{"same_vendor_other_product_refuses",
                       {Unopenable({0, 0x1881, 0x0151, testing::descriptors::Base()})},
                       EACCES,
                       -1,
                       ""},
        DiagnosticCase{"base_opens", {Unopenable(Keyboard), BaseSetup(1)}, EACCES, -1, ""},
        DiagnosticCase{"a_second_base_opens", {Unopenable(BaseSetup(1)), BaseSetup(4)}, EACCES, -1, ""},
        // Opened, but too long to serve: not a matter of access.
        DiagnosticCase{"oversize_base_opens", {{1, 0x1881, 0x0150, VendorDefined(128, 64)}}, EACCES, -1, ""}),
    [](const ::testing::TestParamInfo<DiagnosticCase>& info) { return std::string(info.param.name); });

// ---- repeated discovery ----

class RepeatedDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(1, &m_base)}));
        m_backend = std::make_unique<API_USB::LinuxHidraw>(m_fixture->SysfsClassRoot(), m_fixture->DeviceRoot());
        m_link = std::make_unique<USB_Microchip>(*m_backend, m_pump);
    }

    // Place of the base in the vector given to the mount, as the fixture's counters expect it.
    static constexpr std::size_t BaseIndex = 1;
    // Members are destroyed in reverse order: the link goes first, then the pump, the backend and
    // the mount, and last this base, which the node points to. Keep the order when adding members.
    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    std::unique_ptr<API_USB::LinuxHidraw> m_backend;
    testing::RealTimePump m_pump;
    std::unique_ptr<USB_Microchip> m_link;
};

TEST_F(RepeatedDiscovery, FailingQueryDoesNotMatchOnIdsLeftFromBefore)
{
    ASSERT_TRUE(m_link->OpenBaseDevice());
    const API_USB::Handle firstReadHandle = m_link->ReadHandle();

    // The node still opens, but asking for its IDs now fails. Had the link compared the IDs kept
    // from the first discovery, it would match wrongly.
    m_fixture->SetAnswersRawInfo(BaseIndex, false);
    EXPECT_FALSE(m_link->OpenBaseDevice());
    EXPECT_EQ(m_link->HIDHandle(), API_USB::InvalidHandle);
    // The failed discovery leaves the earlier read handle and lengths.
    EXPECT_EQ(m_link->ReadHandle(), firstReadHandle);
    EXPECT_TRUE(IsOpenDescriptor(firstReadHandle));
    // Two files were open after the first discovery. The one left is the old read handle, so the
    // failed attempt closed the old write handle and whatever it opened itself.
    EXPECT_TRUE(m_fixture->WaitForOpenFiles(BaseIndex, 1u, std::chrono::seconds(10)));
    EXPECT_EQ(m_link->InputReportByteLength(), 65);
}

TEST_F(RepeatedDiscovery, SecondDiscoveryReplacesHandlesAndQueues256)
{
    ASSERT_TRUE(m_link->OpenBaseDevice());
    ASSERT_TRUE(m_link->OpenBaseDevice());
    // The first discovery's handles were closed.
    EXPECT_TRUE(m_fixture->WaitForOpenFiles(BaseIndex, 2u, std::chrono::seconds(10)));
    EXPECT_TRUE(IsOpenDescriptor(m_link->HIDHandle()));
    EXPECT_TRUE(IsOpenDescriptor(m_link->ReadHandle()));

    // The second read handle queues 256 reports: more are sent, in bursts
    // the reader keeps up with, while the program takes none.
    constexpr int Sent = 300;
    for (int k = 0; k < Sent; ++k) {
        // The number is split over two bytes, low byte first: 299 is 0x12B, sent as 0x2B, 0x01.
        m_base.QueueRawReport({0x00, 0x5A, static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8)});
        // Bursts of 16 stay below the 63 reports the node's ring holds, so a loss can only come
        // from the queue under test.
        if (k % 16 == 15) {
            ASSERT_TRUE(m_fixture->WaitUntilReadersDrained(BaseIndex, std::chrono::seconds(10)));
        }
    }
    // The last wait in the loop follows report 287; this one covers the remaining 12.
    ASSERT_TRUE(m_fixture->WaitUntilReadersDrained(BaseIndex, std::chrono::seconds(10)));
    int taken = 0;
    ReportBuffer buffer{};
    while (m_link->ReadInputReport(buffer) > 0) {
        // Numbers must run from 0 without a gap, so a full queue drops the newest reports. If it
        // dropped the oldest, the first one taken would be 44.
        EXPECT_EQ(buffer[2] | buffer[3] << 8, taken);
        ++taken;
    }
    EXPECT_EQ(taken, USB_Microchip::InputBufferCount);
}

TEST_F(RepeatedDiscovery, RepeatedFindBaseLeaksNoDescriptor)
{
    ASSERT_TRUE(m_link->OpenBaseDevice());
    // Taken after the first discovery because a found base keeps descriptors open. One leaked
    // descriptor per round would add 20 to this count.
    const std::size_t afterFirst = OpenDescriptors();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(m_link->OpenBaseDevice());
    EXPECT_EQ(OpenDescriptors(), afterFirst);
    EXPECT_TRUE(m_fixture->WaitForOpenFiles(BaseIndex, 2u, std::chrono::seconds(10)));
    // The keyboard node sorts before the base and is opened in each round, so it must be closed
    // each time too.
    EXPECT_TRUE(m_fixture->WaitForOpenFiles(0, 0u, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace ombrivote
