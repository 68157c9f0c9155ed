// The Windows backend through Windows' own HID stack: under Wine, whose HID
// bus driver serves the rig's simulated bases from FUSE-served hidraw nodes
// (tests/wine/served_base_rig.cpp). Present: a keyboard, a device of the
// base's vendor with another product, and the base; a second base on
// request, listed before the first.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/api_usb_windows.h"
#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "sim/simulated_base.h"
#include "tests/support/listed_bases_windows.h"
#include "tests/support/served_bases.h"

namespace ombrivote {
namespace {

namespace served = testing::served;
using namespace std::chrono_literals;
using Report = std::vector<std::uint8_t>;

constexpr const char* BaseID = "vid_1881&pid_0150";

bool Names(const std::string& path, const std::string& id)
{
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(id) != std::string::npos;
}

// Handles this process holds. GetProcessHandleCount counts them on
// Windows; Wine 8.0's always says 0, so there they are counted in the
// system's handle list instead.
std::size_t OpenHandles()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0)
        return count;

    struct HandleEntry {
        ULONG ownerProcessId;
        BYTE objectType;
        BYTE flags;
        USHORT value;
        PVOID object;
        ACCESS_MASK access;
    };
    struct HandleList {
        ULONG count;
        HandleEntry handles[1];
    };
    constexpr auto SystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr NTSTATUS InfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<std::uint8_t> buffer(1 << 16);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                              &needed))
           == InfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return 0;
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    std::size_t own = 0;
    for (ULONG i = 0; i < list->count; ++i)
        own += list->handles[i].ownerProcessId == GetCurrentProcessId() ? 1 : 0;
    return own;
}

// Real time, and each delivery of events takes a millisecond, as a window
// handler's work would: the reply wait then lasts long enough for a reply
// to come back through Wine's HID stack.
class BusyPump final : public EventPump {
public:
    void ProcessPendingEvents() override { std::this_thread::sleep_for(1ms); }
    void WaitForEvents(double timeoutMs) override
    {
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
    }
};

class ServedBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!served::UnderRig())
            GTEST_SKIP() << "needs the bases that served_base_rig serves to Wine";
        ASSERT_TRUE(served::OnlyTheBasePlugged()) << "Wine did not list the served base within 20 s";
    }

    // Waits until Wine lists `count` bases.
    static bool WaitForBases(std::size_t count) { return served::WaitForListedBases(count); }

    std::vector<std::string> BasePaths()
    {
        std::vector<std::string> bases;
        for (const std::string& path : m_backend.EnumerateDevicePaths()) {
            if (Names(path, BaseID))
                bases.push_back(path);
        }
        return bases;
    }

    // Takes one report, trying for up to `within`: Wine hands reports on
    // from its own threads.
    std::int32_t TakeWithin(ReportBuffer& buffer, std::chrono::milliseconds within = 2000ms)
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + within;
        for (;;) {
            const std::int32_t taken = m_link.ReadInputReport(buffer);
            if (taken > 0 || std::chrono::steady_clock::now() > giveUpAt)
                return taken;
            std::this_thread::sleep_for(1ms);
        }
    }

    API_USB::WindowsHid m_backend;
    BusyPump m_pump;
    BaseStack m_stack{m_backend, m_pump};
    USB_Microchip& m_link = m_stack.link;
    BaseCommunications& m_comms = m_stack.comms;
    BaseInterface& m_api = m_stack.api;
};

// ---- discovery ----

TEST_F(ServedBase, FindsTheBaseAmongOtherDevices)
{
    const std::vector<std::string> paths = m_backend.EnumerateDevicePaths();
    const auto listed = [&](const char* id) {
        return std::count_if(paths.begin(), paths.end(), [&](const std::string& p) { return Names(p, id); });
    };
    ASSERT_EQ(listed("vid_046d&pid_c31c"), 1);
    ASSERT_EQ(listed("vid_1881&pid_0151"), 1);
    ASSERT_EQ(listed(BaseID), 1);

    ASSERT_TRUE(m_api.FindBase());
    EXPECT_TRUE(Names(m_link.DevicePath(), BaseID)) << m_link.DevicePath();
    ASSERT_NE(m_link.HIDHandle(), API_USB::InvalidHandle);
    ASSERT_NE(m_link.ReadHandle(), API_USB::InvalidHandle);
    EXPECT_NE(m_link.ReadHandle(), m_link.HIDHandle());
    API_USB::HIDD_ATTRIBUTES attributes;
    ASSERT_TRUE(m_backend.GetAttributes(m_link.HIDHandle(), attributes));
    EXPECT_EQ(attributes.VendorID, 0x1881);
    EXPECT_EQ(attributes.ProductID, 0x0150);
}

