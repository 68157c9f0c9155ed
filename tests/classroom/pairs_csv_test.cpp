// The pairs export read back by Python's csv module: one row per pupil per
// question asked again, names as the scores export gives them, cells a
// spreadsheet would take for formulas made inert. Run with TZ=UTC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classroom/pairs_csv.h"
#include "tests/classroom/read_back.h"
#include "tests/lesson/model_lessons.h"

namespace ombrivote::classroom {
namespace {

using namespace lesson;
using testing::CsvRows;
using testing::ReadCsvBack;

const std::vector<std::string> Header = {"question",   "title",        "rounds",  "name",
                                         "student_id", "id_code",      "round_1", "round_1_time",
                                         "round_2",    "round_2_time", "key",     "outcome"};

// Question 1 asked once (no rows), question 2 asked again; Ann's student ID
// looks like a formula; a remote not on the roster answers the re-vote only.
Lesson TwoQuestions()
{
    Lesson lesson = ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A"})}),
                             QuestionOf(2, "BD", CountingRule::Last,
                                        {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:B", "AAAAAAAA:C"}),
                                         RoundOf(2, {"AAAAAAAA:D", "CCCCCCCC:E"})})});
    lesson.roster[0].studentID = "=S1";
    lesson.roster[1].studentID = "S2";
    lesson.questions[1].title = "=HYPERLINK(\"x\")";
    return lesson;
}

TEST(PairsCsv, OneRowPerPupilPerQuestionAskedAgain)
{
    const CsvRows rows = ReadCsvBack(PairsCsv(TwoQuestions()));
    const CsvRows expected = {
        Header,
        {"2", "'=HYPERLINK(\"x\")", "2", "Ann", "'=S1", "AAAAAAAA", "C", "1970-01-01T00:00:00.003+00:00", "D",
         "1970-01-01T00:00:00.001+00:00", "BD", "wrong to right"},
        {"2", "'=HYPERLINK(\"x\")", "2", "Bob", "S2", "BBBBBBBB", "B", "1970-01-01T00:00:00.002+00:00", "", "", "BD",
         "first round only"},
        {"2", "'=HYPERLINK(\"x\")", "2", "(unknown)", "", "CCCCCCCC", "", "", "E", "1970-01-01T00:00:00.002+00:00",
         "BD", "last round only"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(PairsCsv, AnAnonymousLessonGivesPseudonymsAndNoNames)
{
    Lesson lesson = TwoQuestions();
    lesson.anonymous = true;
    lesson.roster.clear();
    for (Round& round : lesson.questions[1].rounds)
        for (Vote& vote : round.votes)
            vote.voter = "anon-" + vote.voter.substr(0, 1);
    const CsvRows rows = ReadCsvBack(PairsCsv(lesson));
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> voters = {"anon-A", "anon-B", "anon-C"};
    for (std::size_t k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][3], "") << k;
        EXPECT_EQ(rows[k][4], "") << k;
        EXPECT_EQ(rows[k][5], voters[k - 1]) << k;
    }
}

TEST(PairsCsv, ALessonWithoutRevotesHasTheHeaderOnly)
{
    Lesson lesson = TwoQuestions();
    lesson.questions[1].rounds.pop_back();
    EXPECT_EQ(ReadCsvBack(PairsCsv(lesson)), CsvRows{Header});
}

}  // namespace
}  // namespace ombrivote::classroom
