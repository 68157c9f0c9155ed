// A lesson on the simulated base on virtual time, its file in a fresh
// folder, and scripts of steps to run on it.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/sim_rig.h"

namespace ombrivote::lesson {

namespace fs = std::filesystem;
using testing::LessonFolder;

inline constexpr std::uint32_t Ann = 0x12ABCD;    // 12ABCD74
inline constexpr std::uint32_t Bob = 0x0A1B2C;    // 0A1B2C3D
inline constexpr std::uint32_t Stray = 0x010203;  // 01020300, not on the roster

inline Lesson ClassLesson(bool anonymous = false)
{
    Lesson lesson;
    lesson.className = "7b";
    lesson.started = 1'766'570'000'000;
    lesson.anonymous = anonymous;
    lesson.roster = {{"12ABCD74", static_cast<std::int32_t>(Ann), "Ann", "S1", ""},
                     {"0A1B2C3D", static_cast<std::int32_t>(Bob), "Bob", "S2", ""}};
    return lesson;
}

// A lesson on the simulated base, its file in a fresh folder, with the
// lines of its events kept in order.
class LessonRig {
public:
    // The file in a fresh folder below `below`.
    explicit LessonRig(Lesson lesson = ClassLesson(), const fs::path& below = fs::temp_directory_path())
        : m_lesson(
            std::move(lesson), [this](const EngineEvent& event) { OnEvent(event); }, true, below, 42)
    {
    }

    void Press(std::uint32_t remote, char answer) { EXPECT_TRUE(rig.base.Press(remote, answer)); }
    // Polls as the driver does, every 200 ms.
    void Polls(int count)
    {
        for (int i = 0; i < count; ++i) {
            rig.time.RunFor(LessonEngine::PollIntervalMs);
            engine->Poll();
        }
    }
    Lesson FileLesson() const { return m_lesson.FileLesson(); }
    std::size_t VotesInFile() const { return m_lesson.VotesInFile(); }
    const fs::path& File() const { return m_lesson.file; }

    std::vector<std::string> lines;  // the events' lines, in order
    // Checked at each Counted report: the votes reported so far are all in
    // the file.
    std::size_t reportedCounted = 0;
    bool countedBeforeCommit = false;

private:
    // After what its reports fill in.
    SimLesson m_lesson;

    void OnEvent(const EngineEvent& event)
    {
        lines.push_back(event.Line());
        if (event.kind == EngineEvent::Kind::Counted) {
            reportedCounted += static_cast<std::size_t>(event.count);
            if (VotesInFile() < reportedCounted)
                countedBeforeCommit = true;
        }
    }

public:
    testing::SimRig& rig = m_lesson.rig;
    std::unique_ptr<LessonStore>& store = m_lesson.store;
    std::unique_ptr<LessonEngine>& engine = m_lesson.engine;
};

// Another connection holding the lesson file's write lock while it lives
// (or until Release): each write of the lesson's store then waits its
// moment and fails as "in use by another program".
class WriteLockedElsewhere {
public:
    explicit WriteLockedElsewhere(const fs::path& file)
    {
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &m_db), SQLITE_OK);
        Take();
    }
    ~WriteLockedElsewhere()
    {
        Release();
        sqlite3_close(m_db);
    }
    WriteLockedElsewhere(const WriteLockedElsewhere&) = delete;
    WriteLockedElsewhere& operator=(const WriteLockedElsewhere&) = delete;

    void Take() { EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
    void Release()
    {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* m_db = nullptr;
};

// Runs a script of steps: "open", "close", "next", "reopen", "key X",
// "rule first", "press ID letter" (hex remote ID), "poll N", "time N|-"
// (the current question's time limit), "add" (15 s more to the countdown),
// "stop" (the countdown), "refused CMD".
inline void RunScript(LessonRig& lesson, const std::vector<std::string>& steps)
{
    LessonEngine& engine = *lesson.engine;
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        std::istringstream words(step);
        std::string command;
        std::string argument;
        words >> command >> argument;
        bool refused = false;
        if (command == "refused") {
            refused = true;
            command = argument;
            words >> argument;
        }
        bool done = true;
        if (command == "open")
            done = engine.OpenQuestion();
        else if (command == "close")
            done = engine.CloseQuestion();
        else if (command == "next")
            done = engine.NextQuestion();
        else if (command == "reopen")
            done = engine.Reopen();
        else if (command == "key")
            done = engine.SetKey(0, *AnswerKey::Parse(argument));
        else if (command == "rule")
            done = engine.SetRule(0, *RuleOfName(argument));
        else if (command == "time")
            done = engine.SetSeconds(0, argument == "-" ? std::nullopt : std::optional<int>(std::stoi(argument)));
        else if (command == "add")
            done = engine.AddCountdownTime();
        else if (command == "stop")
            done = engine.StopCountdown();
        else if (command == "press") {
            char answer = 0;
            words >> answer;
            lesson.Press(static_cast<std::uint32_t>(std::stoul(argument, nullptr, 16)), answer);
        } else if (command == "poll")
            lesson.Polls(std::stoi(argument));
        else
            FAIL() << "unknown step";
        EXPECT_EQ(done, !refused) << engine.Refusal();
    }
}

}  // namespace ombrivote::lesson
