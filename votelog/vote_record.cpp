/*
 * Turns one vote into text: each Append function adds a complete line to the end of the caller's
 * string and leaves what is already there. Both formats take the letter and the number from the
 * same two helpers.
 */
#include "votelog/vote_record.h"

#include <array>
#include <charconv>

#include "console/csv.h"
#include "console/json.h"

namespace ombrivote::votelog {

using console::AppendCsvField;
using console::AppendJsonString;

namespace {

// Indexed directly by answer code; the empty entry at 0 makes code 1 land on "A".
constexpr std::array<std::string_view, 7> Letters = {"", "A", "B", "C", "D", "E", "F"};

void AppendNumber(std::string& out, std::int16_t value)
{
    // The longest value, -32768, takes 6 characters, so the conversion always fits and `error`
    // needs no check.
    std::array<char, 8> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

}  // namespace

std::string_view AnswerLetter(std::int16_t code)
{
    return code >= 0 && code < static_cast<std::int16_t>(Letters.size()) ? Letters[code] : std::string_view{};
}

std::string_view CsvHeader(bool withName)
{
    return withName ? "time,id_code,name,answer,code\n" : "time,id_code,answer,code\n";
}

void AppendCsvLine(std::string& out, const VoteRecord& vote)
{
    // The time and the ID code never need quotes.
    out.append(vote.time);
    out.push_back(',');
    out.append(vote.idCode);
    out.push_back(',');
    // Follows the same flag as CsvHeader, so both must get the same value or the columns shift.
    if (vote.withName) {
        AppendCsvField(out, vote.name ? std::string_view(*vote.name) : UnknownName);
        out.push_back(',');
    }
    out.append(AnswerLetter(vote.code));
    out.push_back(',');
    AppendNumber(out, vote.code);
    out.push_back('\n');
}

void AppendJsonLine(std::string& out, const VoteRecord& vote)
{
    out.append("{\"time\":\"");
    out.append(vote.time);
    out.append("\",\"id_code\":\"");
    out.append(vote.idCode);
    out.append("\",\"name\":");
    // Tests the pointer alone, not withName, so the key is written on every line.
    if (vote.name)
        AppendJsonString(out, *vote.name);
    else
        out.append("null");
    out.append(",\"answer\":\"");
    out.append(AnswerLetter(vote.code));
    out.append("\",\"code\":");
    AppendNumber(out, vote.code);
    out.append("}\n");
}

}  // namespace ombrivote::votelog
