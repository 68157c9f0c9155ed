// Registering remotes in a running lesson: the next pupil without a remote,
// a typed name, the refusals; the pair saved in the lesson file, and the
// votes the remote cast before counting for its pupil.
#include <gtest/gtest.h>

#include <string>

#include "tests/lesson/lesson_rig.h"

namespace ombrivote::lesson {
namespace {

constexpr std::uint32_t Other = 0x0000F0;  // 0000F0F0, not on the roster

// Ann with her remote, Cy and Dee without one yet.
Lesson WaitingLesson(bool anonymous = false)
{
    Lesson lesson = ClassLesson(anonymous);
    lesson.roster = {{"12ABCD74", static_cast<std::int32_t>(Ann), "Ann", "S1", ""},
                     {"", 0, "Cy", "S3", "cy@school.example"},
                     {"", 0, "Dee", "", ""}};
    return lesson;
}

TEST(RemoteRegistration, TheRemoteTakesTheNextPupilAndItsEarlierVotesCountForThem)
{
    LessonRig lesson(WaitingLesson());
    LessonEngine& engine = *lesson.engine;
    ASSERT_TRUE(engine.Start());
    RunScript(lesson, {"key B", "open", "press 010203 b", "press 12ABCD c", "poll 2", "close"});
    // Before: two pupils without a remote, two rows of their own.
    LessonResults results = ComputeResults(engine.Model());
    ASSERT_EQ(results.pupils.size(), 4u);
    EXPECT_EQ(results.pupils[1].pupil->name, "Cy");
    EXPECT_EQ(results.pupils[2].pupil->name, "Dee");
    EXPECT_EQ(results.pupils[3].pupil, nullptr);  // the stray remote

    ASSERT_EQ(engine.RegisterRemote(Stray, ""), 1u) << engine.Refusal();
    for (const Lesson& model : {engine.Model(), lesson.FileLesson()}) {
        ASSERT_EQ(model.roster.size(), 3u);
        EXPECT_EQ(model.roster[1].idCode, "01020300");
        EXPECT_EQ(model.roster[1].remoteID, static_cast<std::int32_t>(Stray));
        EXPECT_EQ(model.roster[1].email, "cy@school.example");
        results = ComputeResults(model);
        ASSERT_EQ(results.pupils.size(), 3u);
        EXPECT_EQ(results.pupils[1].answers[0].outcome, Outcome::Correct) << "Cy's vote cast before counts";
        EXPECT_EQ(results.pupils[1].total, 1);
    }
    // A typed name not on the roster: a new pupil at its end.
    ASSERT_EQ(engine.RegisterRemote(Other, "Eve"), 3u) << engine.Refusal();
    EXPECT_EQ(lesson.FileLesson().roster.back().name, "Eve");
    EXPECT_EQ(lesson.FileLesson().roster.back().idCode, "0000F0F0");
}

// The engine's index of the roster follows each registration, the roster
// growing (and moving in memory) included, for the window's lists and the
// tallies.
TEST(RemoteRegistration, TheRostersIndexFollowsEachRegistration)
{
    LessonRig lesson(WaitingLesson());
    LessonEngine& engine = *lesson.engine;
    ASSERT_TRUE(engine.Start());
    RunScript(lesson, {"key B", "open", "press 010203 b", "press 0000F0 b", "press 12ABCD c", "poll 2", "close"});
    const auto blank = [&] {
        const Question& question = *engine.Model().FindQuestion(1);
        return TallyRound(engine.Model(), engine.Roster(), question, question.rounds.back()).blank;
    };
    EXPECT_EQ(engine.PupilOf("01020300"), nullptr);
    EXPECT_EQ(blank(), 2) << "Cy and Dee, without a remote, did not answer";

    ASSERT_EQ(engine.RegisterRemote(Stray, ""), 1u) << engine.Refusal();
    ASSERT_NE(engine.PupilOf("01020300"), nullptr);
    EXPECT_EQ(engine.PupilOf("01020300")->name, "Cy");
    EXPECT_EQ(blank(), 1);

    ASSERT_EQ(engine.RegisterRemote(Other, "Eve"), 3u) << engine.Refusal();
    for (const char* idCode : {"12ABCD74", "01020300", "0000F0F0"}) {
        SCOPED_TRACE(idCode);
        const Pupil* pupil = engine.PupilOf(idCode);
        ASSERT_NE(pupil, nullptr);
        EXPECT_EQ(pupil->idCode, idCode);
        EXPECT_GE(pupil, engine.Model().roster.data()) << "an entry of the roster as it is now";
        EXPECT_LT(pupil, engine.Model().roster.data() + engine.Model().roster.size());
    }
    EXPECT_EQ(blank(), 1) << "Dee alone did not answer";
}

TEST(RemoteRegistration, RefusesWhatWouldNameARemoteTwiceOrNameNobody)
{
    LessonRig lesson(WaitingLesson());
    LessonEngine& engine = *lesson.engine;
    ASSERT_TRUE(engine.Start());
    const struct {
        std::uint32_t remote;
        const char* name;
        std::optional<std::size_t> pupil;
        const char* refusal;
    } steps[] = {
        {Ann, "", std::nullopt, "12ABCD74 is Ann's remote already"},
        {Stray, "Ann", std::nullopt, "Ann has a remote already: 12ABCD74"},
        {Stray, "Dee", 2u, ""},  // a typed name of the roster takes that pupil
        {Bob, "", 1u, ""},
        {Other, "", std::nullopt, "every pupil on the roster has a remote"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(engine.RegisterRemote(static_cast<std::int32_t>(step.remote), step.name), step.pupil);
        if (!step.pupil) {
            EXPECT_EQ(engine.Refusal(), step.refusal);
        }
    }
    EXPECT_EQ(lesson.FileLesson().roster[2].idCode, "01020300");

    LessonRig anonymous(WaitingLesson(true));
    EXPECT_EQ(anonymous.engine->RegisterRemote(Stray, ""), std::nullopt);
    EXPECT_EQ(anonymous.engine->Refusal(), "an anonymous lesson names no remote");
    EXPECT_TRUE(anonymous.FileLesson().roster.empty());
}

}  // namespace
}  // namespace ombrivote::lesson
