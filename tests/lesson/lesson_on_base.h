// A lesson run on real time through a system's HID backend against a served
// base (FUSE-served hidraw on Linux, the rig's bases under Wine), and the
// two lessons both systems run on it: a class of 40 answering three
// questions in packets of 14 with a packet lost, and an unplug and replug
// during an open question. Every vote the base delivered is in the file once.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "program/base_stack.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/real_time_pump.h"

namespace ombrivote::lesson::testing {

namespace fs = std::filesystem;

// What a test does at the base's side.
struct ServedBaseHands {
    // Returns whether the press was accepted; the lessons stop at the first false.
    std::function<bool(std::uint32_t remoteID, char answer)> press;
    std::function<void(int packets)> loseVotePackets;
    // May block until the system side has caught up, as the lesson starts its own time limit only
    // after this returns.
    std::function<void()> unplug;
    std::function<void()> replug;
    std::function<bool()> polling;
    // The padding is part of the text: the lessons compare all 16 characters.
    std::function<std::string()> lcdLine1;
};

// Drives a real LessonEngine and LessonStore over the given backend, while the hands play the
// pupils and the cable. Each lesson polls the engine until the expected state shows, then reads
// the file back to check what was stored. The backend must outlive this object.
class LessonOnBase {
public:
    // The class uses consecutive IDs, 0x300001 to 0x300028.
    static constexpr std::uint32_t FirstRemote = 0x300001;
    static constexpr int ClassSize = 40;

    LessonOnBase(API_USB::Backend& backend, ServedBaseHands hands) : m_stack(backend, m_pump), m_hands(std::move(hands))
    {
        Lesson lesson;
        lesson.className = "served";
        // The file is created from the lesson before the engine takes it over by move below.
        LessonStore::Result made = LessonStore::Create(m_file, lesson);
        EXPECT_TRUE(made.store) << made.error;
        m_store = std::move(made.store);
        // The engine gets two clocks: the steady one, which PollUntil also uses, and a lambda that
        // gives wall-clock milliseconds.
        m_engine = std::make_unique<LessonEngine>(
            EngineParts{m_stack.link, m_stack.comms, m_stack.api, m_clock,
                        [] {
                            return std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                .count();
                        }},
            *m_store, std::move(lesson), [this](const EngineEvent& event) { m_lines.push_back(event.Line()); });
    }

    // The letter depends on both numbers, so a vote filed under the wrong remote or question is
    // likely to show. Remote 5 on question 2 gives 7 % 6 = 1, which is 'b'.
    static char AnswerOf(int remote, int question) { return static_cast<char>('a' + (remote + question) % 6); }

    void ThreeQuestionsOfFortyRemotesWithALostPacket()
    {
        ASSERT_TRUE(m_engine->Start());
        for (int question = 1; question <= 3; ++question) {
            SCOPED_TRACE("question " + std::to_string(question));
            ASSERT_TRUE(m_engine->OpenQuestion()) << m_engine->Refusal();
            // The first of the three packets of question 2 is lost on the
            // way and sent again at the next request.
            if (question == 2)
                m_hands.loseVotePackets(1);
            for (int remote = 0; remote < ClassSize; ++remote)
                ASSERT_TRUE(
                    m_hands.press(FirstRemote + static_cast<std::uint32_t>(remote), AnswerOf(remote, question)));
            // The round may close only when all 40 answers are in, as a later one would miss it.
            ASSERT_TRUE(PollUntil([&] { return m_engine->AnswersInOpenRound() == ClassSize; }, 20))
                << m_engine->AnswersInOpenRound() << " answers";
            ASSERT_TRUE(m_engine->CloseQuestion());
            ASSERT_TRUE(m_engine->NextQuestion());
        }
        ASSERT_TRUE(m_engine->Finish());

        const Lesson lesson = FileLesson();
        // NextQuestion also ran after question 3, so this checks too that moving on without
        // opening adds no fourth question.
        ASSERT_EQ(lesson.questions.size(), 3u);
        for (const Question& question : lesson.questions) {
            SCOPED_TRACE("question " + std::to_string(question.number));
            ASSERT_EQ(question.rounds.size(), 1u);
            const std::vector<Vote>& votes = question.rounds[0].votes;
            // Together with the 40 distinct remotes below, this shows that no vote is missing and
            // that the packet sent again was not stored twice.
            EXPECT_EQ(votes.size(), static_cast<std::size_t>(ClassSize));
            std::map<std::int32_t, std::int16_t> byRemote;
            for (const Vote& vote : votes)
                byRemote[vote.remoteID] = vote.code;
            ASSERT_EQ(byRemote.size(), static_cast<std::size_t>(ClassSize));
            // Stored codes count from 1, so remote 0 on question 1 presses 'b' and must appear as
            // 2.
            for (int remote = 0; remote < ClassSize; ++remote)
                EXPECT_EQ(byRemote[static_cast<std::int32_t>(FirstRemote) + remote],
                          AnswerOf(remote, question.number) - 'a' + 1);
        }
        EXPECT_TRUE(lesson.betweenQuestions.empty());
        EXPECT_EQ(m_hands.lcdLine1(), "Ombrivote System");
    }

