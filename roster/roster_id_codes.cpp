#include "roster/roster_id_codes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/csv.h"
#include "protocol/lcd_text.h"
#include "protocol/utf8.h"
#include "roster/roster.h"

namespace ombrivote::roster {

using console::ByteOrderMark;
using console::CsvReadResult;
using console::CsvRecord;
using console::CsvSpan;
using console::ReadCsv;

namespace {

// One field of a new line: quoted when it holds the separator, a quote or
// a line end; a leading ' when a spreadsheet would take it for a formula.
void AppendField(std::string& out, std::string_view field, char separator)
{
    std::string text;
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
        text = "'";
    text += field;
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The line end the text uses: CR LF, a lone CR, or LF.
std::string LineEndOf(std::string_view text)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

FilledRoster FillInIdCodes(std::string_view rosterBytes, std::span<const RosterRegistration> registrations)
{
    FilledRoster result;
    Roster::ParseResult parsed = Roster::Parse(rosterBytes);
    if (!parsed.roster) {
        result.error = "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
        return result;
    }
    const Roster& roster = *parsed.roster;
    const RosterColumns& columns = roster.Columns();
    bool windows1252 = false;
    const std::string text = RosterUtf8Text(rosterBytes, windows1252);
    const CsvReadResult csv = ReadCsv(text, columns.separator);

    // The ID code cell of each pupil given one: where it stands and the code.
    struct Fill {
        CsvSpan span;
        std::string code;
    };
    std::vector<Fill> fills;
    std::vector<bool> taken(roster.Size(), false);
    std::vector<const RosterRegistration*> added;
    for (const RosterRegistration& registration : registrations) {
        // Filled in by an earlier save already.
        if (const auto remoteID = RemoteIDOfCode(registration.idCode); remoteID && roster.Find(*remoteID))
            continue;
        const auto& entries = roster.Entries();
        std::size_t k = 0;
        for (; k < entries.size(); ++k)
            if (!taken[k] && entries[k].idCode.empty() && entries[k].name == registration.name
                && entries[k].studentID == registration.studentID && entries[k].email == registration.email)
                break;
        if (k == entries.size()) {
            added.push_back(&registration);
            continue;
        }
        taken[k] = true;
        const auto record = std::find_if(csv.records.begin(), csv.records.end(),
                                         [&](const CsvRecord& r) { return r.line == entries[k].line; });
        if (record == csv.records.end() || *columns.idCode >= record->spans.size()) {
            // A short line of a roster without a header cannot lack its
            // ID code column; kept as a new line should it ever.
            added.push_back(&registration);
            continue;
        }
        fills.push_back({record->spans[*columns.idCode], registration.idCode});
    }
    std::sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.span.begin < b.span.begin; });

    std::string out;
    std::size_t copied = 0;
    for (const Fill& fill : fills) {
        out.append(text, copied, fill.span.begin - copied);
        out += fill.code;
        copied = fill.span.end;
    }
    out.append(text, copied);

    if (!added.empty()) {
        const std::string end = LineEndOf(text);
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out += end;
        std::size_t width = 0;
        for (const std::optional<std::size_t>& at :
             {columns.idCode, columns.name, columns.firstName, columns.lastName, columns.studentID, columns.email})
            if (at)
                width = std::max(width, *at + 1);
        // As many fields as the header has, ignored columns included;
        // without a header every line has exactly two.
        if (!columns.header)
            width = 2;
        else if (const auto header =
                     std::find_if(csv.records.begin(), csv.records.end(),
                                  [](const CsvRecord& r) { return r.fields.size() > 1 || !r.fields[0].empty(); });
                 header != csv.records.end())
            width = std::max(width, header->fields.size());
        for (const RosterRegistration* registration : added) {
            std::vector<std::string_view> cells(width);
            cells[*columns.idCode] = registration->idCode;
            // The name column, else the first name's, else the last name's.
            cells[*(columns.name        ? columns.name
                    : columns.firstName ? columns.firstName
                                        : columns.lastName)] = registration->name;
            if (columns.studentID)
                cells[*columns.studentID] = registration->studentID;
            if (columns.email)
                cells[*columns.email] = registration->email;
            for (std::size_t c = 0; c < width; ++c) {
                if (c > 0)
                    out += columns.separator;
                AppendField(out, cells[c], columns.separator);
            }
            out += end;
        }
    }
    // Written in the encoding it was read in.
    if (std::optional<std::string> bytes = windows1252 ? Windows1252Text(out) : std::nullopt)
        out = std::move(*bytes);
    else if (windows1252 || rosterBytes.starts_with(ByteOrderMark))
        out.insert(0, ByteOrderMark);
    // The new file must read as the old roster with the codes filled in;
    // an odd file (a stray quote in its first line, say) could read another
    // way once a line is added, and is then left as it is.
    const Roster::ParseResult check = Roster::Parse(out);
    bool same = check.roster && check.roster->Size() == roster.Size() + added.size();
    for (const RosterRegistration& registration : registrations) {
        const std::optional<std::int32_t> remoteID = RemoteIDOfCode(registration.idCode);
        const RosterEntry* entry = same && remoteID ? check.roster->Find(*remoteID) : nullptr;
        // A name a spreadsheet would take for a formula reads back with its '.
        same = same && entry && (entry->name == registration.name || entry->name == "'" + registration.name);
    }
    if (!same) {
        result.error = "with the ID codes filled in it would not read as the same roster; fill them in by hand";
        return result;
    }
    result.bytes = std::move(out);
    return result;
}

}  // namespace ombrivote::roster
