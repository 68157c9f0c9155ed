// The exports of the sample lesson (sample_lesson.h), read back by
// Python's csv and json modules. Run with TZ=UTC, so that local times are
// UTC.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "classroom/lesson_exports.h"
#include "program/remote_id_code.h"
#include "tests/classroom/read_back.h"
#include "tests/classroom/sample_lesson.h"

namespace ombrivote::classroom {
namespace {

using namespace lesson;
using namespace testing::sample;
using testing::CsvRows;
using testing::ReadCsvBack;
using testing::ReadJsonBack;

// One row stands for each round, so question 1, asked twice, takes two rows that repeat its title,
// key and texts. A question's key decides whether correct and share_correct are filled at all.
TEST(LessonExports, ResultsHaveOneRowPerQuestionAndRound)
{
    // no_answer counts roster pupils only, while answers counts remotes not on the roster too. In
    // question 1's second round the three answers are Ann's, Bo's and Stranger's, and Kim and Max
    // make up the 2 without one, so the two columns add up to 5 for a roster of four.
    const CsvRows rows = ReadCsvBack(ResultsCsv(MakeLesson()));
    // The question's text and its options' texts come last, beside the
    // counts of their letters' columns by name; a formula-like option is
    // made inert.
    const CsvRows expected = {
        {"question", "round",  "title",  "key",    "points", "rule",      "opened",  "closed",  "A",
         "B",        "C",      "D",      "E",      "F",      "no_answer", "answers", "correct", "share_correct",
         "text",     "A text", "B text", "C text", "D text", "E text",    "F text"},
        {"1",
         "1",
         "Which gas, mostly?",
         "B",
         "2",
         "last",
         "2026-12-24T09:30:01.000+00:00",
         "2026-12-24T09:31:01.000+00:00",
         "0",
         "1",
         "1",
         "0",
         "0",
         "0",
         "2",
         "2",
         "1",
         "0.5",
         "Which gas, mostly?\nIn the air",
         "Oxygen",
         "Nitrogen",
         "",
         "'=1+2",
         "",
         ""},
        {"1",
         "2",
         "Which gas, mostly?",
         "B",
         "2",
         "last",
         "2026-12-24T09:31:40.000+00:00",
         "2026-12-24T09:32:40.000+00:00",
         "0",
         "2",
         "1",
         "0",
         "0",
         "0",
         "2",
         "3",
         "2",
         "0.667",
         "Which gas, mostly?\nIn the air",
         "Oxygen",
         "Nitrogen",
         "",
         "'=1+2",
         "",
         ""},
        {"2",
         "1",
         "",
         "",
         "1",
         "last",
         "2026-12-24T09:33:20.000+00:00",
         "2026-12-24T09:34:20.000+00:00",
         "0",
         "0",
         "0",
         "1",
         "0",
         "1",
         "2",
         "2",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         ""},
        {"3",
         "1",
         "'=1+1",
         "AC",
         "1",
         "first",
         "2026-12-24T09:35:00.000+00:00",
         "2026-12-24T09:36:00.000+00:00",
         "1",
         "0",
         "1",
         "0",
         "0",
         "0",
         "2",
         "2",
         "2",
         "1",
         "",
         "",
         "",
         "",
         "",
         "",
         ""},
    };
    // Cells compare as text and rows in order, so the rounding is part of the format: 2 correct of
    // 3 must read 0.667. Question 2 has no key and leaves correct and share_correct empty, not 0.
    // Question 3's key AC takes either letter, so one A and one C give 2 correct and a share of 1.
    EXPECT_EQ(rows, expected);
}

// The points cell is where the two cases part: a wrong answer gives 0, no answer gives an empty
// cell.
TEST(LessonExports, ScoresTellANonAnswerFromAWrongOneAndMarkAttendance)
{
    const CsvRows rows = ReadCsvBack(ScoresCsv(MakeLesson()));
    // The Q1 letters B, C and B agree with the counts of that question's second round, not with
    // the first round's one B and one C. An answer to a question without a key still counts as
    // answered but earns nothing: Ann's B and F make 2 answered and a total of 2, all of it from
    // Q1. Stranger follows the roster rows, and is absent despite one answer, so attendance does
    // not follow from having answered alone.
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

// One key is enough for a row: Bo has only a student ID and Kim only an e-mail address, and the
// missing key stays an empty cell.
TEST(LessonExports, MoodleHasBothKeysAndOneGradeColumnNamedAfterTheLesson)
{
    // Stranger gets no row and is not part of leftOut either, which counts roster pupils without a
    // key. The time in the grade column's name is the lesson's start in local time, hence the need
    // for UTC.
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

// Unlike the Moodle export, this one keeps Max, who has neither key, with a total of 0.
TEST(LessonExports, CanvasGradesAreTheTotalsOfEveryRosterPupilWithTheKeysToMatchThem)
{
    const CanvasGrades grades = CanvasGradesOf(MakeLesson());
    EXPECT_EQ(grades.column, "7B Physics 2026-12-24 09:30");
    // Question 1 gives 2 and question 3 gives 1; question 2 has no key, so its point cannot be
    // earned and is not counted.
    EXPECT_EQ(grades.pointsPossible, "3");
    // The names stand here as the roster has them, without the apostrophe that the CSV exports put
    // before a leading = or +.
    EXPECT_EQ(grades.pupils, (std::vector<CanvasPupil>{
                                 {"=HYPERLINK(\"http://x.example\",\"Ann\")", "S-1001", "ann@school.example", "2"},
                                 {"Lee, \"Bo\"", "S-1002", "", "1"},
                                 {"+Kim", "", "kim@school.example", "1"},
                                 {"Max Ng", "", "", "0"},
                             }));
    // Stranger scored but has no roster row: both grade exports say so.
    EXPECT_EQ(RemotesNotOnRoster(MakeLesson()), 1);
}

TEST(LessonExports, JsonHoldsTheWholeLesson)
{
    // Each value comes back as one line, its path, an equals sign and the value, so a text that
    // itself begins with = shows two of them.
    const std::vector<std::string> values = ReadJsonBack(LessonJson(MakeLesson()));
    // Each line is looked up by itself, so further values in the JSON do not fail the test. A
    // question without a time limit of its own has null seconds, apart from the lesson's default
    // of 45.
    for (const std::string& line :
         std::vector<std::string>{"class=7B Physics",
                                  "started=2026-12-24T09:30:00.000+00:00",
                                  "ended=2026-12-24T10:30:00.000+00:00",
                                  "anonymous=false",
                                  "max_points=3",
                                  "roster.1.name=Lee, \"Bo\"",
                                  "roster.0.name==HYPERLINK(\"http://x.example\",\"Ann\")",
                                  "roster.2.email=kim@school.example",
                                  "questions.0.rounds.1.counted.B=2",
                                  "questions.0.rounds.1.votes.3.answer=B",
                                  "questions.0.rounds.1.votes.2.id_code=" + IdCodeText(Stranger),
                                  "questions.1.key=",
                                  "default_seconds=45",
                                  "questions.0.options.1=Nitrogen",
                                  "questions.0.options.2=",
                                  "questions.0.options.3==1+2",
                                  "questions.0.seconds=30",
                                  "questions.1.seconds=null",
                                  "questions.2.rule=first",
                                  "questions.2.rounds.0.closed=2026-12-24T09:36:00.000+00:00",
                                  "between_questions.0.answer=E",
                                  "pupils.1.answers.0.outcome=wrong",
                                  "pupils.2.answers.0.outcome=not answered",
                                  "pupils.0.answers.1.outcome=no key",
                                  "pupils.4.on_roster=false",
                                  "pupils.3.present=false",
                                  "pupils.0.total=2"})
        EXPECT_NE(std::find(values.begin(), values.end(), line), values.end()) << line;
    // A text of several lines is one JSON string.
    EXPECT_NE(LessonJson(MakeLesson()).find(R"("text":"Which gas, mostly?\nIn the air")"), std::string::npos);
    // Twelve votes in the rounds, one between.
    const std::regex roundVote(R"(questions\.\d+\.rounds\.\d+\.votes\.\d+\.answer=.*)");
    // The results count only 9 answers (2, 3, 2 and 2), so the JSON also holds votes that the
    // counting passes over. The pattern must match a whole line from its start, which keeps the
    // vote under between_questions out.
    EXPECT_EQ(std::count_if(values.begin(), values.end(),
                            [&](const std::string& v) { return std::regex_match(v, roundVote); }),
              12);
}

TEST(LessonExports, AnAnonymousLessonNamesNoOne)
{
    Lesson lesson = MakeLesson();
    lesson.anonymous = true;
    lesson.roster.clear();
    // The pseudonym is made from the remote ID before the comma operator's second half sets that
    // ID to 0; the other way round, all these voters would become anon-0.
    for (Question& question : lesson.questions)
        for (Round& round : question.rounds)
            for (Vote& vote : round.votes)
                vote.voter = "anon-" + std::to_string(vote.remoteID % 1000), vote.remoteID = 0;
    const CsvRows rows = ReadCsvBack(ScoresCsv(lesson));
    // With the header row alone, the loop below would check nothing and the test would pass.
    ASSERT_GT(rows.size(), 1u);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][0], "") << k;
        // The id_code column carries the pseudonym in an anonymous lesson.
        EXPECT_EQ(rows[k][3].rfind("anon-", 0), 0u) << rows[k][3];
    }
    const std::string json = LessonJson(lesson);
    // The search covers the raw text, so an id_code key at any depth would be found.
    EXPECT_EQ(json.find("id_code"), std::string::npos);
    EXPECT_NE(json.find("\"pseudonym\""), std::string::npos);
}

}  // namespace
}  // namespace ombrivote::classroom
