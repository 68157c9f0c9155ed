/*
 * Builds the one-line summary of a closed question that has an answer key. When the question pairs
 * with an earlier vote, it counts how answers moved between the two and adds the gain; otherwise
 * it gives the share right in the first round with a hint on what to do next. An empty string
 * means there is nothing to say.
 */
#include "ui/lesson/peer_summary.h"

#include <cmath>
#include <cstdio>

#include "lesson/peer_pairs.h"
#include "ui/framework/translation.h"
#include "ui/lesson/lesson_window_layout.h"

namespace ombrivote {

namespace {

using lesson::PairMove;

std::string T(std::string_view text)
{
    return Translate(LessonWindowLayout().name, text);
}

// Rounded as the chart rounds its shares.
int RoundedPercent(int part, int whole)
{
    // Rounds halves up in whole numbers: 1 of 8 gives 208 / 16 = 13. `whole` must not be zero,
    // which PeerSummary ensures by returning early when nobody answered.
    return static_cast<int>((200LL * part + whole) / (2LL * whole));
}

std::string Gain(const lesson::QuestionPair& pair)
{
    const std::optional<double> gain = lesson::NormalizedGain(pair);
    if (!gain)
        return "\u2014";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", *gain);
    return text;
}

}  // namespace

std::string PeerSummary(const lesson::Lesson& lesson, const lesson::Question& question)
{
    // The test for no rounds must come before back(), which needs at least one.
    if (question.key.Empty() || question.rounds.empty() || !question.rounds.back().closed)
        return {};
    if (const std::optional<lesson::QuestionPair> pair = lesson::PairOf(lesson, question)) {
        auto count = [&](PairMove move) { return std::to_string(pair->Count(move)); };
        return WithArguments(T("Since the first vote: right \u2192 right %1 \u00b7 wrong \u2192 right %2 \u00b7 right "
                               "\u2192 wrong %3 \u00b7 wrong \u2192 same %4 \u00b7 wrong \u2192 other %5 \u00b7 "
                               "gain %6"),
                             {count(PairMove::RightRight), count(PairMove::WrongRight), count(PairMove::RightWrong),
                              count(PairMove::WrongSame), count(PairMove::WrongOther), Gain(*pair)});
    }
    const lesson::RosterIndex roster(lesson);
    const lesson::RoundTally tally = lesson::TallyRound(lesson, roster, question, question.rounds.front());
    if (tally.answered == 0)
        return {};
    const int percent = RoundedPercent(tally.correct, tally.answered);
    // The hint uses the rounded percentage, so it agrees with the number shown; a value equal to
    // either bound gets the discussion hint.
    const std::string hint = percent < ExplainBelowPercent ? T("Explain it again.")
                             : percent <= GoOnAbovePercent ? T("Let them discuss, then re-vote (R).")
                                                           : T("Go on.");
    return WithArguments(T("%1 % right (%2 of %3). %4"), {std::to_string(percent), std::to_string(tally.correct),
                                                          std::to_string(tally.answered), hint});
}

}  // namespace ombrivote
