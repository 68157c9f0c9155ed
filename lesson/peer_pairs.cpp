/*
 * Pairs the first and last rounds of a question voter by voter and tallies how the answers moved.
 * PairOf lays out one row per voter, fills in the two answers from CountedAnswers, and classifies
 * the rows with MoveOf in a last pass, once both sides are known. NormalizedGain then works from
 * the finished pair's totals alone. Rounds between the first and the last play no part.
 */
#include "lesson/peer_pairs.h"

#include <unordered_map>
#include <utility>

namespace ombrivote::lesson {

std::string_view PairMoveName(PairMove move)
{
    switch (move) {
    case PairMove::RightRight:
        return "right to right";
    case PairMove::WrongRight:
        return "wrong to right";
    case PairMove::RightWrong:
        return "right to wrong";
    case PairMove::WrongSame:
        return "wrong to same";
    case PairMove::WrongOther:
        return "wrong to other";
    case PairMove::FirstOnly:
        return "first round only";
    case PairMove::LastOnly:
        return "last round only";
    case PairMove::Neither:
        return "no answer";
    case PairMove::Kept:
        return "kept";
    case PairMove::Changed:
        return "changed";
    }
    return {};
}

std::vector<std::pair<std::string, CountedAnswer>> CountedAnswers(const Round& round, CountingRule rule)
{
    std::vector<std::pair<std::string, CountedAnswer>> counted;
    // The keys view the voter text held by the round, not the copies in `counted`, which move when
    // that vector grows.
    std::unordered_map<std::string_view, std::size_t> at;
    for (const Vote& vote : round.votes) {
        // A repeated vote changes the entry in place, so the order stays. With votes X:1, Y:2, X:3
        // the rule Last gives X:3, Y:2; otherwise X:1, Y:2 stands.
        const auto [it, isNew] = at.try_emplace(vote.voter, counted.size());
        if (isNew)
            counted.emplace_back(vote.voter, CountedAnswer{vote.code, vote.time});
        else if (rule == CountingRule::Last)
            counted[it->second].second = {vote.code, vote.time};
    }
    return counted;
}

namespace {

PairMove MoveOf(const AnswerKey& key, const std::optional<CountedAnswer>& first,
                const std::optional<CountedAnswer>& last)
{
    if (!first && !last)
        return PairMove::Neither;
    if (!last)
        return PairMove::FirstOnly;
    if (!first)
        return PairMove::LastOnly;
    // Both answers are set from here on, as the missing ones were sorted out above.
    if (key.Empty())
        return first->code == last->code ? PairMove::Kept : PairMove::Changed;
    // Right means in the key, not the same letter: with A and B both in the key, A to B is right
    // to right.
    const bool before = key.Contains(first->code);
    const bool after = key.Contains(last->code);
    if (before)
        return after ? PairMove::RightRight : PairMove::RightWrong;
    if (after)
        return PairMove::WrongRight;
    return first->code == last->code ? PairMove::WrongSame : PairMove::WrongOther;
}

}  // namespace

// The rows point into lesson.roster, so the pair is usable only while that vector lives and is not
// reallocated.
std::optional<QuestionPair> PairOf(const Lesson& lesson, const Question& question)
{
    if (question.rounds.size() < 2)
        return std::nullopt;
    QuestionPair pair;
    pair.question = question.number;
    pair.lastRound = question.rounds.back().number;
    pair.keyed = !question.key.Empty();

    const RosterIndex roster(lesson);
    std::unordered_map<std::string, std::size_t> row;
    // Finds or adds a voter's row. The map holds indexes because `voters` grows; for the same
    // reason a returned reference must be used before the next call.
    auto rowOf = [&](const std::string& voter) -> PairedVoter& {
        // The index comes from `voters`, not from the map's size, as pupils without a remote have
        // rows but no map entry.
        const auto [it, isNew] = row.try_emplace(voter, pair.voters.size());
        if (isNew)
            pair.voters.push_back({voter, roster.PupilOf(voter), std::nullopt, std::nullopt, PairMove::Neither});
        return pair.voters[it->second];
    };
    // Roster pupils get their rows before any vote is read, so those who never answer are still
    // counted, as Neither.
    if (!lesson.anonymous)
        for (const Pupil& pupil : lesson.roster) {
            // A pupil without a remote yet answers nothing.
            if (pupil.idCode.empty())
                pair.voters.push_back({"", &pupil, std::nullopt, std::nullopt, PairMove::Neither});
            else
                rowOf(pupil.idCode);
        }
    for (auto& [voter, answer] : CountedAnswers(question.rounds.front(), question.rule)) {
        rowOf(voter).first = answer;
        ++pair.firstAnswered;
        pair.firstCorrect += question.key.Contains(answer.code) ? 1 : 0;
    }
    for (auto& [voter, answer] : CountedAnswers(question.rounds.back(), question.rule)) {
        rowOf(voter).last = answer;
        ++pair.lastAnswered;
        pair.lastCorrect += question.key.Contains(answer.code) ? 1 : 0;
    }
    for (PairedVoter& voter : pair.voters) {
        voter.move = MoveOf(question.key, voter.first, voter.last);
        ++pair.counts[static_cast<int>(voter.move)];
        // A code without a letter has no cell in the table. First letter to third letter counts at
        // moves[0][2].
        if (voter.first && voter.last && !LetterOf(voter.first->code).empty() && !LetterOf(voter.last->code).empty())
            ++pair.moves[voter.first->code - FirstCode][voter.last->code - FirstCode];
    }
    return pair;
}

std::optional<double> PercentCorrect(int correct, int answered)
{
    if (answered <= 0)
        return std::nullopt;
    // Starting from 100.0 keeps the division in floating point: 1 of 3 gives 33.3, not 33.
    return 100.0 * correct / answered;
}

std::optional<double> NormalizedGain(const QuestionPair& pair)
{
    const std::optional<double> pre = PercentCorrect(pair.firstCorrect, pair.firstAnswered);
    const std::optional<double> post = PercentCorrect(pair.lastCorrect, pair.lastAnswered);
    // A first round that was all correct would make the divisor below zero; comparing the counts
    // avoids testing a rounded percentage.
    if (!pair.keyed || !pre || !post || pair.firstCorrect == pair.firstAnswered)
        return std::nullopt;
    // From 40 % to 70 % the gain is 30 / 60 = 0.5; a class that got worse has a negative gain.
    return (*post - *pre) / (100.0 - *pre);
}

}  // namespace ombrivote::lesson
