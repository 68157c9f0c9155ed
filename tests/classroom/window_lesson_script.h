// A lesson of two questions run in the teacher's window of the real
// ombrivote-class from the keyboard alone, against a served base (the
// FUSE-served hidraw node on Linux, the rig's base under Wine), and what it
// must leave: every vote in the lesson file, the LCD texts of each step and
// the close sequence in what the base received. The system's test gives the
// hands: how a key is typed, a remote pressed, and what the base received.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lesson/lesson_store.h"
#include "program/base_texts.h"
#include "program/remote_id_code.h"
#include "tests/support/command_frames.h"

namespace ombrivote::testing {

struct WindowLessonHands {
    // Types a key on the keyboard: an X key name ("space", "n", "Right",
    // "b"); the Windows side maps the same names to virtual keys.
    std::function<bool(const std::string& key)> key;
    std::function<bool(std::uint32_t remoteID, char answer)> press;
    std::function<bool()> polling;
    // Every output report the base received, report ID first, in order.
    std::function<std::vector<std::vector<std::uint8_t>>()> reports;
};

class WindowLesson {
public:
    static constexpr int Pupils = 6;
    static constexpr std::uint32_t Stranger = 0x3C0FFE;  // a remote not on the roster

    static std::uint32_t RemoteOf(int pupil) { return 0x2A0101u + static_cast<std::uint32_t>(pupil) * 0x0101u; }
    static std::string IdCodeOf(std::uint32_t remote) { return IdCodeText(static_cast<std::int32_t>(remote)); }

    // Writes the class's roster: six pupils with their remotes.
    static void WriteRoster(const std::filesystem::path& file)
    {
        std::ofstream roster(file);
        roster << "id_code,name,student_id\n";
        for (int k = 0; k < Pupils; ++k)
            roster << IdCodeOf(RemoteOf(k)) << ",Pupil " << k << ",S-" << 200 + k << '\n';
    }

    explicit WindowLesson(WindowLessonHands hands) : m_hands(std::move(hands)) {}

    // LCD line 1 and 2 as the base shows them now: its latest 0x13 and 0x14
    // frames, spaces at the end dropped.
    std::pair<std::string, std::string> Lcd() const
    {
        std::pair<std::string, std::string> lines;
        for (const Frame& frame : FramesOfReports(m_hands.reports())) {
            if (frame[0] == 0x01 && (frame[1] == 0x13 || frame[1] == 0x14))
                (frame[1] == 0x13 ? lines.first : lines.second) = Trimmed(frame);
        }
        return lines;
    }

    // Runs the lesson; the window is up and has the keyboard's focus.
    //   Question 1: six pupils and the stranger vote (the stranger changes
    //   its mind), closed, B marked correct; Right goes on.
    //   Question 2: L (first vote counts) and A, C marked before it opens;
    //   four pupils vote, closed; re-voted (R) by all six, closed; C
    //   unmarked; N goes on.
    void Run()
    {
        ASSERT_NO_FATAL_FAILURE(Type("space", {"Question 1 open", "0 answers"}, true));
        ASSERT_NO_FATAL_FAILURE(Vote(Stranger, 'a'));
        ASSERT_NO_FATAL_FAILURE(Vote(Stranger, 'e'));
        for (int k = 0; k < Pupils; ++k)
            ASSERT_NO_FATAL_FAILURE(Vote(RemoteOf(k), AnswerOf(k, 1)));
        ASSERT_NO_FATAL_FAILURE(Await({"Question 1 open", "7 answers"}));
        ASSERT_NO_FATAL_FAILURE(Type("space", {"Q 1 closed", "7 answers"}));
        ASSERT_TRUE(m_hands.key("b"));

        ASSERT_NO_FATAL_FAILURE(
            Type("Right", {std::string(base_texts::IdleLine1), std::string(base_texts::IdleLine2)}));
        for (const char* key : {"l", "a", "c"})
            ASSERT_TRUE(m_hands.key(key));
        ASSERT_NO_FATAL_FAILURE(Type("space", {"Question 2 open", "0 answers"}, true));
        for (int k = 0; k < 4; ++k)
            ASSERT_NO_FATAL_FAILURE(Vote(RemoteOf(k), AnswerOf(k, 2)));
        ASSERT_NO_FATAL_FAILURE(Await({"Question 2 open", "4 answers"}));
        ASSERT_NO_FATAL_FAILURE(Type("space", {"Q 2 closed", "4 answers"}));

        ASSERT_NO_FATAL_FAILURE(Type("r", {"Question 2 open", "0 answers"}, true));
        for (int k = 0; k < Pupils; ++k)
            ASSERT_NO_FATAL_FAILURE(Vote(RemoteOf(k), AnswerOf(k, 3)));
        ASSERT_NO_FATAL_FAILURE(Await({"Question 2 open", "6 answers"}));
        ASSERT_NO_FATAL_FAILURE(Type("space", {"Q 2 closed", "6 answers"}));
        ASSERT_TRUE(m_hands.key("c"));
        // On to question 3, which the close leaves unopened.
        ASSERT_NO_FATAL_FAILURE(Type("n", {std::string(base_texts::IdleLine1), std::string(base_texts::IdleLine2)}));
    }

