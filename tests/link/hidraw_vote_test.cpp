// The protocol stack through real system calls: a virtual remote, the
// FUSE-served node, the Linux backend, the link, and the vote store.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "link/api_usb_linux.h"
#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "tests/support/hidraw_nodes.h"

namespace ombrivote {
namespace {

using testing::BaseNode;
using testing::DeviceNode;
using testing::FuseHidraw;
using namespace std::chrono_literals;

// Real time; `hook` runs at every delivery of events, where a window
// handler would.
class HookedPump final : public EventPump {
public:
    std::function<void()> hook;
    void ProcessPendingEvents() override
    {
        if (hook)
            hook();
    }
    void WaitForEvents(double timeoutMs) override
    {
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(timeoutMs));
    }
};

class HidrawStack : public ::testing::Test {
protected:
    static constexpr std::size_t BaseIndex = 1;

    void SetUp() override
    {
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(3, &m_base)}));
        m_backend = std::make_unique<API_USB::LinuxHidraw>(m_fixture->SysfsClassRoot(), m_fixture->DeviceRoot());
        m_stack = std::make_unique<BaseStack>(*m_backend, m_pump);
    }

    void TearDown() override { m_pump.hook = nullptr; }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    std::unique_ptr<API_USB::LinuxHidraw> m_backend;
    HookedPump m_pump;
    std::unique_ptr<BaseStack> m_stack;
};

TEST_F(HidrawStack, OneVoteTravelsFromRemoteToStore)
{
    ASSERT_TRUE(m_stack->api.FindBase());
    m_stack->api.StartPolling();
    ASSERT_TRUE(m_base.Polling());
    ASSERT_TRUE(m_base.Press(0x4A3F21, 'c'));

    const std::optional<std::int16_t> votes = m_stack->api.GetVotes();
    ASSERT_EQ(votes, 1);
    EXPECT_EQ(m_stack->api.GetRemoteID(1), 0x4A3F21);
    EXPECT_EQ(m_stack->api.GetVote(1), 3);

    // The vote request went out through the node as one whole output
    // report: report ID 0, the frame, zeros.
    sim::Report request(sim::SimulatedBase::OutputReportByteLength, 0);
    request[1] = 0x01;
    request[2] = 0x17;
    request[3] = 0x01;
    request[4] = 0x00;
    request[5] = 0x04;
    ASSERT_FALSE(m_base.OutputReports().empty());
    EXPECT_EQ(m_base.OutputReports().back(), request);
}

struct UnplugCase {
    const char* name;
    bool duringPause;  // else before the poll
    std::int16_t votes;

    friend void PrintTo(const UnplugCase& c, std::ostream* os) { *os << c.name; }
};

class UnplugDuringPoll : public HidrawStack, public ::testing::WithParamInterface<UnplugCase> {};

TEST_P(UnplugDuringPoll, NothingHangsAndNothingMoreIsWritten)
{
    const UnplugCase& c = GetParam();
    ASSERT_TRUE(m_stack->api.FindBase());
    m_stack->api.StartPolling();
    ASSERT_TRUE(m_base.Press(0x00BEEF, 'a'));

    m_fixture->ResetCounts();
    if (c.duringPause) {
        // After the request reached the base, and its answer the reader.
        m_pump.hook = [this, unplugged = false]() mutable {
            if (!unplugged && m_fixture->CountsOf(BaseIndex).writes > 0) {
                unplugged = true;
                EXPECT_TRUE(m_fixture->WaitUntilReadersDrained(BaseIndex, 10s));
                m_fixture->Unplug(BaseIndex);
            }
        };
    } else {
        m_fixture->Unplug(BaseIndex);
    }
    EXPECT_EQ(m_stack->api.GetVotes(), c.votes);
    EXPECT_EQ(m_fixture->CountsOf(BaseIndex).writes, c.duringPause ? 1u : 0u);

    // From now on the presence test fails: nothing is written, nothing read.
    m_fixture->ResetCounts();
    m_stack->comms.RequestVotes();
    ReportBuffer buffer{};
    EXPECT_EQ(m_stack->link.ReadInputReport(buffer), 0);
    EXPECT_EQ(m_fixture->CountsOf(BaseIndex).writes, 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, UnplugDuringPoll,
                         ::testing::Values(UnplugCase{"before_the_poll", false, 0},
                                           // The answer queued before the unplug is still collected.
                                           UnplugCase{"during_the_pause", true, 1}),
                         [](const ::testing::TestParamInfo<UnplugCase>& info) { return std::string(info.param.name); });

TEST_F(HidrawStack, ReplugAndFindBaseAgain)
{
    ASSERT_TRUE(m_stack->api.FindBase());
    m_stack->api.StartPolling();
    m_fixture->Unplug(BaseIndex);
    EXPECT_FALSE(m_stack->api.FindBase());

    m_fixture->Replug(BaseIndex);
    ASSERT_TRUE(m_stack->api.FindBase());
    // Only the new handles are open; the dead ones were closed.
    EXPECT_TRUE(m_fixture->WaitForOpenFiles(BaseIndex, 2u, std::chrono::seconds(10)));
    m_stack->api.StartPolling();
    ASSERT_TRUE(m_base.Press(0x123456, 'e'));
    ASSERT_EQ(m_stack->api.GetVotes(), 1);
    EXPECT_EQ(m_stack->api.GetRemoteID(1), 0x123456);
    EXPECT_EQ(m_stack->api.GetVote(1), 5);
}

}  // namespace
}  // namespace ombrivote
