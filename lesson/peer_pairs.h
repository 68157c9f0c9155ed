// A question asked twice, as peer instruction asks it: a first vote, a
// discussion, a re-vote. For each voter the letter counted in the first
// round and in the last (by the question's counting rule), and for the
// class how the answers moved between the two: the table of first letter
// to last letter, the moves between right and wrong, the share correct in
// each round and the normalized gain.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "lesson/lesson_model.h"

namespace ombrivote::lesson {

// How a voter's answer moved from the first round to the last. Without a
// key there is no right or wrong: only whether the letter stayed.
enum class PairMove {
    RightRight,
    WrongRight,
    RightWrong,
    WrongSame,   // the same wrong letter again
    WrongOther,  // another wrong letter
    FirstOnly,   // answered the first round only
    LastOnly,    // answered the last round only
    Neither,     // a pupil of the roster who answered neither
    Kept,        // no key: the same letter again
    Changed,     // no key: another letter
};
// "right to right", "wrong to same", "first round only", ...
std::string_view PairMoveName(PairMove move);

// The vote counted for a voter in one round: its letter and when it came.
struct CountedAnswer {
    std::int16_t code = 0;  // 1..6
    UnixMs time = 0;
};

struct PairedVoter {
    std::string voter;             // ID code or pseudonym; empty for a pupil without a remote
    const Pupil* pupil = nullptr;  // the roster's entry, null for a remote not on it
    std::optional<CountedAnswer> first;
    std::optional<CountedAnswer> last;
    PairMove move = PairMove::Neither;
};

struct QuestionPair {
    int question = 0;
    int lastRound = 2;  // the round paired with the first: the question's last
    // Roster pupils in roster order (none in an anonymous lesson), then the
    // other voters in the order of their first vote.
    std::vector<PairedVoter> voters;
    // Voters who answered both rounds: first letter (row) to last (column).
    std::array<std::array<int, Letters>, Letters> moves{};
    // How many voters moved each way, indexed by PairMove.
    std::array<int, 10> counts{};
    int Count(PairMove move) const { return counts[static_cast<int>(move)]; }
    // Per round: who answered, and of them how many were right.
    int firstAnswered = 0, firstCorrect = 0;
    int lastAnswered = 0, lastCorrect = 0;
    bool keyed = false;  // the question has a key: right and wrong mean something
};

// The vote that counts for each voter of a round under `rule`, with its
// time, in the order of the voters' first votes.
std::vector<std::pair<std::string, CountedAnswer>> CountedAnswers(const Round& round, CountingRule rule);

// The pair of a question asked at least twice (its first round and its
// last), or nothing for a question asked once or not at all.
std::optional<QuestionPair> PairOf(const Lesson& lesson, const Question& question);

// Percent correct of those who answered, or nothing when nobody did.
std::optional<double> PercentCorrect(int correct, int answered);
// The normalized gain (post - pre) / (100 - pre) of the two rounds' percent
// correct: nothing when either is unknown or the first was already 100 %.
std::optional<double> NormalizedGain(const QuestionPair& pair);

}  // namespace ombrivote::lesson
