// The engine through the Windows backend and Windows' HID stack, against a
// base that the rig of tests/wine serves to Wine, on real time.
#include <gtest/gtest.h>

#include <chrono>

#include "link/api_usb_windows.h"
#include "tests/lesson/lesson_on_base.h"
#include "tests/support/listed_bases_windows.h"
#include "tests/support/served_bases.h"

namespace ombrivote::lesson {
namespace {

namespace served = ombrivote::testing::served;
using namespace std::chrono_literals;

class LessonOnServedBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!served::UnderRig())
            GTEST_SKIP() << "needs the bases that served_base_rig serves to Wine";
        ASSERT_TRUE(served::OnlyTheBasePlugged()) << "Wine did not list the served base within 20 s";
        testing::ServedBaseHands hands{
            [](std::uint32_t remoteID, char answer) { return served::Press("base", remoteID, answer); },
            [](int packets) { served::LoseVotePackets("base", packets); },
            [this] {
                served::Unplug("base");
                EXPECT_TRUE(WaitForBase(false));
            },
            [this] {
                served::Plug("base");
                EXPECT_TRUE(WaitForBase(true));
            },
            [] { return served::Polling("base"); },
            [] { return served::LcdLine1("base"); },
        };
        m_lesson = std::make_unique<testing::LessonOnBase>(m_backend, std::move(hands));
    }

    // Waits until Wine lists the base, or no longer lists it.
    static bool WaitForBase(bool listed) { return served::WaitForListedBases(listed ? 1 : 0); }

    API_USB::WindowsHid m_backend;
    std::unique_ptr<testing::LessonOnBase> m_lesson;
};

TEST_F(LessonOnServedBase, ThreeQuestionsOfFortyRemotesWithALostPacket)
{
    m_lesson->ThreeQuestionsOfFortyRemotesWithALostPacket();
}

TEST_F(LessonOnServedBase, UnplugAndReplugDuringAnOpenQuestion)
{
    m_lesson->UnplugAndReplugDuringAnOpenQuestion();
}

}  // namespace
}  // namespace ombrivote::lesson
