// What a run keeps about the remotes it has seen: which remotes voted (for
// --unique) and each one's first and last answer (for --tally).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace ombrivote::votelog {

class RemoteBook {
public:
    // Answer codes 1..6, A to F.
    static constexpr std::size_t AnswerCodes = 6;
    using Tally = std::array<std::size_t, AnswerCodes>;  // index code - 1

    // Which vote of each remote a tally counts: the first, as the lines of
    // a --unique run show, or the last, when every vote is printed.
    enum class Rule { FirstVote, LastVote };

    // Notes a vote; true when it is the remote's first.
    bool Note(std::int32_t remoteID, std::int16_t code);

    std::size_t RemotesSeen() const { return m_votes.size(); }
    // How many remotes gave each answer as their first or last vote.
    Tally TallyOf(Rule rule) const;

private:
    struct FirstAndLast {
        std::int16_t first;
        std::int16_t last;
    };
    std::unordered_map<std::int32_t, FirstAndLast> m_votes;
};

// The tally as a small table for standard error: a line saying which vote
// of each remote it counts, one row per letter A..F, then the total; LF
// after each line.
std::string TallyTable(const RemoteBook::Tally& tally, RemoteBook::Rule rule);
// The tally as one JSON line:
// {"type":"tally","rule":"last","tally":{"A":3,"B":0,"C":1,"D":0,"E":0,"F":0},"remotes":4}
std::string TallyJsonLine(const RemoteBook::Tally& tally, RemoteBook::Rule rule);

}  // namespace ombrivote::votelog
