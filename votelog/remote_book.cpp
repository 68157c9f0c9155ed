/*
 * Counts each remote once, by its first or its last vote, and writes the counts out. Note keeps
 * both codes as votes come in, TallyOf picks one of them by the rule, and TallyTable and
 * TallyJsonLine format the resulting array. The rule given to these two only sets the wording, so
 * it must be the one the tally was made with.
 */
#include "votelog/remote_book.h"

#include <cstdio>
#include <numeric>

namespace ombrivote::votelog {

namespace {

constexpr std::array<const char*, RemoteBook::AnswerCodes> RowNames = {"A", "B", "C", "D", "E", "F"};

std::size_t Total(const RemoteBook::Tally& tally)
{
    return std::accumulate(tally.begin(), tally.end(), std::size_t{0});
}

std::string Row(const char* label, std::size_t count)
{
    char row[64];
    std::snprintf(row, sizeof row, "%-8s%8zu\n", label, count);
    return row;
}

}  // namespace

bool RemoteBook::Note(std::int32_t remoteID, std::int16_t code)
{
    // For a remote already listed try_emplace changes nothing, so the first code stays: votes 2,
    // 5, 3 leave first 2 and last 3.
    const auto [at, first] = m_votes.try_emplace(remoteID, FirstAndLast{code, code});
    at->second.last = code;
    return first;
}

RemoteBook::Tally RemoteBook::TallyOf(Rule rule) const
{
    Tally tally{};
    for (const auto& [remoteID, votes] : m_votes) {
        const std::int16_t code = rule == Rule::FirstVote ? votes.first : votes.last;
        // A remote whose chosen code is outside 1..6 is left out, so the total can be lower than
        // RemotesSeen().
        if (code >= 1 && code <= static_cast<std::int16_t>(AnswerCodes))
            ++tally[code - 1];
    }
    return tally;
}

std::string TallyTable(const RemoteBook::Tally& tally, RemoteBook::Rule rule)
{
    std::string table = rule == RemoteBook::Rule::FirstVote ? "tally of each remote's first vote (--unique)\n"
                                                            : "tally of each remote's last vote\n";
    table += "answer     count\n";
    for (std::size_t k = 0; k < tally.size(); ++k)
        table += Row(RowNames[k], tally[k]);
    table += Row("total", Total(tally));
    return table;
}

std::string TallyJsonLine(const RemoteBook::Tally& tally, RemoteBook::Rule rule)
{
    std::string line = "{\"type\":\"tally\",\"rule\":\"";
    line += rule == RemoteBook::Rule::FirstVote ? "first" : "last";
    line += "\",\"tally\":{";
    for (std::size_t k = 0; k < tally.size(); ++k) {
        if (k > 0)
            line += ',';
        line += '"';
        line += RowNames[k];
        line += "\":" + std::to_string(tally[k]);
    }
    line += "},\"remotes\":" + std::to_string(Total(tally)) + "}\n";
    return line;
}

}  // namespace ombrivote::votelog
