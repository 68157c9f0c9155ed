// The engine through the Linux backend on a FUSE-served hidraw node, on real
// time: a whole class answering in packets of 14 with a packet lost, and a
// base unplugged and plugged in again during an open question. Every vote
// the base delivered is in the lesson file once.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "link/api_usb_linux.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/real_time_pump.h"

namespace ombrivote::lesson {
namespace {

namespace fs = std::filesystem;
using testing::BaseNode;
using testing::DeviceNode;
using testing::FuseHidraw;

constexpr std::uint32_t FirstRemote = 0x300001;
constexpr int ClassSize = 40;

char AnswerOf(int remote, int question)
{
    return static_cast<char>('a' + (remote + question) % 6);
}

class LessonThroughHidraw : public ::testing::Test {
protected:
    static constexpr std::size_t BaseIndex = 1;

    void SetUp() override
    {
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(2, &m_base)}));
        m_backend = std::make_unique<API_USB::LinuxHidraw>(m_fixture->SysfsClassRoot(), m_fixture->DeviceRoot());
        m_link = std::make_unique<USB_Microchip>(*m_backend, m_pump);
        m_comms = std::make_unique<BaseCommunications>(*m_link, m_pump, m_clock);
        m_api = std::make_unique<BaseInterface>(*m_link, *m_comms);
        Lesson lesson;
        lesson.className = "hidraw";
        LessonStore::Result made = LessonStore::Create(m_file, lesson);
        ASSERT_TRUE(made.store) << made.error;
        m_store = std::move(made.store);
        m_engine = std::make_unique<LessonEngine>(
            EngineParts{*m_link, *m_comms, *m_api, m_clock,
                        [] {
                            return std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                .count();
                        }},
            *m_store, std::move(lesson), [this](const EngineEvent& event) { m_lines.push_back(event.Line()); });
        ASSERT_TRUE(m_engine->Start());
    }

    // Polls every 200 ms until `done` or `seconds` have passed.
    bool PollUntil(const std::function<bool()>& done, double seconds)
    {
        const double end = m_clock.NowMs() + seconds * 1000;
        while (!done()) {
            if (m_clock.NowMs() > end)
                return false;
            m_pump.WaitForEvents(LessonEngine::PollIntervalMs);
            m_engine->Poll();
        }
        return true;
    }

    Lesson FileLesson()
    {
        std::string error;
        std::optional<Lesson> lesson = LoadLessonFile(m_file, error);
        EXPECT_TRUE(lesson) << error;
        return lesson.value_or(Lesson{});
    }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    testing::RealTimePump m_pump;
    SteadyClock m_clock;
    std::unique_ptr<API_USB::LinuxHidraw> m_backend;
    std::unique_ptr<USB_Microchip> m_link;
    std::unique_ptr<BaseCommunications> m_comms;
    std::unique_ptr<BaseInterface> m_api;
    testing::LessonFolder m_folder;
    fs::path m_file = m_folder / "lesson.lesson";
    std::unique_ptr<LessonStore> m_store;
    std::unique_ptr<LessonEngine> m_engine;
    std::vector<std::string> m_lines;
};