TEST_F(ServedBase, NoBaseAmongOtherDevices)
{
    served::Unplug("base");
    ASSERT_TRUE(WaitForBases(0));
    EXPECT_FALSE(m_api.FindBase());
    EXPECT_EQ(m_link.HIDHandle(), API_USB::InvalidHandle);
}

TEST_F(ServedBase, OfTwoBasesTheFirstListedWins)
{
    served::Plug("base2");
    ASSERT_TRUE(WaitForBases(2));
    const std::string first = BasePaths().front();

    ASSERT_TRUE(m_api.FindBase());
    EXPECT_EQ(m_link.DevicePath(), first);
    ReportBuffer frame{0x01, 0x17, 0x03};
    m_link.SendCommand(frame);
    EXPECT_EQ(served::Reports("base2").size(), 1u);
    EXPECT_TRUE(served::Reports("base").empty());
}

TEST_F(ServedBase, ReportLengthsAre65And65)
{
    ASSERT_TRUE(m_api.FindBase());
    EXPECT_EQ(m_link.InputReportByteLength(), 65);
    EXPECT_EQ(m_link.OutputReportByteLength(), 65);
}

// Twenty discoveries leave the process with the handles of one: each
// closes those it replaces, and the read kept pending on the old read
// handle ends with it.
TEST_F(ServedBase, RepeatedDiscoveryLeaksNoHandle)
{
    ASSERT_TRUE(m_api.FindBase());
    ReportBuffer buffer{};
    m_link.ReadInputReport(buffer);  // a read now pending on the read handle
    const std::size_t before = OpenHandles();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(m_api.FindBase());
        m_link.ReadInputReport(buffer);
    }
    EXPECT_EQ(OpenHandles(), before);
}

// ---- reports out ----

struct FrameCase {
    const char* name;
    std::vector<std::uint8_t> frame;  // the rest of the buffer zero
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::uint8_t> WholeFrame()
{
    std::vector<std::uint8_t> frame(66);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(0x80 + i);
    return frame;
}

class FramesOut : public ServedBase, public ::testing::WithParamInterface<FrameCase> {};

// The base receives report ID 0 and frame bytes 0..63, nothing more or
// less; the caller's buffer holds that report, its index 65 what frame
// byte 64 held.
TEST_P(FramesOut, ReachTheBaseByteForByte)
{
    ASSERT_TRUE(m_api.FindBase());
    ReportBuffer buffer{};
    std::copy(GetParam().frame.begin(), GetParam().frame.end(), buffer.begin());
    const ReportBuffer frame = buffer;

    m_link.SendCommand(buffer);

    Report expected(65, 0);
    std::copy(frame.begin(), frame.begin() + 64, expected.begin() + 1);
    const auto reports = served::Reports("base");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], expected);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    EXPECT_EQ(buffer[65], frame[64]);
}

INSTANTIATE_TEST_SUITE_P(Frames, FramesOut,
                         ::testing::Values(FrameCase{"vote_reset", {0x01, 0x17, 0x03}},
                                           FrameCase{"lcd_line",
                                                     {0x01, 0x13, 'O', 'm', 'b', 'r', 'i', 'v', 'o', 't', 'e', ' ', 'r',
                                                      'e', 'a', 'd', 'y', '!'}},
                                           FrameCase{"every_byte_set", WholeFrame()}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// ---- reports in ----

TEST_F(ServedBase, AwaitedCommandTakesTheReply)
{
    ASSERT_TRUE(m_api.FindBase());
    ASSERT_FALSE(m_link.ReplySeen());
    ReportBuffer frame{0x01, 0x11};  // start polling, answered
    m_link.SendCommandAwaitReply(frame);
    EXPECT_TRUE(m_link.ReplySeen());
    EXPECT_TRUE(served::Polling("base"));

    // The reply was the wait's: nothing is left for a take.
    ReportBuffer buffer{};
    EXPECT_EQ(TakeWithin(buffer, 200ms), 0);
}

// Once a reply has been seen, awaited commands only write: the answer to
// the second stays queued for the next take.
TEST_F(ServedBase, LatchLeavesLaterRepliesQueued)
{
    ASSERT_TRUE(m_api.FindBase());
    ReportBuffer first{0x01, 0x10, 0x21, 0x41};
    m_link.SendCommandAwaitReply(first);
    ASSERT_TRUE(m_link.ReplySeen());

    ReportBuffer second{0x01, 0x16};
    m_link.SendCommandAwaitReply(second);
    EXPECT_EQ(served::Reports("base").size(), 2u);

    ReportBuffer buffer{};
    ASSERT_EQ(TakeWithin(buffer), 64);
    EXPECT_EQ(buffer[0], 0x00);
    EXPECT_EQ(buffer[1], 0x02);
    EXPECT_EQ(buffer[2], 0x16);
}

TEST_F(ServedBase, VotePacketComesInWhole)
{
    ASSERT_TRUE(m_api.FindBase());
    m_comms.ResetVoting();
    m_api.StartPolling();
    ASSERT_TRUE(served::Press("base", 0x12ABCD, 'c'));
    m_comms.RequestVotes();

    // Answers to the commands before may still come first.
    ReportBuffer packet{};
    do {
        ASSERT_EQ(TakeWithin(packet), 64);
    } while (packet[2] != 0x18);
    const std::vector<std::uint8_t> head(packet.begin(), packet.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0x00, 0x02, 0x18, 0x00, 0x00, 0x00, 0x01, 0x01, 'c', 0x12, 0xAB, 0xCD}));
}

