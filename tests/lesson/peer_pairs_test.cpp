// A question asked twice: each voter's first and last counted letter, the
// moves between right and wrong, the table of letters, the shares and the
// normalized gain, on lessons worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "lesson/peer_pairs.h"
#include "tests/lesson/model_lessons.h"

namespace ombrivote::lesson {
namespace {

// "AAAAAAAA A>C wrong to right", "-" for a round not answered.
std::string RowOf(const PairedVoter& voter)
{
    // An empty optional, meaning no counted vote in that round, becomes "-", so a pupil who
    // answered neither round reads "->-".
    auto letter = [](const std::optional<CountedAnswer>& answer) {
        return answer ? std::string(LetterOf(answer->code)) : std::string("-");
    };
    // A pupil without a remote has no voter code, so the row falls back to the roster name. The
    // pupil pointer is read only in that case: a voter not on the roster must therefore carry a
    // code.
    return (voter.voter.empty() ? voter.pupil->name : voter.voter) + " " + letter(voter.first) + ">"
           + letter(voter.last) + " " + std::string(PairMoveName(voter.move));
}

// One lesson with the results worked out by hand. The rows are compared in order, so a case also
// fixes the sequence in which voters are listed.
struct PairCase {
    const char* what;
    Lesson lesson;
    std::vector<std::string> rows;
    int firstAnswered, firstCorrect, lastAnswered, lastCorrect;
    // Empty where no gain can be worked out: without a key, or when everyone was right the first
    // time.
    std::optional<double> gain;
    // First letter to last letter, of the voters who answered both.
    std::vector<std::string> moves;  // "AC" for A to C, once per voter
};

TEST(PeerPairs, HandWorkedLessons)
{
    const Pupil ann = Named("AAAAAAAA", "Ann");
    const Pupil bob = Named("BBBBBBBB", "Bob");
    const Pupil cid = Named("CCCCCCCC", "Cid");
    // The empty code makes Dee a pupil who can never be matched to a vote.
    const Pupil dee = Named("", "Dee");
    std::vector<PairCase> cases;
    // EEEEEEEE votes first in round 2 and still comes last, since roster pupils are listed ahead
    // of others. The share right goes from 0/3 to 1/3, so the gain is (1/3 - 0) / (1 - 0) = 1/3.
    cases.push_back({"nobody right in the first round; a remote not on the roster last",
                     ClassOf({QuestionOf(1, "C", CountingRule::Last,
                                         {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:B", "EEEEEEEE:A"}),
                                          RoundOf(2, {"EEEEEEEE:D", "AAAAAAAA:C", "BBBBBBBB:B"})})}),
                     {"AAAAAAAA A>C wrong to right", "BBBBBBBB B>B wrong to same", "EEEEEEEE A>D wrong to other"},
                     3,
                     0,
                     3,
                     1,
                     1.0 / 3,
                     {"AC", "BB", "AD"}});
    // A first share of 2/2 leaves nothing to gain and would make the divisor 1 - 1 = 0, so the
    // result is empty although the last share fell to 1/2.
    cases.push_back(
        {"everyone right in the first round: no gain",
         ClassOf({QuestionOf(1, "B", CountingRule::Last,
                             {RoundOf(1, {"AAAAAAAA:B", "BBBBBBBB:B"}), RoundOf(2, {"AAAAAAAA:B", "BBBBBBBB:A"})})}),
         {"AAAAAAAA B>B right to right", "BBBBBBBB B>A right to wrong"},
         2,
         2,
         2,
         1,
         std::nullopt,
         {"BB", "BA"}});
    // Ann counts only towards the first round and Cid only towards the last, giving shares of 1/2
    // and 2/2 and a gain of (1 - 1/2) / (1 - 1/2) = 1. Only Bob answered both, so the table of
    // letters holds just his C to A.
    cases.push_back(
        {"no answer in a round, and a pupil without a remote",
         ClassOf({QuestionOf(1, "A", CountingRule::Last,
                             {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:C"}), RoundOf(2, {"BBBBBBBB:A", "CCCCCCCC:A"})})},
                 {ann, bob, cid, dee}),
         {"AAAAAAAA A>- first round only", "BBBBBBBB C>A wrong to right", "CCCCCCCC ->A last round only",
          "Dee ->- no answer"},
         2,
         1,
         2,
         2,
         1.0,
         {"CA"}});
    // The last votes are B and then C.
    cases.push_back({"changed twice in each round, the last vote counting",
                     ClassOf({QuestionOf(1, "B", CountingRule::Last,
                                         {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:C", "AAAAAAAA:B"}),
                                          RoundOf(2, {"AAAAAAAA:B", "AAAAAAAA:D", "AAAAAAAA:C"})})},
                             {ann}),
                     {"AAAAAAAA B>C right to wrong"},
                     1,
                     1,
                     1,
                     0,
                     std::nullopt,
                     {"BC"}});
    // The same votes as the case before, now counted as A and then B: the rule alone turns a loss
    // into a gain.
    cases.push_back({"changed twice in each round, the first vote counting",
                     ClassOf({QuestionOf(1, "B", CountingRule::First,
                                         {RoundOf(1, {"AAAAAAAA:A", "AAAAAAAA:C", "AAAAAAAA:B"}),
                                          RoundOf(2, {"AAAAAAAA:B", "AAAAAAAA:D", "AAAAAAAA:C"})})},
                             {ann}),
                     {"AAAAAAAA A>B wrong to right"},
                     1,
                     0,
                     1,
                     1,
                     1.0,
                     {"AB"}});
    // Ann's B in round 2 leaves no trace, and Bob's silence there does not stop him from being
    // paired.
    cases.push_back({"three rounds: the first and the last are paired",
                     ClassOf({QuestionOf(1, "C", CountingRule::Last,
                                         {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:C"}), RoundOf(2, {"AAAAAAAA:B"}),
                                          RoundOf(3, {"AAAAAAAA:C", "BBBBBBBB:C"})})}),
                     {"AAAAAAAA A>C wrong to right", "BBBBBBBB C>C right to right"},
                     2,
                     1,
                     2,
                     2,
                     1.0,
                     {"AC", "CC"}});
    // The empty string gives the question a default key. Voters still count as answered, but none
    // as correct.
    cases.push_back(
        {"an opinion poll: kept or changed, no share and no gain",
         ClassOf({QuestionOf(1, "", CountingRule::Last,
                             {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:B"}), RoundOf(2, {"AAAAAAAA:A", "BBBBBBBB:F"})})}),
         {"AAAAAAAA A>A kept", "BBBBBBBB B>F changed"},
         2,
         0,
         2,
         0,
         std::nullopt,
         {"AA", "BF"}});
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QuestionPair> pair = PairOf(c.lesson, c.lesson.questions[0]);
        // The pair is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(pair);
        // Holds because the cases number their rounds from 1 without gaps.
        EXPECT_EQ(pair->lastRound, static_cast<int>(c.lesson.questions[0].rounds.size()));
        std::vector<std::string> rows;
        // Recounted from the voters' own moves, with the enum value as index, so the stored counts
        // cannot drift from the rows.
        std::array<int, 10> counts{};
        for (const PairedVoter& voter : pair->voters) {
            rows.push_back(RowOf(voter));
            ++counts[static_cast<int>(voter.move)];
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(pair->counts, counts);
        EXPECT_EQ(pair->firstAnswered, c.firstAnswered);
        EXPECT_EQ(pair->firstCorrect, c.firstCorrect);
        EXPECT_EQ(pair->lastAnswered, c.lastAnswered);
        EXPECT_EQ(pair->lastCorrect, c.lastCorrect);
        const std::optional<double> gain = NormalizedGain(*pair);
        // Both sides must agree on having a gain before either is read.
        ASSERT_EQ(gain.has_value(), c.gain.has_value());
        if (gain) {
            EXPECT_NEAR(*gain, *c.gain, 1e-9);
        }
        // Row is the first letter, column the last, both shifted to start at zero. Comparing the
        // whole table also catches counts in cells that should be empty.
        std::array<std::array<int, Letters>, Letters> moves{};
        for (const std::string& move : c.moves)
            ++moves[*CodeOfLetter(move[0]) - FirstCode][*CodeOfLetter(move[1]) - FirstCode];
        EXPECT_EQ(pair->moves, moves);
    }
}

TEST(PeerPairs, TheCountedVoteKeepsItsTime)
{
    // RoundOf stamps the votes 1, 2, 3 in order, so AAAAAAAA votes at 1 and 3 and BBBBBBBB at 2.
    const Round round = RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:B", "AAAAAAAA:C"});
    for (const auto& [rule, time] : {std::pair{CountingRule::Last, 3}, std::pair{CountingRule::First, 1}}) {
        const auto counted = CountedAnswers(round, rule);
        ASSERT_EQ(counted.size(), 2u);
        // AAAAAAAA stays in front under both rules, even when its counted vote is the latest of
        // the round.
        EXPECT_EQ(counted[0].first, "AAAAAAAA");
        EXPECT_EQ(counted[0].second.time, time);
        EXPECT_EQ(counted[1].second.time, 2);
    }
}

TEST(PeerPairs, AQuestionAskedOnceOrNeverHasNoPair)
{
    // One round gives nothing to compare with, and a question without rounds must be handled too.
    const Lesson lesson = ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A"})}),
                                   QuestionOf(2, "A", CountingRule::Last, {})});
    for (const Question& question : lesson.questions)
        EXPECT_FALSE(PairOf(lesson, question)) << question.number;
}

TEST(PeerPairs, AnAnonymousLessonPairsPseudonymsOnly)
{
    Lesson lesson =
        ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"fox:B"}), RoundOf(2, {"fox:A", "owl:A"})})});
    // ClassOf still fills in Ann and Bob. With this flag they must get no "no answer" rows, as Dee
    // does above, so only the two pseudonyms remain.
    lesson.anonymous = true;
    const std::optional<QuestionPair> pair = PairOf(lesson, lesson.questions[0]);
    ASSERT_TRUE(pair);
    std::vector<std::string> rows;
    for (const PairedVoter& voter : pair->voters)
        rows.push_back(RowOf(voter));
    EXPECT_EQ(rows, (std::vector<std::string>{"fox B>A wrong to right", "owl ->A last round only"}));
}

}  // namespace
}  // namespace ombrivote::lesson
