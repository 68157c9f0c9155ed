// A lesson to export and to keep in a file: a re-voted question, an
// opinion poll, a question counted by first vote, a remote not on the
// roster, a vote between questions, a pupil who gave no answer and names a
// spreadsheet would take for formulas.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lesson/lesson_model.h"
#include "lesson/lesson_store.h"
#include "program/remote_id_code.h"

namespace ombrivote::testing::sample {

using namespace lesson;

// 2026-12-24 09:30:00 UTC.
constexpr UnixMs Start = 1798104600000;
constexpr std::int32_t Ann = 0x12ABCD, Bo = 0x0A1B2C, Kim = 0x4A3F21, Max = 0x102031, Stranger = 0x55AA01;

inline Vote V(std::int32_t remote, char letter, UnixMs at)
{
    return Vote{Start + at, remote, IdCodeText(remote), static_cast<std::int16_t>(letter - 'A' + 1)};
}

inline Round R(int number, UnixMs opened, std::vector<Vote> votes)
{
    return Round{number, Start + opened, Start + opened + 60000, std::move(votes)};
}

inline Lesson MakeLesson()
{
    Lesson lesson;
    lesson.className = "7B Physics";
    lesson.started = Start;
    lesson.ended = Start + 3600000;
    lesson.defaultSeconds = 45;
    lesson.roster = {
        {IdCodeText(Ann), Ann, "=HYPERLINK(\"http://x.example\",\"Ann\")", "S-1001", "ann@school.example"},
        {IdCodeText(Bo), Bo, "Lee, \"Bo\"", "S-1002", ""},
        {IdCodeText(Kim), Kim, "+Kim", "", "kim@school.example"},
        {IdCodeText(Max), Max, "Max Ng", "", ""},
    };
    // A question prepared with its text, options (a formula-like one) and
    // time limit; the others as typed on the spot.
    Question q1{1,
                "Which gas, mostly?",
                *AnswerKey::Parse("B"),
                2,
                CountingRule::Last,
                {},
                "Which gas, mostly?\nIn the air",
                {"Oxygen", "Nitrogen", "", "=1+2"},
                30};
    q1.rounds = {
        R(1, 1000, {V(Ann, 'A', 1100), V(Bo, 'B', 1200), V(Ann, 'C', 1300)}),
        R(2, 100000, {V(Ann, 'B', 100100), V(Bo, 'C', 100200), V(Stranger, 'B', 100300), V(Ann, 'B', 100400)})};
    Question q2{2, "", AnswerKey(), 1, CountingRule::Last, {}, "", {}, std::nullopt};
    q2.rounds = {R(1, 200000, {V(Kim, 'D', 200100), V(Ann, 'F', 200200)})};
    Question q3{3, "=1+1", *AnswerKey::Parse("AC"), 1, CountingRule::First, {}, "", {}, std::nullopt};
    q3.rounds = {R(1, 300000, {V(Bo, 'A', 300100), V(Bo, 'B', 300200), V(Kim, 'C', 300300)})};
    lesson.questions = {q1, q2, q3};
    lesson.betweenQuestions = {V(Max, 'E', 150000)};
    return lesson;
}

// Keeps `lesson` in a new lesson file, as a run would have; false when the
// store refused.
inline bool WriteLessonFile(const std::filesystem::path& file, const Lesson& lesson)
{
    LessonStore::Result created = LessonStore::Create(file, lesson);
    if (!created.store)
        return false;
    LessonStore& store = *created.store;
    bool ok = true;
    std::vector<VoteRecord> between;
    for (const Vote& vote : lesson.betweenQuestions)
        between.push_back({0, 0, vote});
    for (const Question& question : lesson.questions) {
        ok = ok && store.SaveQuestion(question);
        for (const Round& round : question.rounds) {
            std::vector<VoteRecord> records;
            for (const Vote& vote : round.votes)
                records.push_back({question.number, round.number, vote});
            ok = ok && store.OpenRound(question.number, round.number, round.opened) && store.CommitVotes(records);
            if (round.closed)
                ok = ok && store.CloseRound(question.number, round.number, *round.closed);
        }
    }
    ok = ok && store.CommitVotes(between);
    if (lesson.ended)
        ok = ok && store.EndLesson(*lesson.ended);
    return ok;
}

}  // namespace ombrivote::testing::sample
