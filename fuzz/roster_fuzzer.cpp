// The roster reader on any text, and on a roster written back from what it
// read, with the header's columns in another order and spelling and
// another separator.
//
// Input: byte 0 chooses how the roster read is written back (bits 0..1 the
// separator: `,` `;` tab `,`; bit 2 the header's spelling; bits 3..4 the
// order of its columns); the bytes after it are the roster's text.
//
// Properties:
// - a text gives a roster or a fault with its line (from 1), never both;
//   a message and a note are UTF-8 without control characters (C0, DEL,
//   C1), so that they cannot move a terminal; a UTF-16 text is refused; a
//   text that is not UTF-8 is said to have been read as Windows-1252, and
//   only such a text;
// - every pupil has an 8-character upper-case ID code whose remote ID it
//   gives, a name that is not empty, not "(unknown)" and trimmed, trimmed
//   student_id and email, all UTF-8; remote IDs, student_ids and emails
//   (in any case) are listed once; the lookups find each pupil; the lines
//   rise;
// - the roster written back with a header, every field quoted, reads back
//   to the same pupils with their student_ids and emails.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/plain_text.h"
#include "program/outside_file.h"
#include "program/remote_id_code.h"
#include "protocol/utf8.h"
#include "roster/roster.h"
#include "roster/roster_id_codes.h"
#include "votelog/vote_record.h"

