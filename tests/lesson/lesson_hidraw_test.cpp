// The engine through the Linux backend on a FUSE-served hidraw node, on
// real time.
#include <gtest/gtest.h>

#include <chrono>

#include "link/api_usb_linux.h"
#include "tests/lesson/lesson_on_base.h"
#include "tests/support/hidraw_nodes.h"

namespace ombrivote::lesson {
namespace {

using ombrivote::testing::BaseNode;
using ombrivote::testing::DeviceNode;
using ombrivote::testing::FuseHidraw;

// Runs the two LessonOnBase lessons on a simulated base whose hidraw node a FUSE fixture serves.
// SetUp mounts the nodes, builds the Linux backend on the fixture's two roots and passes the
// lesson lambdas that act on the base or on its node. The lambdas and the lesson use the other
// members, so m_lesson is declared last and destroyed first.
class LessonThroughHidraw : public ::testing::Test {
protected:
    static constexpr std::size_t BaseIndex = 1;

    void SetUp() override
    {
        // The parentheses around the vector keep the comma between its elements from splitting the
        // macro's argument.
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(2, &m_base)}));
        m_backend = std::make_unique<API_USB::LinuxHidraw>(m_fixture->SysfsClassRoot(), m_fixture->DeviceRoot());
        testing::ServedBaseHands hands{
            [this](std::uint32_t remoteID, char answer) { return m_base.Press(remoteID, answer); },
            [this](int packets) { m_base.LoseNextVotePackets(packets); },
            [this] {
                // Reports already sent must be read before the node goes, since the lesson counts
                // every vote exactly.
                EXPECT_TRUE(m_fixture->WaitUntilReadersDrained(BaseIndex, std::chrono::seconds(10)));
                m_fixture->Unplug(BaseIndex);
            },
            [this] { m_fixture->Replug(BaseIndex); },
            [this] { return m_base.Polling(); },
            [this] { return m_base.LcdLines()[0]; },
        };
        m_lesson = std::make_unique<testing::LessonOnBase>(*m_backend, std::move(hands));
    }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    std::unique_ptr<API_USB::LinuxHidraw> m_backend;
    std::unique_ptr<testing::LessonOnBase> m_lesson;
};

TEST_F(LessonThroughHidraw, ThreeQuestionsOfFortyRemotesWithALostPacket)
{
    m_lesson->ThreeQuestionsOfFortyRemotesWithALostPacket();
}

TEST_F(LessonThroughHidraw, UnplugAndReplugDuringAnOpenQuestion)
{
    m_lesson->UnplugAndReplugDuringAnOpenQuestion();
}

}  // namespace
}  // namespace ombrivote::lesson
