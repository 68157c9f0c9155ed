// What a run keeps about the remotes it has seen: which remotes voted (for
// --unique) and each one's last answer (for --tally).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace ombrivote::votelog {

class RemoteBook {
public:
    // Answer codes 1..6; code 6 is the blank answer.
    static constexpr std::size_t AnswerCodes = 6;
    using Tally = std::array<std::size_t, AnswerCodes>;  // index code - 1

    // Notes a vote; true when it is the remote's first.
    bool Note(std::int32_t remoteID, std::int16_t code);

    std::size_t RemotesSeen() const { return m_lastCode.size(); }
    // How many remotes gave each answer as their last vote.
    Tally LastVoteTally() const;

private:
    std::unordered_map<std::int32_t, std::int16_t> m_lastCode;
};

// The tally as a small table for standard error: one row per letter A..E,
// "blank" for code 6, then the total; LF after each row.
std::string TallyTable(const RemoteBook::Tally& tally);
// The tally as one JSON line:
// {"tally":{"A":3,"B":0,"C":1,"D":0,"E":0,"blank":0},"remotes":4}
std::string TallyJsonLine(const RemoteBook::Tally& tally);

}  // namespace ombrivote::votelog