namespace {

using namespace ombrivote;
using fuzz::Plain;
using namespace ombrivote::roster;
using namespace ombrivote::votelog;

bool Trimmed(std::string_view text)
{
    return text.empty() || (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t');
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void CheckPupils(const Roster& roster)
{
    std::set<std::int32_t> remotes;
    std::set<std::string> students, emails;
    std::size_t line = 0;
    FUZZ_CHECK(roster.Size() == roster.Entries().size());
    for (const RosterEntry& entry : roster.Entries()) {
        FUZZ_CHECK(!entry.name.empty() && entry.name != UnknownName);
        for (const std::string* text : {&entry.name, &entry.studentID, &entry.email})
            FUZZ_CHECK(Trimmed(*text) && IsValidUtf8(*text));
        FUZZ_CHECK(entry.studentID.empty() || students.insert(entry.studentID).second);
        FUZZ_CHECK(entry.email.empty() || emails.insert(Lower(entry.email)).second);
        FUZZ_CHECK(entry.line > line);
        line = entry.line;
        // A pupil without a remote yet: no code, found by no remote.
        if (entry.idCode.empty()) {
            FUZZ_CHECK(entry.remoteID == 0);
            continue;
        }
        FUZZ_CHECK(entry.idCode.size() == 8 && entry.idCode == IdCodeText(entry.remoteID));
        FUZZ_CHECK(RemoteIDOfCode(entry.idCode) == entry.remoteID);
        FUZZ_CHECK(remotes.insert(entry.remoteID).second);
        FUZZ_CHECK(roster.Find(entry.remoteID) == &entry);
        FUZZ_CHECK(roster.NameOf(entry.remoteID) == &entry.name);
        FUZZ_CHECK(entry.studentID.empty() || roster.FindStudent(entry.studentID) == &entry);
    }
    FUZZ_CHECK(roster.HasStudentIDs() == !students.empty());
    FUZZ_CHECK(roster.HasEmails() == !emails.empty());
}

std::string QuotedField(std::string_view field)
{
    std::string quoted = "\"";
    for (const char c : field) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return quoted + "\"";
}

// The roster as a table with a header, in the order and spelling `how`
// chooses.
std::string WrittenBack(const Roster& roster, std::uint8_t how)
{
    static constexpr char Separators[] = {',', ';', '\t', ','};
    static constexpr std::string_view Titles[2][4] = {{"id_code", "name", "student_id", "email"},
                                                      {"ID Code", "Pupil", "Student number", "E-mail"}};
    static constexpr int Orders[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 0, 3, 2}, {2, 3, 0, 1}};
    const char separator = Separators[how & 3];
    const auto& titles = Titles[(how >> 2) & 1];
    const auto& order = Orders[(how >> 3) & 3];
    std::string text;
    for (int k = 0; k < 4; ++k)
        text += (k ? std::string(1, separator) : std::string()) + QuotedField(titles[order[k]]);
    text += "\r\n";
    for (const RosterEntry& entry : roster.Entries()) {
        const std::string* fields[4] = {&entry.idCode, &entry.name, &entry.studentID, &entry.email};
        for (int k = 0; k < 4; ++k)
            text += (k ? std::string(1, separator) : std::string()) + QuotedField(*fields[order[k]]);
        text += "\n";
    }
    return text;
}

bool SamePupils(const Roster& a, const Roster& b)
{
    return std::equal(a.Entries().begin(), a.Entries().end(), b.Entries().begin(), b.Entries().end(),
                      [](const RosterEntry& x, const RosterEntry& y) {
                          return x.idCode == y.idCode && x.remoteID == y.remoteID && x.name == y.name
                                 && x.studentID == y.studentID && x.email == y.email;
                      });
}

// The pupils without a remote given unused ones, as the teacher's window
// registers them, and one typed name: the filled-in file is a roster in
// which each remote is its pupil's and the others are as they were.
void CheckFilledIn(std::string_view text, const Roster& roster)
{
    std::vector<RosterRegistration> registrations;
    std::int32_t next = 0xF00000;
    auto unused = [&] {
        while (roster.Find(next))
            ++next;
        return next++;
    };
    for (const RosterEntry& entry : roster.Entries())
        if (entry.idCode.empty())
            registrations.push_back({IdCodeText(unused()), entry.name, entry.studentID, entry.email});
    // A name typed in: a new line.
    if (!roster.Entries().empty())
        registrations.push_back({IdCodeText(unused()), "New, \"pupil\"", "", ""});
    const FilledRoster filled = FillInIdCodes(text, registrations);
    // Refused only where a quote could make the new file read another way.
    FUZZ_CHECK(filled.bytes.has_value() || (text.find('"') != std::string_view::npos && !filled.error.empty()));
    if (!filled.bytes)
        return;
    const Roster::ParseResult read = Roster::Parse(*filled.bytes);
    FUZZ_CHECK(read.roster.has_value());
    // Every registration but the typed name's fills a line in.
    const std::size_t waiting = static_cast<std::size_t>(std::count_if(
        roster.Entries().begin(), roster.Entries().end(), [](const RosterEntry& e) { return e.idCode.empty(); }));
    FUZZ_CHECK(read.roster->Size() == roster.Size() + registrations.size() - waiting);
    for (const RosterRegistration& registration : registrations) {
        const RosterEntry* entry = read.roster->Find(*RemoteIDOfCode(registration.idCode));
        FUZZ_CHECK(entry && entry->name == registration.name && entry->studentID == registration.studentID
                   && entry->email == registration.email);
    }
    for (const RosterEntry& entry : roster.Entries())
        if (!entry.idCode.empty())
            FUZZ_CHECK(read.roster->Find(entry.remoteID) && read.roster->Find(entry.remoteID)->name == entry.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Roster::ParseResult parsed = Roster::Parse(text);

    FUZZ_CHECK(parsed.roster.has_value() == parsed.error.empty());
    FUZZ_CHECK(parsed.roster.has_value() == (parsed.errorLine == 0));
    FUZZ_CHECK(Plain(parsed.error));
    for (const std::string& note : parsed.notes)
        FUZZ_CHECK(Plain(note));
    // A byte order mark of UTF-16 always refuses the text; without one the
    // reader's own finding decides.
    const OutsideEncoding encoding = FindEncoding(text).encoding;
    const bool utf16 = encoding == OutsideEncoding::Utf16LE || encoding == OutsideEncoding::Utf16BE;
    FUZZ_CHECK(!(text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) || utf16);
    FUZZ_CHECK(!utf16 || (!parsed.roster && parsed.notes.empty()));
    const bool utf8 = IsValidUtf8(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    const auto windows1252 = [](const std::string& note) {
        return note.starts_with("not UTF-8 (byte ") && note.ends_with("), read as Windows-1252");
    };
    FUZZ_CHECK(utf16 || std::count_if(parsed.notes.begin(), parsed.notes.end(), windows1252) == !utf8);
    if (!parsed.roster)
        return 0;
    CheckPupils(*parsed.roster);

    const Roster::ParseResult again = Roster::Parse(WrittenBack(*parsed.roster, data[0]));
    FUZZ_CHECK(again.roster.has_value());
    FUZZ_CHECK(SamePupils(*parsed.roster, *again.roster));
    CheckFilledIn(text, *parsed.roster);
    return 0;
}
