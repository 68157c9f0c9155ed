// Counting and scoring on the lesson model: which vote counts, re-votes,
// votes between questions, unknown remotes, keys changed later, anonymous
// voters and attendance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/lesson_model.h"
#include "tests/lesson/model_lessons.h"
#include "tests/lesson/result_rows.h"

namespace ombrivote::lesson {
namespace {

// One row is a voter, a mark for each question, points over questions answered, and attendance. In
// a mark the letter is the counted vote, followed by + for right, x for wrong or o for a question
// without a key; a lone - means no counted vote.
struct ResultCase {
    const char* what;
    Lesson lesson;
    std::vector<std::string> rows;
};

TEST(LessonResults, CountingAndScoringTable)
{
    // Each case holds its own copy of the lesson, so a block below can change one lesson step by
    // step and push it again without altering the cases already stored.
    std::vector<ResultCase> cases;
    cases.push_back({"the last vote counts by default",
                     ClassOf({QuestionOf(1, "B", CountingRule::Last,
                                         {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:B", "BBBBBBBB:B", "BBBBBBBB:C"})})}),
                     {"AAAAAAAA B+ 1/1 present", "BBBBBBBB Cx 0/1 present"}});
    cases.push_back({"the first vote counts under the first rule",
                     ClassOf({QuestionOf(1, "B", CountingRule::First,
                                         {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:B", "BBBBBBBB:B", "BBBBBBBB:C"})})}),
                     {"AAAAAAAA Ax 0/1 present", "BBBBBBBB B+ 1/1 present"}});
    // Ann was right in round 1 but is silent in round 2, so by default she has no answer at all
    // and is even absent; the earlier round is not a fallback.
    cases.push_back({"the last round of a re-vote scores",
                     ClassOf({QuestionOf(1, "C", CountingRule::Last,
                                         {RoundOf(1, {"AAAAAAAA:C", "BBBBBBBB:A"}), RoundOf(2, {"BBBBBBBB:C"})})}),
                     {"AAAAAAAA - 0/0 absent", "BBBBBBBB C+ 1/1 present"}});
    {
        Lesson lesson = ClassOf({QuestionOf(1, "C", CountingRule::Last,
                                            {RoundOf(1, {"AAAAAAAA:C", "BBBBBBBB:A"}), RoundOf(2, {"BBBBBBBB:C"})})});
        // Same votes as the case before, but now each voter is scored on the last round they
        // answered: Ann's C from round 1 stands.
        lesson.revoteScoring = RevoteScoring::LastAnswered;
        cases.push_back({"under the last round answered, who does not answer again keeps the earlier answer",
                         lesson,
                         {"AAAAAAAA C+ 1/1 present", "BBBBBBBB C+ 1/1 present"}});
        // Ann's last answered round is 2, where her B is wrong against key C. Bob answered only in
        // round 1, where his last vote, C, is right. The empty round 3 takes nothing from either.
        lesson.questions[0].rounds = {RoundOf(1, {"AAAAAAAA:C", "BBBBBBBB:B", "BBBBBBBB:C"}),
                                      RoundOf(2, {"AAAAAAAA:B"}), RoundOf(3, {})};
        cases.push_back({"... a later wrong answer replaces a right one, and the rule picks in each round",
                         lesson,
                         {"AAAAAAAA Bx 0/1 present", "BBBBBBBB C+ 1/1 present"}});
        // Only Bob changes: his first vote in round 1 is B, so he loses the point. Ann gave a
        // single vote in round 2, so the rule makes no difference to her.
        lesson.questions[0].rule = CountingRule::First;
        cases.push_back({"... the first vote of that round under the first rule",
                         lesson,
                         {"AAAAAAAA Bx 0/1 present", "BBBBBBBB Bx 0/1 present"}});
    }
    // One of the correct letters is enough for the full points: C against key AC earns all 3, and
    // 3/1 reads as three points from one answered question.
    cases.push_back({"several correct letters, points of their own",
                     ClassOf({QuestionOf(1, "AC", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:C", "BBBBBBBB:B"})}, 3)}),
                     {"AAAAAAAA C+ 3/1 present", "BBBBBBBB Bx 0/1 present"}});
    cases.push_back({"an opinion poll scores nothing, yet counts as answered",
                     ClassOf({QuestionOf(1, "", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:D"})})}),
                     {"AAAAAAAA Do 0/1 present", "BBBBBBBB - 0/0 absent"}});
    // The unknown remote votes first in the round, yet its row comes after the whole roster,
    // including Bob, who did not vote.
    cases.push_back({"an unknown remote follows the roster with its ID code",
                     ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"12ABCD74:A", "AAAAAAAA:F"})})}),
                     {"AAAAAAAA Fx 0/1 present", "BBBBBBBB - 0/0 absent", "12ABCD74 A+ 1/1 present"}});
    {
        // The roster is empty, so the rows come from the votes alone. The counting rule still
        // works per pseudonym: anon-000001 votes E, then A, and the last one is wrong against key
        // E.
        Lesson anonymous = ClassOf(
            {QuestionOf(1, "E", CountingRule::Last, {RoundOf(1, {"anon-000001:E", "anon-000002:A", "anon-000001:A"})})},
            {});
        anonymous.anonymous = true;
        cases.push_back({"anonymous voters are counted by pseudonym",
                         anonymous,
                         {"anon-000001 Ax 0/1 present", "anon-000002 Ax 0/1 present"}});
    }
    {
        // Ann answered two of three questions, Bob one.
        Lesson lesson = ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:A"})}),
                                 QuestionOf(2, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A"})}),
                                 QuestionOf(3, "A", CountingRule::Last, {RoundOf(1, {})})});
        // Question 3 was opened but nobody answered, and it still counts as asked: Ann has 2 of 3
        // (67 %) and Bob 1 of 3 (33 %). Were it left out, Ann would have 2 of 2 and pass the 75 %
        // case below.
        cases.push_back({"attendance at 50 %", lesson, {"AAAAAAAA A+A+- 2/2 present", "BBBBBBBB A+-- 1/1 absent"}});
        lesson.attendancePercent = 30;
        cases.push_back({"attendance at 30 %", lesson, {"AAAAAAAA A+A+- 2/2 present", "BBBBBBBB A+-- 1/1 present"}});
        lesson.attendancePercent = 75;
        cases.push_back({"attendance at 75 %", lesson, {"AAAAAAAA A+A+- 2/2 absent", "BBBBBBBB A+-- 1/1 absent"}});
    }
    {
        Lesson lesson = ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A"})})});
        // RoundOf serves only to build the vote list; its round number is dropped. Bob's votes lie
        // outside any question, so they give him neither points nor attendance.
        lesson.betweenQuestions = RoundOf(1, {"BBBBBBBB:A", "BBBBBBBB:B"}).votes;
        cases.push_back({"votes between questions count for nothing",
                         lesson,
                         {"AAAAAAAA A+ 1/1 present", "BBBBBBBB - 0/0 absent"}});
    }
    {
        // No rounds means no question was asked, so attendance has nothing to divide by; the
        // result must be absent, not present. The question still gets its mark in each row.
        Lesson lesson = ClassOf({QuestionOf(1, "", CountingRule::Last, {})});
        cases.push_back({"a question never opened makes nobody present",
                         lesson,
                         {"AAAAAAAA - 0/0 absent", "BBBBBBBB - 0/0 absent"}});
    }

    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testing::ResultRows(c.lesson), c.rows);
    }
}

TEST(LessonResults, KeyChangedAfterTheCloseRescores)
{
    Lesson lesson = ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:D"})})});
    EXPECT_EQ(ComputeResults(lesson).pupils[0].total, 1);
    // The votes stay untouched and only the key changes; computing the results again must move the
    // point from Ann (A) to Bob (D).
    lesson.questions[0].key = *AnswerKey::Parse("D");
    const LessonResults results = ComputeResults(lesson);
    EXPECT_EQ(results.pupils[0].total, 0);
    EXPECT_EQ(results.pupils[1].total, 1);
    EXPECT_EQ(results.maxPoints, 1);
}

TEST(LessonResults, RoundTallies)
{
    const Lesson lesson =
        ClassOf({QuestionOf(1, "B", CountingRule::Last,
                            {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:B", "12ABCD74:F"}), RoundOf(2, {"BBBBBBBB:B"})})});
    const LessonResults results = ComputeResults(lesson);
    ASSERT_EQ(results.rounds.size(), 2u);
    const RoundTally& first = results.rounds[0];
    // Index 0 is A and 5 is F. Only counted votes are tallied: Ann's A is replaced by her B, and
    // the unknown remote's F is included, which makes two answered.
    EXPECT_EQ((std::array<int, Letters>{0, 1, 0, 0, 0, 1}), first.perLetter);
    EXPECT_EQ(first.answered, 2);
    EXPECT_EQ(first.correct, 1);
    EXPECT_EQ(first.blank, 1);  // Bob, on the roster, did not answer
    EXPECT_EQ(results.rounds[1].round, 2);
    EXPECT_EQ(results.rounds[1].correct, 1);
    // Ann is blank here although she voted in round 1, as each round is tallied on its own.
    EXPECT_EQ(results.rounds[1].blank, 1);
}

TEST(PlainText, ControlsBecomeSpacesBadBytesAMarkAndTheLengthIsBounded)
{
    using namespace std::string_literals;
    // Each control character gives one space, so CR LF gives two, and a two-byte C1 control gives
    // one. Each byte that is not valid UTF-8 gives its own U+FFFD, so a character cut after two
    // bytes gives two marks.
    const struct {
        // A std::string, not a char pointer, so that the text with a NUL inside keeps its full
        // length.
        std::string text;
        // Counted in characters, not bytes: a limit of 2 keeps two three-byte characters, six
        // bytes.
        std::size_t most;
        std::string plain;
    } cases[] = {
        {"7b Physik \xC3\xBC \xE7\x8F\xAD", 100, "7b Physik \xC3\xBC \xE7\x8F\xAD"},
        {"a\x1b[31mb\tc\r\nd\x7f"s, 100, "a [31mb c  d "},
        {"nul\0byte"s, 100, "nul byte"},
        {"C1 \xC2\x9B and U+00A0 \xC2\xA0", 100, "C1   and U+00A0 \xC2\xA0"},
        {"latin-1 \xFC, cut \xE7\x8F", 100, "latin-1 \xEF\xBF\xBD, cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE7\x8F\xAD\xE7\x8F\xAD\xE7\x8F\xAD", 2, "\xE7\x8F\xAD\xE7\x8F\xAD"},
        {"", 10, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainText(c.text, c.most), c.plain) << c.text;
}

// Whom the roster's index finds, as a search of the roster would, and whom
// it does not: a pupil without a remote, anyone in an anonymous lesson.
TEST(RosterIndex, FindsTheVotersPupil)
{
    // Cy and Dee have no remote, so an empty voter ID must not match their empty entries.
    const Lesson lesson = ClassOf({}, {Named("AAAAAAAA", "Ann"), Named("", "Cy"), Named("BBBBBBBB", "Bob"),
                                       Named("AAAAAAAA", "Ann's twin"), Named("", "Dee")});
    Lesson anonymous = lesson;
    anonymous.anonymous = true;
    const struct {
        const Lesson* lesson;
        const char* voter;
        const char* name;  // null: nobody
    } cases[] = {
        {&lesson, "AAAAAAAA", "Ann"},  // the first of two on one remote
        {&lesson, "BBBBBBBB", "Bob"}, {&lesson, "12ABCD74", nullptr},    {&lesson, "aaaaaaaa", nullptr},
        {&lesson, "", nullptr},       {&anonymous, "AAAAAAAA", nullptr},
    };
    const RosterIndex index(lesson);
    const RosterIndex anonymousIndex(anonymous);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.voter) + (c.lesson->anonymous ? " (anonymous)" : ""));
        const Pupil* pupil = (c.lesson->anonymous ? anonymousIndex : index).PupilOf(c.voter);
        if (!c.name) {
            EXPECT_EQ(pupil, nullptr);
            continue;
        }
        ASSERT_NE(pupil, nullptr);
        EXPECT_EQ(pupil->name, c.name);
        // The index hands out pointers into the roster it was built from, not copies, so they last
        // only as long as that roster stays in place.
        EXPECT_GE(pupil, c.lesson->roster.data());
        EXPECT_LT(pupil, c.lesson->roster.data() + c.lesson->roster.size()) << "an entry of the lesson's own roster";
    }
}

TEST(AnswerKey, ParsesLettersAndRefusesTheRest)
{
    // Lower case is accepted, commas and spaces are skipped, and the letters come out in order:
    // "eca" gives "ACE". A text without a letter, such as ",", is refused, and so is one with a
    // single foreign character.
    const struct {
        const char* text;
        const char* parsed;  // null: refused
    } cases[] = {{"B", "B"},    {"eca", "ACE"}, {"b,d", "BD"},    {"A C", "AC"}, {"F", "F"},
                 {"", nullptr}, {"G", nullptr}, {"A;B", nullptr}, {",", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<AnswerKey> key = AnswerKey::Parse(c.text);
        ASSERT_EQ(key.has_value(), c.parsed != nullptr);
        if (key) {
            EXPECT_EQ(key->Text(), c.parsed);
        }
    }
    // Letters are numbered from 1: 2 is B and 6 is F. The second toggle of 2 takes B out again,
    // leaving F. Numbers just outside 1 to 6 are answered with false.
    AnswerKey key;
    key.Toggle(2);
    key.Toggle(6);
    key.Toggle(2);
    EXPECT_EQ(key.Text(), "F");
    EXPECT_FALSE(key.Contains(0));
    EXPECT_FALSE(key.Contains(7));
}

}  // namespace
}  // namespace ombrivote::lesson
