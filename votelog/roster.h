// The class roster: which pupil holds which remote.
//
// CSV of `id_code,name`, UTF-8 (a byte order mark in front is skipped).
// When the first line is a header naming an `id_code` and a `name` column
// (in any order, other columns ignored, so the CSV output with a name
// column filled in serves as it is), those columns are read; otherwise
// every line has exactly the two fields id_code and name. Blank lines are
// skipped. An ID code is 8 hex digits, either case, whose last two are the
// check digits of the first six. A line with another number of fields, an
// ID code that is not one, an empty name, the name "(unknown)" or a remote
// listed twice makes the roster malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ombrivote::votelog {

// The remote ID of an 8-character ID code, or nothing when `code` is not
// one (wrong length, not hex, check digits that do not match).
std::optional<std::int32_t> RemoteIDOfCode(std::string_view code);

class Roster {
public:
    struct ParseResult;
    static ParseResult Parse(std::string_view text);

    // The pupil holding `remoteID`, or null when the remote is not listed.
    const std::string* NameOf(std::int32_t remoteID) const;
    std::size_t Size() const { return m_names.size(); }

private:
    std::unordered_map<std::int32_t, std::string> m_names;
};

struct Roster::ParseResult {
    std::optional<Roster> roster;  // nothing when malformed
    std::size_t errorLine = 0;
    std::string error;             // what is wrong with that line
};

}  // namespace ombrivote::votelog
