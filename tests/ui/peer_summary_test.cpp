// The teacher's line after a close: the share right and the hint at the
// edges of its three ranges, and after a re-vote the moves and the gain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lesson/model_lessons.h"
#include "ui/lesson/peer_summary.h"

namespace ombrivote {
namespace {

using namespace lesson;

// A round of `voters` votes of which the first `right` are the key's B.
Round Votes(int number, int voters, int right)
{
    std::vector<std::string> votes;
    for (int k = 0; k < voters; ++k)
        votes.push_back("V" + std::to_string(k) + (k < right ? ":B" : ":A"));
    return RoundOf(number, votes);
}

TEST(PeerSummary, TheLineAfterEachClose)
{
    const struct {
        const char* what;
        std::string key;
        std::vector<Round> rounds;
        std::string line;
    } cases[] = {
        {"below 30 %", "B", {Votes(1, 7, 2)}, "29 % right (2 of 7). Explain it again."},
        {"30 % exactly", "B", {Votes(1, 10, 3)}, "30 % right (3 of 10). Let them discuss, then re-vote (R)."},
        {"70 % exactly", "B", {Votes(1, 10, 7)}, "70 % right (7 of 10). Let them discuss, then re-vote (R)."},
        {"above 70 %", "B", {Votes(1, 7, 5)}, "71 % right (5 of 7). Go on."},
        {"nobody answered", "B", {RoundOf(1, {})}, ""},
        {"no key", "", {Votes(1, 4, 2)}, ""},
        {"after a re-vote",
         "B",
         {RoundOf(1, {"V1:B", "V2:A", "V3:A", "V4:C", "V5:B"}), RoundOf(2, {"V1:B", "V2:B", "V3:A", "V4:A", "V5:C"})},
         "Since the first vote: right \u2192 right 1 \u00b7 wrong \u2192 right 1 \u00b7 right \u2192 wrong 1 \u00b7 "
         "wrong \u2192 same 1 \u00b7 wrong \u2192 other 1 \u00b7 gain 0.00"},
        {"a re-vote after everyone was right: no gain",
         "B",
         {Votes(1, 2, 2), Votes(2, 2, 1)},
         "Since the first vote: right \u2192 right 1 \u00b7 wrong \u2192 right 0 \u00b7 right \u2192 wrong 1 \u00b7 "
         "wrong \u2192 same 0 \u00b7 wrong \u2192 other 0 \u00b7 gain \u2014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Lesson lesson = ClassOf({QuestionOf(1, c.key, CountingRule::Last, c.rounds)}, {});
        EXPECT_EQ(PeerSummary(lesson, lesson.questions[0]), c.line);
    }
}

TEST(PeerSummary, NothingWhileTheRoundIsOpen)
{
    Lesson lesson = ClassOf({QuestionOf(1, "B", CountingRule::Last, {Votes(1, 4, 1)})}, {});
    lesson.questions[0].rounds.back().closed.reset();
    EXPECT_EQ(PeerSummary(lesson, lesson.questions[0]), "");
}

}  // namespace
}  // namespace ombrivote
