// A lesson of two questions run in the teacher's window of the real
// ombrivote-class from the keyboard alone, against a served base (the
// FUSE-served hidraw node on Linux, the rig's base under Wine), and what it
// must leave: every vote in the lesson file, the LCD texts of each step and
// the close sequence in what the base received. The system's test gives the
// hands: how a key is typed, a remote pressed, and what the base received.
// A second lesson asks three questions of a question file, each with a
// time limit that closes it by itself.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lesson/lesson_engine.h"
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

    // The time limit of each question of the question file, in seconds.
    static constexpr int Seconds = 5;
    static constexpr int TimedQuestions = 3;

    // Writes a question file of three questions, four options each, with
    // their answers and time limits, as a spreadsheet saves it.
    static void WriteTimedQuestions(const std::filesystem::path& file)
    {
        std::ofstream questions(file, std::ios::binary);
        questions << "question,A,B,C,D,answer,seconds\r\n";
        for (int q = 1; q <= TimedQuestions; ++q) {
            questions << TimedText(q);
            for (int option = 0; option < 4; ++option)
                questions << ',' << TimedOption(q, option);
            questions << ',' << static_cast<char>('A' + q) << ',' << Seconds << "\r\n";
        }
    }

    // The lesson files in `folder` (none while it is not there).
    static std::vector<std::filesystem::path> LessonFilesIn(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".lesson")
                files.push_back(entry.path());
        return files;
    }

    // The lesson of the first lesson file in `folder`, once it is there and
    // readable.
    static std::optional<lesson::Lesson> LessonIn(const std::filesystem::path& folder)
    {
        const std::vector<std::filesystem::path> files = LessonFilesIn(folder);
        std::string ignored;
        return files.empty() ? std::nullopt : lesson::LoadLessonFile(files[0], ignored);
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

    // Runs the lesson of the question file that WriteTimedQuestions wrote;
    // the window is up with its first question, and has the keyboard's
    // focus; the lesson is written into `folder`.
    //   Question 1: Space opens it, five pupils vote, the countdown closes it.
    //   Question 2: N goes on, Space opens it, four pupils vote, closed at
    //   zero.
    //   Question 3: Space after the close opens it, three pupils vote,
    //   closed at zero.
    void RunTimed(const std::filesystem::path& folder)
    {
        for (int q = 1; q <= TimedQuestions; ++q) {
            SCOPED_TRACE("question " + std::to_string(q));
            if (q == 2)
                ASSERT_NO_FATAL_FAILURE(
                    Type("n", {std::string(base_texts::IdleLine1), std::string(base_texts::IdleLine2)}));
            m_pressed.emplace_back();
            ASSERT_TRUE(m_hands.key("space")) << "typing space";
            ASSERT_NO_FATAL_FAILURE(AwaitThat(
                [&] {
                    const std::optional<lesson::Lesson> now = LessonIn(folder);
                    return RoundOf(now, q, false) && m_hands.polling() && CountsDown(Lcd().first, q);
                },
                "the question open in the lesson file, the base polling and its LCD counting down", folder, q));
            for (int k = 0; k < Pupils + 1 - q; ++k)
                ASSERT_NO_FATAL_FAILURE(Vote(RemoteOf(k), static_cast<char>('a' + (k + q) % 4)));
            // No key: the countdown closes it.
            ASSERT_NO_FATAL_FAILURE(AwaitThat(
                [&] {
                    const std::optional<lesson::Lesson> now = LessonIn(folder);
                    return RoundOf(now, q, true) && Lcd().first == lesson::LcdQuestionLine(q, false);
                },
                "the question closed at zero in the lesson file and on the base", folder, q));
            const std::optional<lesson::Lesson> now = LessonIn(folder);
            ASSERT_TRUE(now);
            EXPECT_EQ(Votes(*RoundOf(now, q, true)), m_pressed.back()) << "the votes pressed before zero";
        }
    }

    // After the window was closed: the three questions of the file, with
    // their texts, options, answers and time limits, each asked once and
    // closed, every vote pressed before zero counted in it.
    void CheckTimedLessonFile(const std::filesystem::path& file) const
    {
        std::string error;
        const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(file, error);
        ASSERT_TRUE(lesson) << error;
        EXPECT_TRUE(lesson->ended) << "the lesson was left open";
        ASSERT_EQ(lesson->questions.size(), static_cast<std::size_t>(TimedQuestions));
        ASSERT_EQ(m_pressed.size(), static_cast<std::size_t>(TimedQuestions));
        for (int q = 1; q <= TimedQuestions; ++q) {
            SCOPED_TRACE("question " + std::to_string(q));
            const lesson::Question& question = lesson->questions[static_cast<std::size_t>(q - 1)];
            EXPECT_EQ(question.text, TimedText(q));
            std::vector<std::string> options;
            for (int option = 0; option < 4; ++option)
                options.push_back(TimedOption(q, option));
            EXPECT_EQ(question.options, options);
            EXPECT_EQ(question.key.Text(), std::string(1, static_cast<char>('A' + q)));
            EXPECT_EQ(question.seconds, Seconds);
            ASSERT_EQ(question.rounds.size(), 1u);
            EXPECT_TRUE(question.rounds[0].closed) << "the question was left open";
            EXPECT_EQ(Votes(question.rounds[0]), m_pressed.at(static_cast<std::size_t>(q - 1)));
        }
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

    static std::string TimedText(int question) { return "Timed question " + std::to_string(question) + "?"; }
    static std::string TimedOption(int question, int option)
    {
        return "Option " + std::string(1, static_cast<char>('A' + option)) + " of " + std::to_string(question);
    }

    // The first round of question `number` in `lesson`, when it is there
    // and is closed (or open, as `closed` asks).
    static const lesson::Round* RoundOf(const std::optional<lesson::Lesson>& lesson, int number, bool closed)
    {
        if (!lesson || lesson->questions.size() < static_cast<std::size_t>(number))
            return nullptr;
        const lesson::Question& question = lesson->questions[static_cast<std::size_t>(number - 1)];
        if (question.rounds.empty() || question.rounds[0].closed.has_value() != closed)
            return nullptr;
        return &question.rounds[0];
    }

    // Whether LCD line 1 shows question `number` counting down within its
    // time limit.
    static bool CountsDown(const std::string& line1, int number)
    {
        for (int left = 0; left <= Seconds; ++left)
            if (line1 == lesson::LcdCountdownLine(number, left))
                return true;
        return false;
    }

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

    // Waits until `done` holds, up to 30 s; else says what the base and
    // the lesson file of `folder` show of question `number`.
    void AwaitThat(const std::function<bool()>& done, const std::string& what, const std::filesystem::path& folder,
                   int number) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                const std::optional<lesson::Lesson> now = LessonIn(folder);
                const char* round = RoundOf(now, number, true)    ? "closed"
                                    : RoundOf(now, number, false) ? "open"
                                                                  : "not asked";
                FAIL() << "awaited " << what << " for 30 s; the lesson file has it " << round << ", the LCD shows '"
                       << Lcd().first << "' / '" << Lcd().second << "', the base "
                       << (m_hands.polling() ? "polling" : "not polling");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