    void UnplugAndReplugDuringAnOpenQuestion()
    {
        ASSERT_TRUE(m_engine->Start());
        ASSERT_TRUE(m_engine->OpenQuestion());
        for (std::uint32_t k = 0; k < 10; ++k)
            ASSERT_TRUE(m_hands.press(FirstRemote + k, 'a'));
        ASSERT_TRUE(PollUntil([&] { return m_engine->AnswersInOpenRound() == 10; }, 10));

        m_hands.unplug();
        // The engine notices the loss only while it is polled, which PollUntil does.
        ASSERT_TRUE(PollUntil([&] { return m_engine->BaseAway(); }, 5));
        EXPECT_EQ(m_lines.back(), "the base was unplugged; the lesson stays open, looking for the base every second");
        EXPECT_TRUE(m_engine->QuestionOpen());
        // Away for about two seconds: looked for, not found.
        EXPECT_FALSE(PollUntil([&] { return !m_engine->BaseAway(); }, 2));

        m_hands.replug();
        ASSERT_TRUE(PollUntil([&] { return !m_engine->BaseAway(); }, 10));
        EXPECT_TRUE(m_hands.polling());
        // Ten new remotes, and the first one changes its mind.
        for (std::uint32_t k = 10; k < 20; ++k)
            ASSERT_TRUE(m_hands.press(FirstRemote + k, 'b'));
        ASSERT_TRUE(m_hands.press(FirstRemote, 'c'));
        ASSERT_TRUE(PollUntil(
            [&] {
                // Both conditions are needed: the changed answer adds a vote but no new remote, so
                // 20 answers can be reached before the 21st vote has come in.
                return m_engine->AnswersInOpenRound() == 20
                       && m_engine->Model().questions[0].rounds[0].votes.size() == 21;
            },
            10));
        ASSERT_TRUE(m_engine->CloseQuestion());
        EXPECT_EQ(m_hands.lcdLine1(), "Q 1 closed      ");

        const Lesson lesson = FileLesson();
        const std::vector<Vote>& votes = lesson.questions.at(0).rounds.at(0).votes;
        EXPECT_EQ(votes.size(), 21u);
        // A multiset keeps repeats, so a vote stored twice shows up in its remote's count.
        std::multiset<std::int32_t> remotes;
        for (const Vote& vote : votes)
            remotes.insert(vote.remoteID);
        EXPECT_EQ(remotes.count(static_cast<std::int32_t>(FirstRemote)), 2u);
        for (std::uint32_t k = 1; k < 20; ++k)
            EXPECT_EQ(remotes.count(static_cast<std::int32_t>(FirstRemote + k)), 1u) << k;
        // The return is reported once, however many polls looked for the base in vain.
        EXPECT_EQ(std::count(m_lines.begin(), m_lines.end(), "the base is back; the lesson goes on"), 1);
    }

private:
    // Polls every 200 ms until `done` or `seconds` have passed.
    bool PollUntil(const std::function<bool()>& done, double seconds)
    {
        const double end = m_clock.NowMs() + seconds * 1000;
        // The condition is tested before the deadline, so a result reached by the last poll still
        // counts, and the wait can overrun by about one interval.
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
        // Read from disk and not from the engine's model, so the checks cover what was really
        // stored. A failed load yields an empty lesson, on which the callers' size checks or at()
        // then fail.
        std::optional<Lesson> lesson = LoadLessonFile(m_file, error);
        EXPECT_TRUE(lesson) << error;
        return lesson.value_or(Lesson{});
    }

    // Declared first, so the folder is removed only after the store and the engine are gone. The
    // order also matters for m_file and m_stack, which are built from members above them.
    ombrivote::testing::LessonFolder m_folder;
    fs::path m_file = m_folder / "lesson.lesson";
    ombrivote::testing::RealTimePump m_pump;
    SteadyClock m_clock;
    BaseStack m_stack;
    ServedBaseHands m_hands;
    std::unique_ptr<LessonStore> m_store;
    std::unique_ptr<LessonEngine> m_engine;
    std::vector<std::string> m_lines;
};

}  // namespace ombrivote::lesson::testing