TEST_F(ServedBase, OneVoteTravelsFromRemoteToStore)
{
    ASSERT_TRUE(m_api.FindBase());
    m_comms.ResetVoting();
    m_api.StartPolling();
    ASSERT_TRUE(served::Polling("base"));
    ASSERT_TRUE(served::Press("base", 0x4A3F21, 'c'));

    ASSERT_EQ(m_api.GetVotes(), 1);
    EXPECT_EQ(m_api.GetRemoteID(1), 0x4A3F21);
    EXPECT_EQ(m_api.GetVote(1), 3);
    Report request(65, 0);
    request[1] = 0x01;
    request[2] = 0x17;
    request[3] = 0x01;
    request[5] = 0x04;
    const auto reports = served::Reports("base");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), request);
}

struct QueueCase {
    const char* name;
    bool whileTaking;  // else all are queued before the first take
    friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

class ReportsQueued : public ServedBase, public ::testing::WithParamInterface<QueueCase> {};

// 200 reports, whether they wait in the queue or arrive while takes go
// on, are all taken, once each and in order.
TEST_P(ReportsQueued, AllArriveInOrder)
{
    constexpr int Count = 200;
    ASSERT_TRUE(m_api.FindBase());
    served::Queue("base", Count, GetParam().whileTaking);

    ReportBuffer buffer{};
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(TakeWithin(buffer), 64) << "report " << i;
        ASSERT_EQ(buffer[1], 0xA5) << "report " << i;
        ASSERT_EQ(buffer[2] | buffer[3] << 8, i);
    }
    EXPECT_EQ(TakeWithin(buffer, 200ms), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, ReportsQueued,
                         ::testing::Values(QueueCase{"while_nothing_takes_them", false},
                                           QueueCase{"while_takes_go_on", true}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

// ---- unplug and replug ----

TEST_F(ServedBase, UnplugMidPollHangsNothingAndWritesNothing)
{
    ASSERT_TRUE(m_api.FindBase());
    m_comms.ResetVoting();
    m_api.StartPolling();
    served::UnplugAfter("base", 30);

    // Polls go on while the base disappears, and after.
    const auto until = std::chrono::steady_clock::now() + 500ms;
    while (std::chrono::steady_clock::now() < until)
        EXPECT_EQ(m_api.GetVotes(), 0);
    ASSERT_TRUE(WaitForBases(0));

    const std::size_t writes = served::Writes("base");
    m_comms.RequestVotes();
    ReportBuffer frame{0x01, 0x13, 'g', 'o', 'n', 'e'};
    m_link.SendCommand(frame);
    EXPECT_EQ(frame[0], 0x01) << "the buffer was shifted for a send";
    ReportBuffer buffer{};
    EXPECT_EQ(TakeWithin(buffer, 100ms), 0);
    EXPECT_EQ(served::Writes("base"), writes);
}

TEST_F(ServedBase, ReplugAndFindBaseAgain)
{
    ASSERT_TRUE(m_api.FindBase());
    m_api.StartPolling();
    served::Unplug("base");
    ASSERT_TRUE(WaitForBases(0));
    EXPECT_FALSE(m_api.FindBase());

    served::Plug("base");
    ASSERT_TRUE(WaitForBases(1));
    ASSERT_TRUE(m_api.FindBase());
    m_comms.ResetVoting();
    m_api.StartPolling();
    ASSERT_TRUE(served::Press("base", 0x123456, 'e'));
    ASSERT_EQ(m_api.GetVotes(), 1);
    EXPECT_EQ(m_api.GetRemoteID(1), 0x123456);
    EXPECT_EQ(m_api.GetVote(1), 5);
}

}  // namespace
}  // namespace ombrivote
