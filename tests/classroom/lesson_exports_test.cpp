// The exports of one lesson, read back by Python's csv and json modules: a
// lesson with a re-voted question, an opinion poll, a question counted by
// first vote, a remote not on the roster, a vote between questions, a pupil
// who gave no answer and names a spreadsheet would take for formulas. Run
// with TZ=UTC, so that local times are UTC.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "classroom/lesson_exports.h"
#include "program/remote_id_code.h"
#include "tests/classroom/read_back.h"

namespace ombrivote::classroom {
namespace {

using namespace lesson;
using testing::CsvRows;
using testing::ReadCsvBack;
using testing::ReadJsonBack;

// 2026-12-24 09:30:00 UTC.
constexpr UnixMs Start = 1798104600000;
constexpr std::int32_t Ann = 0x12ABCD, Bo = 0x0A1B2C, Kim = 0x4A3F21, Max = 0x102031, Stranger = 0x55AA01;

Vote V(std::int32_t remote, char letter, UnixMs at)
{
    return Vote{Start + at, remote, IdCodeText(remote), static_cast<std::int16_t>(letter - 'A' + 1)};
}

Round R(int number, UnixMs opened, std::vector<Vote> votes)
{
    return Round{number, Start + opened, Start + opened + 60000, std::move(votes)};
}

Lesson MakeLesson()
{
    Lesson lesson;
    lesson.className = "7B Physics";
    lesson.started = Start;
    lesson.ended = Start + 3600000;
    lesson.roster = {
        {IdCodeText(Ann), Ann, "=HYPERLINK(\"http://x.example\",\"Ann\")", "S-1001", "ann@school.example"},
        {IdCodeText(Bo), Bo, "Lee, \"Bo\"", "S-1002", ""},
        {IdCodeText(Kim), Kim, "+Kim", "", "kim@school.example"},
        {IdCodeText(Max), Max, "Max Ng", "", ""},
    };
    Question q1{1, "Which gas, mostly?", *AnswerKey::Parse("B"), 2, CountingRule::Last, {}};
    q1.rounds = {R(1, 1000, {V(Ann, 'A', 1100), V(Bo, 'B', 1200), V(Ann, 'C', 1300)}),
                 R(2, 100000, {V(Ann, 'B', 100100), V(Bo, 'C', 100200), V(Stranger, 'B', 100300), V(Ann, 'B', 100400)})};
    Question q2{2, "", AnswerKey(), 1, CountingRule::Last, {}};
    q2.rounds = {R(1, 200000, {V(Kim, 'D', 200100), V(Ann, 'F', 200200)})};
    Question q3{3, "=1+1", *AnswerKey::Parse("AC"), 1, CountingRule::First, {}};
    q3.rounds = {R(1, 300000, {V(Bo, 'A', 300100), V(Bo, 'B', 300200), V(Kim, 'C', 300300)})};
    lesson.questions = {q1, q2, q3};
    lesson.betweenQuestions = {V(Max, 'E', 150000)};
    return lesson;
}

TEST(LessonExports, ResultsHaveOneRowPerQuestionAndRound)
{
    const CsvRows rows = ReadCsvBack(ResultsCsv(MakeLesson()));
    const CsvRows expected = {
        {"question", "round", "title", "key", "points", "rule", "opened", "closed", "A", "B", "C", "D", "E", "F",
         "no_answer", "answers", "correct", "share_correct"},
        {"1", "1", "Which gas, mostly?", "B", "2", "last", "2026-12-24T09:30:01.000+00:00",
         "2026-12-24T09:31:01.000+00:00", "0", "1", "1", "0", "0", "0", "2", "2", "1", "0.5"},
        {"1", "2", "Which gas, mostly?", "B", "2", "last", "2026-12-24T09:31:40.000+00:00",
         "2026-12-24T09:32:40.000+00:00", "0", "2", "1", "0", "0", "0", "2", "3", "2", "0.667"},
        {"2", "1", "", "", "1", "last", "2026-12-24T09:33:20.000+00:00", "2026-12-24T09:34:20.000+00:00", "0", "0",
         "0", "1", "0", "1", "2", "2", "", ""},
        {"3", "1", "'=1+1", "AC", "1", "first", "2026-12-24T09:35:00.000+00:00", "2026-12-24T09:36:00.000+00:00", "1",
         "0", "1", "0", "0", "0", "2", "2", "2", "1"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(LessonExports, ScoresTellANonAnswerFromAWrongOneAndMarkAttendance)
{
    const CsvRows rows = ReadCsvBack(ScoresCsv(MakeLesson()));
    const CsvRows expected = {
        {"name", "student_id", "email", "id_code", "Q1", "Q2", "Q3", "Q1 points", "Q2 points", "Q3 points", "total",
         "answered", "attendance"},
        {"'=HYPERLINK(\"http://x.example\",\"Ann\")", "S-1001", "ann@school.example", IdCodeText(Ann), "B", "F", "",
         "2", "", "", "2", "2", "present"},
        {"Lee, \"Bo\"", "S-1002", "", IdCodeText(Bo), "C", "", "A", "0", "", "1", "1", "2", "present"},
        {"'+Kim", "", "kim@school.example", IdCodeText(Kim), "", "D", "C", "", "", "1", "1", "2", "present"},
        {"Max Ng", "", "", IdCodeText(Max), "", "", "", "", "", "", "0", "0", "absent"},
        {"(unknown)", "", "", IdCodeText(Stranger), "B", "", "", "2", "", "", "2", "1", "absent"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(LessonExports, MoodleHasBothKeysAndOneGradeColumnNamedAfterTheLesson)
{
    const MoodleExport moodle = MoodleCsv(MakeLesson());
    EXPECT_EQ(moodle.leftOut, 1);  // Max: neither a student_id nor an email
    const CsvRows expected = {
        {"ID number", "Email address", "7B Physics 2026-12-24 09:30"},
        {"S-1001", "ann@school.example", "2"},
        {"S-1002", "", "1"},
        {"", "kim@school.example", "1"},
    };
    EXPECT_EQ(ReadCsvBack(moodle.csv), expected);
}

TEST(LessonExports, CanvasGradesAreTheTotalsOfPupilsWithAStudentId)
{
    const CanvasGrades grades = CanvasGradesOf(MakeLesson());
    EXPECT_EQ(grades.column, "7B Physics 2026-12-24 09:30");
    EXPECT_EQ(grades.pointsPossible, "3");
    EXPECT_EQ(grades.gradeByStudentId, (std::map<std::string, std::string, std::less<>>{{"S-1001", "2"}, {"S-1002", "1"}}));
}

TEST(LessonExports, JsonHoldsTheWholeLesson)
{
    const std::vector<std::string> values = ReadJsonBack(LessonJson(MakeLesson()));
    for (const std::string& line : std::vector<std::string>{"class=7B Physics", "started=2026-12-24T09:30:00.000+00:00", "ended=2026-12-24T10:30:00.000+00:00",
          "anonymous=false", "max_points=3", "roster.1.name=Lee, \"Bo\"", "roster.0.name==HYPERLINK(\"http://x.example\",\"Ann\")",
          "roster.2.email=kim@school.example", "questions.0.rounds.1.counted.B=2", "questions.0.rounds.1.votes.3.answer=B",
          "questions.0.rounds.1.votes.2.id_code=" + IdCodeText(Stranger), "questions.1.key=", "questions.2.rule=first",
          "questions.2.rounds.0.closed=2026-12-24T09:36:00.000+00:00", "between_questions.0.answer=E",
          "pupils.1.answers.0.outcome=wrong", "pupils.2.answers.0.outcome=not answered",
          "pupils.0.answers.1.outcome=no key", "pupils.4.on_roster=false", "pupils.3.present=false", "pupils.0.total=2"})
        EXPECT_NE(std::find(values.begin(), values.end(), line), values.end()) << line;
    // Twelve votes in the rounds, one between.
    const std::regex roundVote(R"(questions\.\d+\.rounds\.\d+\.votes\.\d+\.answer=.*)");
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [&](const std::string& v) { return std::regex_match(v, roundVote); }),
              12);
}

TEST(LessonExports, AnAnonymousLessonNamesNoOne)
{
    Lesson lesson = MakeLesson();
    lesson.anonymous = true;
    lesson.roster.clear();
    for (Question& question : lesson.questions)
        for (Round& round : question.rounds)
            for (Vote& vote : round.votes)
                vote.voter = "anon-" + std::to_string(vote.remoteID % 1000), vote.remoteID = 0;
    const CsvRows rows = ReadCsvBack(ScoresCsv(lesson));
    ASSERT_GT(rows.size(), 1u);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][0], "") << k;
        EXPECT_EQ(rows[k][3].rfind("anon-", 0), 0u) << rows[k][3];
    }
    const std::string json = LessonJson(lesson);
    EXPECT_EQ(json.find("id_code"), std::string::npos);
    EXPECT_NE(json.find("\"pseudonym\""), std::string::npos);
}

}  // namespace
}  // namespace ombrivote::classroom
