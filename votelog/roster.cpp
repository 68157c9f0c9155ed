/*
 * Reads a class roster from CSV text into a map from remote ID to name, and looks names up in it.
 * Parsing first settles which columns hold the code and the name, from a header if there is one,
 * then checks the records one by one and stops at the first fault with its line number. A roster
 * is handed over only when every record has passed, so a caller never gets half a class.
 */
#include "votelog/roster.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "program/remote_id_code.h"
#include "votelog/csv.h"
#include "votelog/vote_record.h"

namespace ombrivote::votelog {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view IdCodeColumn = "id_code";
constexpr std::string_view NameColumn = "name";

// A record of two empty fields is not blank: it goes on to the checks and is refused there.
bool Blank(const CsvRecord& record)
{
    return record.fields.size() == 1 && record.fields[0].empty();
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes of UTF-8 names can be in a plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

std::optional<std::int32_t> RemoteIDOfCode(std::string_view code)
{
    if (code.size() != 8 || !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    // Six hex digits give at most 0xFFFFFF, which fits, and the check above leaves stoul nothing
    // to throw on.
    const std::int32_t remoteID = static_cast<std::int32_t>(std::stoul(std::string(code.substr(0, 6)), nullptr, 16));
    // The check digits are tested by building the code anew from the ID: "12abcd74" gives 0x12ABCD
    // and passes only if IdCodeText returns 12ABCD74. Small letters are accepted.
    if (IdCodeText(remoteID) != Upper(code))
        return std::nullopt;
    return remoteID;
}

Roster::ParseResult Roster::Parse(std::string_view text)
{
    ParseResult result;
    // Left in place, the mark would stick to the first column's name and hide an id_code header.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    const CsvReadResult csv = ReadCsv(text);
    if (!csv.error.empty()) {
        result.errorLine = csv.errorLine;
        result.error = csv.error;
        return result;
    }

    // Text with no records, or blank ones only, yields an empty roster and no error.
    auto first = std::find_if(csv.records.begin(), csv.records.end(), [](const CsvRecord& r) { return !Blank(r); });
    std::size_t idColumn = 0, nameColumn = 1;
    bool headed = false;
    if (first != csv.records.end()) {
        std::map<std::string, std::size_t> columns;
        // emplace keeps the first of two columns with the same name.
        for (std::size_t k = 0; k < first->fields.size(); ++k)
            columns.emplace(Lower(first->fields[k]), k);
        const auto id = columns.find(std::string(IdCodeColumn));
        const auto name = columns.find(std::string(NameColumn));
        // An ID code is never the word id_code, so that column marks a header.
        if (id != columns.end()) {
            if (name == columns.end()) {
                result.errorLine = first->line;
                result.error = "the header has an id_code column but no name column";
                return result;
            }
            headed = true;
            idColumn = id->second;
            nameColumn = name->second;
            ++first;
        }
    }
    // For the header class,name,id_code the columns are 1 and 2, so a record needs 3 fields;
    // further ones are ignored.
    const std::size_t needed = std::max(idColumn, nameColumn) + 1;

    Roster roster;
    std::map<std::int32_t, std::size_t> listedOn;
    const auto fail = [&result](std::size_t line, std::string error) {
        result.errorLine = line;
        result.error = std::move(error);
        return result;
    };
    for (auto record = first; record != csv.records.end(); ++record) {
        if (Blank(*record))
            continue;
        const std::vector<std::string>& fields = record->fields;
        if (headed ? fields.size() < needed : fields.size() != 2)
            return fail(record->line, headed ? "fewer fields than the header names"
                                             : "expected 2 fields (id_code,name), found " + std::to_string(fields.size()));
        const std::string& code = fields[idColumn];
        const std::optional<std::int32_t> remoteID = RemoteIDOfCode(code);
        if (!remoteID)
            return fail(record->line, "'" + code + "' is not an ID code (8 hex digits, the last two the check digits)");
        const std::string& name = fields[nameColumn];
        if (name.empty())
            return fail(record->line, "no name for " + code);
        if (name == UnknownName)
            return fail(record->line, "the name " + std::string(UnknownName) + " marks remotes not on the roster");
        // Keyed by ID, so a code repeated in other letter case is caught too.
        if (const auto [at, added] = listedOn.emplace(*remoteID, record->line); !added)
            return fail(record->line, code + " is listed already on line " + std::to_string(at->second));
        roster.m_names.emplace(*remoteID, name);
    }
    result.roster = std::move(roster);
    return result;
}

// The pointer leads into the roster's own map and must not outlive it; null means the remote is
// not listed.
const std::string* Roster::NameOf(std::int32_t remoteID) const
{
    const auto found = m_names.find(remoteID);
    return found == m_names.end() ? nullptr : &found->second;
}

}  // namespace ombrivote::votelog