    // After the window was closed: the base's LCD went through each step in
    // order and the close ended with the closing text and ResetVoting.
    void CheckBaseReceived() const
    {
        const std::vector<Frame> frames = FramesOfReports(m_hands.reports());
        std::vector<std::string> line1;
        for (const Frame& frame : frames) {
            if (frame[0] == 0x01 && frame[1] == 0x13 && (line1.empty() || line1.back() != Trimmed(frame)))
                line1.push_back(Trimmed(frame));
        }
        const std::vector<std::string> steps{std::string(base_texts::IdleLine1),
                                             "Question 1 open",
                                             "Q 1 closed",
                                             std::string(base_texts::IdleLine1),
                                             "Question 2 open",
                                             "Q 2 closed",
                                             "Question 2 open",
                                             "Q 2 closed",
                                             std::string(base_texts::IdleLine1),
                                             std::string(base_texts::ClosingLine1)};
        EXPECT_EQ(line1, steps);
        ASSERT_GE(frames.size(), 3u);
        std::vector<std::string> last;
        for (auto frame = frames.end() - 3; frame != frames.end(); ++frame)
            last.push_back(Described(*frame));
        EXPECT_EQ(last, (std::vector<std::string>{"LCD 1 'Ombrivote System'", "LCD 2 '    USB Base    '", "01 17 03"}))
            << "the close ends with the closing text and ResetVoting";
    }

    // After the window was closed: the lesson file holds every vote pressed,
    // in its question and round, with the keys and the rule typed, ended.
    void CheckLessonFile(const std::filesystem::path& file) const
    {
        std::string error;
        const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(file, error);
        ASSERT_TRUE(lesson) << error;
        EXPECT_TRUE(lesson->ended) << "the lesson was left open";
        EXPECT_EQ(lesson->roster.size(), static_cast<std::size_t>(Pupils));
        ASSERT_EQ(lesson->questions.size(), 2u);
        const lesson::Question& first = lesson->questions[0];
        const lesson::Question& second = lesson->questions[1];
        EXPECT_EQ(first.key.Text(), "B");
        EXPECT_EQ(first.rule, lesson::CountingRule::Last);
        EXPECT_EQ(second.key.Text(), "A");
        EXPECT_EQ(second.rule, lesson::CountingRule::First);
        ASSERT_EQ(first.rounds.size(), 1u);
        ASSERT_EQ(second.rounds.size(), 2u);
        for (const lesson::Round& round : {first.rounds[0], second.rounds[0], second.rounds[1]})
            EXPECT_TRUE(round.closed) << "a round was left open";
        EXPECT_EQ(Votes(first.rounds[0]), m_pressed.at(0));
        EXPECT_EQ(Votes(second.rounds[0]), m_pressed.at(1));
        EXPECT_EQ(Votes(second.rounds[1]), m_pressed.at(2));
    }

private:
    using Pressed = std::vector<std::pair<std::string, char>>;  // ID code, letter, in order

    static char AnswerOf(int pupil, int round) { return static_cast<char>('a' + (pupil + round) % 6); }

    static std::string Trimmed(const Frame& frame)
    {
        std::string text(frame.begin() + 2, frame.begin() + 18);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

    // "LCD 1 'text'" for a line of the LCD, else the frame's bytes in hex
    // up to its last nonzero one ("01 17 03").
    static std::string Described(const Frame& frame)
    {
        if (frame[0] == 0x01 && (frame[1] == 0x13 || frame[1] == 0x14))
            return std::string("LCD ") + (frame[1] == 0x13 ? "1" : "2") + " '"
                   + std::string(frame.begin() + 2, frame.begin() + 18) + "'";
        std::size_t end = frame.size();
        while (end > 1 && frame[end - 1] == 0)
            --end;
        std::string text;
        for (std::size_t i = 0; i < end; ++i) {
            static constexpr char Hex[] = "0123456789abcdef";
            text += (i ? " " : "") + std::string{Hex[frame[i] >> 4], Hex[frame[i] & 15]};
        }
        return text;
    }

    static Pressed Votes(const lesson::Round& round)
    {
        Pressed votes;
        for (const lesson::Vote& vote : round.votes)
            votes.emplace_back(vote.voter, static_cast<char>('a' + vote.code - 1));
        return votes;
    }

    // Types `key` and waits until the base shows `lcd` (and polls, when
    // `polls`: the question is open to votes).
    void Type(const std::string& key, const std::pair<std::string, std::string>& lcd, bool polls = false)
    {
        if (polls)
            m_pressed.emplace_back();
        ASSERT_TRUE(m_hands.key(key)) << "typing " << key;
        Await(lcd, polls);
    }

    void Await(const std::pair<std::string, std::string>& lcd, bool polls = false) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        std::pair<std::string, std::string> shown;
        while ((shown = Lcd()) != lcd || (polls && !m_hands.polling())) {
            if (std::chrono::steady_clock::now() > deadline)
                FAIL() << "awaited the LCD to show '" << lcd.first << "' / '" << lcd.second << "'"
                       << (polls ? " with the base polling" : "") << "; it shows '" << shown.first << "' / '"
                       << shown.second << "'";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void Vote(std::uint32_t remote, char answer)
    {
        ASSERT_TRUE(m_hands.press(remote, answer)) << "the base did not take a press: not polling";
        m_pressed.back().emplace_back(IdCodeOf(remote), answer);
    }

    WindowLessonHands m_hands;
    std::vector<Pressed> m_pressed;  // per round opened
};

}  // namespace ombrivote::testing
