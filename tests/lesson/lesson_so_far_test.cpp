// The numbers of the teacher's list of questions: answered, correct, wrong
// and not answered per question, on lessons written out as data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/lesson_so_far.h"
#include "tests/lesson/model_lessons.h"

namespace ombrivote::lesson {
namespace {

// "2 Cells r1 open: 3 answered, 1 strangers, 1 correct, 2 wrong, 0 missing,
// 33%"; "-" for what is not known.
std::string Row(const QuestionSoFar& q)
{
    // A missing number prints as "-", which keeps "not known" apart from a true 0.
    auto maybe = [](const std::optional<int>& n) { return n ? std::to_string(*n) : std::string("-"); };
    std::string row = std::to_string(q.number) + (q.title.empty() ? "" : " " + q.title) + " r"
                      + std::to_string(q.rounds) + (q.open ? " open" : "") + ": " + std::to_string(q.answered)
                      + " answered, ";
    // Left out at zero, so rows for a class without unknown remotes do not mention them.
    if (q.notOnRoster > 0)
        row += std::to_string(q.notOnRoster) + " strangers, ";
    // The + binds tighter than ?:, so the whole sum is the keyed branch. Without a key, "no key"
    // takes the place of both counts.
    row += q.keyed ? std::to_string(q.correct) + " correct, " + std::to_string(q.wrong) + " wrong, " : "no key, ";
    return row + maybe(q.notAnswered) + " missing, " + maybe(q.percentCorrect) + "%";
}

// No round at all, shown as "r0" with the missing pupils unknown. That differs from a round
// without votes, where the whole roster is missing.
Question Unopened(int number, std::string key = "")
{
    return QuestionOf(number, std::move(key), CountingRule::Last, {});
}

TEST(LessonSoFar, CountsEachQuestionAsTheScoresDo)
{
    // This helper and the two below take their argument by value and return the changed copy, so
    // they can be nested inside the table.
    const auto anonymous = [](Lesson lesson) {
        lesson.anonymous = true;
        return lesson;
    };
    // A round without a closing time is an open one. The question must have at least one round, as
    // back() on an empty vector is undefined.
    const auto opened = [](Question question) {
        question.rounds.back().closed.reset();
        return question;
    };
    const auto titled = [](Question question, std::string title) {
        question.title = std::move(title);
        return question;
    };
    // ClassOf with one argument gives a roster of two, AAAAAAAA and BBBBBBBB, from which the
    // missing are counted. Unknown remotes count among the answered, correct and wrong but never
    // reduce the missing: with V1 to V8 voting, both pupils are still missing. The percentage is
    // taken of the answers given and not of the roster, so one correct out of two answers is 50
    // even with a pupil missing. 1 of 8 is 12.5 and must become 13, which cutting off or rounding
    // half to even would make 12.
    const struct {
        const char* what;
        Lesson lesson;
        // One row for each question, in the order of the lesson.
        std::vector<std::string> rows;
    } cases[] = {
        {"no questions yet", ClassOf({}), {}},
        {"a question not opened yet, and one opened with no vote",
         ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {})}), titled(Unopened(2, "B"), "Cells")}),
         {"1 r1: 0 answered, 0 correct, 0 wrong, 2 missing, -%",
          "2 Cells r0: 0 answered, 0 correct, 0 wrong, - missing, -%"}},
        {"a wrong answer is told apart from none",
         ClassOf({QuestionOf(1, "B", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:C"})})}),
         {"1 r1: 1 answered, 0 correct, 1 wrong, 1 missing, 0%"}},
        {"the last vote counts, or the first under that rule",
         ClassOf({QuestionOf(1, "B", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:B", "BBBBBBBB:B"})}),
                  QuestionOf(2, "B", CountingRule::First, {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:B", "BBBBBBBB:B"})})}),
         {"1 r1: 2 answered, 2 correct, 0 wrong, 0 missing, 100%",
          "2 r1: 2 answered, 1 correct, 1 wrong, 0 missing, 50%"}},
        {"a re-vote: its last round counts, from nothing",
         ClassOf({QuestionOf(1, "C", CountingRule::Last,
                             {RoundOf(1, {"AAAAAAAA:C", "BBBBBBBB:A"}), RoundOf(2, {"BBBBBBBB:C"})})}),
         {"1 r2: 1 answered, 1 correct, 0 wrong, 1 missing, 100%"}},
        {"a question open now counts what is in so far",
         ClassOf({opened(QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A"})}))}),
         {"1 r1 open: 1 answered, 1 correct, 0 wrong, 1 missing, 100%"}},
        {"an opinion poll has no correct share",
         ClassOf({QuestionOf(1, "", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:D", "BBBBBBBB:E"})})}),
         {"1 r1: 2 answered, no key, 0 missing, -%"}},
        {"a remote not on the roster answers, but misses no pupil",
         ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A", "CCCCCCCC:B"})})}),
         {"1 r1: 2 answered, 1 strangers, 1 correct, 1 wrong, 1 missing, 50%"}},
        {"shares are rounded half up: 2 of 3, 1 of 8",
         ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:A", "CCCCCCCC:B"})}),
                  QuestionOf(2, "A", CountingRule::Last,
                             {RoundOf(1, {"V1:A", "V2:B", "V3:B", "V4:B", "V5:B", "V6:B", "V7:B", "V8:B"})})}),
         {"1 r1: 3 answered, 1 strangers, 2 correct, 1 wrong, 0 missing, 67%",
          "2 r1: 8 answered, 8 strangers, 1 correct, 7 wrong, 2 missing, 13%"}},
        {"without a roster nobody is missed",
         ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:B"})})}, {}),
         {"1 r1: 1 answered, 0 correct, 1 wrong, - missing, 0%"}},
        {"an anonymous lesson: pseudonyms counted, nobody missed",
         anonymous(ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"p1:A", "p2:A", "p3:C"})})})),
         {"1 r1: 3 answered, 2 correct, 1 wrong, - missing, 67%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows;
        for (const QuestionSoFar& question : LessonSoFar(c.lesson))
            rows.push_back(Row(question));
        // Comparing whole vectors also checks the number and order of the questions, and that a
        // lesson without questions gives no rows.
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
}  // namespace ombrivote::lesson
