// A lesson engine on the simulated base and virtual time, its file in a
// fresh folder, reporting to a driver of the test's: what the tests of the
// teacher's window run on, with the fake window and in each toolkit.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/sim_rig.h"

namespace ombrivote::lesson {

struct SimLesson {
    // First, so that the folder outlives the store and the engine.
    testing::LessonFolder folder;
    std::filesystem::path file = folder / "lesson.lesson";
    testing::SimRig rig;
    std::unique_ptr<LessonStore> store;
    std::unique_ptr<LessonEngine> engine;

    // `report` gets the engine's events; the simulated base is on the bus
    // and found with `withBase`, else there is none. The folder is made
    // below `below`; `seed` feeds the pseudonyms of an anonymous lesson.
    SimLesson(Lesson lesson, LessonEngine::Reporter report, bool withBase = true,
              const std::filesystem::path& below = std::filesystem::temp_directory_path(), std::uint64_t seed = 7)
        : folder(below), rig(withBase)
    {
        LessonStore::Result made = LessonStore::Create(file, lesson);
        EXPECT_TRUE(made.store) << made.error;
        store = std::move(made.store);
        engine = std::make_unique<LessonEngine>(EngineParts{rig.link, rig.comms, rig.api, rig.time, Clock()}, *store,
                                                std::move(lesson), std::move(report), seed);
    }

    // The wall clock of the lesson: the virtual time.
    std::function<UnixMs()> Clock()
    {
        return [this] { return static_cast<UnixMs>(rig.time.NowMs()); };
    }

    Lesson FileLesson() const
    {
        std::string error;
        std::optional<Lesson> lesson = LoadLessonFile(file, error);
        EXPECT_TRUE(lesson) << error;
        return lesson.value_or(Lesson{});
    }
    // Every vote in the file, between questions included.
    std::size_t VotesInFile() const
    {
        const Lesson lesson = FileLesson();
        std::size_t votes = lesson.betweenQuestions.size();
        for (const Question& question : lesson.questions)
            for (const Round& round : question.rounds)
                votes += round.votes.size();
        return votes;
    }
};

}  // namespace ombrivote::lesson