TEST_F(LessonThroughHidraw, ThreeQuestionsOfFortyRemotesWithALostPacket)
{
    for (int question = 1; question <= 3; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_TRUE(m_engine->OpenQuestion()) << m_engine->Refusal();
        // The first of the three packets of question 2 is lost on the way
        // and sent again at the next request.
        if (question == 2)
            m_base.LoseNextVotePackets(1);
        for (int remote = 0; remote < ClassSize; ++remote)
            ASSERT_TRUE(m_base.Press(FirstRemote + static_cast<std::uint32_t>(remote), AnswerOf(remote, question)));
        ASSERT_TRUE(PollUntil([&] { return m_engine->AnswersInOpenRound() == ClassSize; }, 20))
            << m_engine->AnswersInOpenRound() << " answers";
        ASSERT_TRUE(m_engine->CloseQuestion());
        ASSERT_TRUE(m_engine->NextQuestion());
    }
    ASSERT_TRUE(m_engine->Finish());

    const Lesson lesson = FileLesson();
    ASSERT_EQ(lesson.questions.size(), 3u);
    for (const Question& question : lesson.questions) {
        SCOPED_TRACE("question " + std::to_string(question.number));
        ASSERT_EQ(question.rounds.size(), 1u);
        const std::vector<Vote>& votes = question.rounds[0].votes;
        EXPECT_EQ(votes.size(), static_cast<std::size_t>(ClassSize));
        std::map<std::int32_t, std::int16_t> byRemote;
        for (const Vote& vote : votes)
            byRemote[vote.remoteID] = vote.code;
        ASSERT_EQ(byRemote.size(), static_cast<std::size_t>(ClassSize));
        for (int remote = 0; remote < ClassSize; ++remote)
            EXPECT_EQ(byRemote[static_cast<std::int32_t>(FirstRemote) + remote],
                      AnswerOf(remote, question.number) - 'a' + 1);
    }
    EXPECT_TRUE(lesson.betweenQuestions.empty());
    EXPECT_EQ(m_base.LcdLines()[0], "Ombrivote System");
}

TEST_F(LessonThroughHidraw, UnplugAndReplugDuringAnOpenQuestion)
{
    ASSERT_TRUE(m_engine->OpenQuestion());
    for (std::uint32_t k = 0; k < 10; ++k)
        ASSERT_TRUE(m_base.Press(FirstRemote + k, 'a'));
    ASSERT_TRUE(PollUntil([&] { return m_engine->AnswersInOpenRound() == 10; }, 10));

    ASSERT_TRUE(m_fixture->WaitUntilReadersDrained(BaseIndex, std::chrono::seconds(10)));
    m_fixture->Unplug(BaseIndex);
    ASSERT_TRUE(PollUntil([&] { return m_engine->BaseAway(); }, 5));
    EXPECT_EQ(m_lines.back(), "the base was unplugged; the lesson stays open, looking for the base every second");
    EXPECT_TRUE(m_engine->QuestionOpen());
    // Away for about two seconds: looked for, not found.
    EXPECT_FALSE(PollUntil([&] { return !m_engine->BaseAway(); }, 2));

    m_fixture->Replug(BaseIndex);
    ASSERT_TRUE(PollUntil([&] { return !m_engine->BaseAway(); }, 5));
    EXPECT_TRUE(m_base.Polling());
    // Ten new remotes, and the first one changes its mind.
    for (std::uint32_t k = 10; k < 20; ++k)
        ASSERT_TRUE(m_base.Press(FirstRemote + k, 'b'));
    ASSERT_TRUE(m_base.Press(FirstRemote, 'c'));
    ASSERT_TRUE(PollUntil([&] { return m_engine->AnswersInOpenRound() == 20 && m_engine->VotesHeld() == 0; }, 10));
    ASSERT_TRUE(m_engine->CloseQuestion());
    EXPECT_EQ(m_base.LcdLines()[0], "Q 1 closed      ");

    const Lesson lesson = FileLesson();
    const std::vector<Vote>& votes = lesson.questions.at(0).rounds.at(0).votes;
    EXPECT_EQ(votes.size(), 21u);
    std::multiset<std::int32_t> remotes;
    for (const Vote& vote : votes)
        remotes.insert(vote.remoteID);
    EXPECT_EQ(remotes.count(static_cast<std::int32_t>(FirstRemote)), 2u);
    for (std::uint32_t k = 1; k < 20; ++k)
        EXPECT_EQ(remotes.count(static_cast<std::int32_t>(FirstRemote + k)), 1u) << k;
    EXPECT_EQ(std::count(m_lines.begin(), m_lines.end(), "the base is back; the lesson goes on"), 1);
}

}  // namespace
}  // namespace ombrivote::lesson
