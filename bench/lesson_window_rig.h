// What the teacher's window's benchmarks share in both toolkits: a lesson of
// a class of 300 pupils, each with a remote of the roster, run by the lesson
// engine on the simulated base and the real clocks, its file in a fresh
// folder of the system's temporary folder (or of a folder given).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_model.h"
#include "lesson/lesson_store.h"
#include "program/base_stack.h"
#include "program/remote_id_code.h"
#include "tests/lesson/lesson_folder.h"

namespace ombrivote::bench {

inline constexpr int ClassSize = 300;
// Pupil k (from 0) votes on remote FirstRemote + k.
inline constexpr std::uint32_t FirstRemote = 0x12ABCD;

inline lesson::UnixMs WallClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "Amira Brandt", "Ben Castell", ...: 20 first names by 15 surnames, as long
// as a class list's names are.
inline std::string PupilName(int k)
{
    static constexpr std::array<const char*, 20> first = {
        "Amira", "Ben",  "Chloe", "Dmitri", "Elif", "Farid", "Greta", "Hugo", "Ines",  "Jonas",
        "Kira",  "Liam", "Maya",  "Noah",   "Olga", "Pavel", "Quinn", "Rosa", "Samir", "Tilda"};
    static constexpr std::array<const char*, 15> surname = {"Brandt", "Castell", "Dubois",  "Eriksen", "Fischer",
                                                            "Gomez",  "Horvath", "Ivanova", "Jensen",  "Kowalski",
                                                            "Larsen", "Moreau",  "Nowak",   "Okafor",  "Petrov"};
    return std::string(first[static_cast<std::size_t>(k) % first.size()]) + " "
           + surname[static_cast<std::size_t>(k) / first.size() % surname.size()];
}

// A lesson of ClassSize named pupils, not anonymous.
inline lesson::Lesson ClassOf300()
{
    lesson::Lesson lesson;
    lesson.className = "Year 9, all four sets";
    lesson.started = WallClockMs();
    for (int k = 0; k < ClassSize; ++k) {
        const auto remote = static_cast<std::int32_t>(FirstRemote + static_cast<std::uint32_t>(k));
        lesson.roster.push_back({IdCodeText(remote), remote, PupilName(k), "S" + std::to_string(1000 + k), ""});
    }
    return lesson;
}

// The lesson engine of ClassOf300() on `stack`, its file in a fresh folder
// below `below` that is removed at the end.
class BenchLesson {
public:
    BenchLesson(BaseStack& stack, lesson::LessonEngine::Reporter report,
                const std::filesystem::path& below = std::filesystem::temp_directory_path())
        : m_folder(below)
    {
        lesson::Lesson lesson = ClassOf300();
        lesson::LessonStore::Result made = lesson::LessonStore::Create(m_folder / "bench.lesson", lesson);
        if (!made.store) {
            std::fprintf(stderr, "the lesson file could not be made: %s\n", made.error.c_str());
            return;
        }
        m_store = std::move(made.store);
        m_engine.emplace(lesson::EngineParts{stack.link, stack.comms, stack.api, stack.clock, WallClockMs}, *m_store,
                         std::move(lesson), std::move(report));
    }

    // False when the file could not be made (said on standard error).
    bool Made() const { return m_engine.has_value(); }
    lesson::LessonEngine& Engine() { return *m_engine; }

private:
    testing::LessonFolder m_folder;
    std::unique_ptr<lesson::LessonStore> m_store;
    std::optional<lesson::LessonEngine> m_engine;
};

}  // namespace ombrivote::bench
