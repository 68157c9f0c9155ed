// The class roster: which pupil holds which remote.
//
// A table with one pupil a line: the remote's ID code, the pupil's name and,
// optionally, the pupil's student_id (the school's or learning platform's ID
// number) and email, which the gradebook exports key on.
//
// The text is UTF-8, with or without a byte order mark; a text that is not
// valid UTF-8 is taken as Windows-1252 (what spreadsheets save as "CSV" on
// Windows) and converted, and the reader says where it found the byte that is
// not UTF-8; a UTF-16 text, with a byte order mark or without one (Excel's
// "Unicode Text") is refused with what to save instead. Fields are
// separated by `,`, `;` or tab, whichever the first line holds most of
// (ties go to tab, then `;`), and quoted as in RFC 4180. Lines end in LF,
// CR LF or CR.
//
// When the first line is a header (it names columns and holds nothing
// that could be an ID code), its columns are found by their names in any
// order and case: the ID code ("id_code", "ID Code", "remote", "clicker",
// ...), the name ("name", "pupil", "student", ... or "first name" with
// "last name", joined), "student_id" ("student number", "ID number", "SIS
// User ID", ...) and "email"; other columns are ignored, so the vote log's
// CSV output with a name column serves as it is. Without a header every
// line has exactly two fields, id_code and name: a third is more likely an
// unquoted comma in a name than a student_id.
//
// Fields are trimmed of spaces and tabs. Blank lines are skipped. An ID code
// is 8 hex digits, either case, whose last two are the check digits of the
// first six. A pupil whose ID code cell is empty has no remote yet: kept
// (with an empty idCode and remote ID 0) for the teacher's window to give
// one, and never matched by a vote. A line with a wrong number of fields, an ID code that is not
// one, an empty name, the name "(unknown)", or a remote, student_id or email
// listed twice makes the roster malformed; the fault is named with its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ombrivote::roster {

// The remote ID of an 8-character ID code, or nothing when `code` is not
// one (wrong length, not hex, check digits that do not match).
std::optional<std::int32_t> RemoteIDOfCode(std::string_view code);

// Text read from a file (a roster's cell, an output file's first line) as an
// error message quotes it: at most QuotedCharacters characters (then "..."),
// control characters (C0, DEL and C1) written as \x1b, so that a message
// never carries a terminal's escape sequence. `text` is UTF-8.
inline constexpr std::size_t QuotedCharacters = 80;
std::string QuotedRosterText(std::string_view text);

// A header's column title in lower case without spaces, '_', '-' and '.',
// so that "ID Code", "id_code" and "Id-code" are one.
std::string FoldedColumnTitle(std::string_view title);

// What the vote log shows in place of the name of a remote that is not on
// the roster; no pupil of a roster has it as a name.
inline constexpr std::string_view UnknownName = "(unknown)";

// One pupil of the roster.
struct RosterEntry {
    std::string idCode;  // upper case, 8 characters, as the ID window shows it
    std::int32_t remoteID = 0;
    std::string name;
    std::string studentID;  // empty when the roster gives none
    std::string email;      // empty when the roster gives none
    std::size_t line = 0;   // where the roster lists the pupil (from 1)

    bool operator==(const RosterEntry&) const = default;
};

// Where a roster's columns stand in its lines (from 0), so that a program
// can fill in a cell and keep the rest of the file as it is. Without a
// header the ID code is column 0 and the name column 1.
struct RosterColumns {
    char separator = ',';
    bool header = false;
    std::optional<std::size_t> idCode, name, firstName, lastName, studentID, email;
};

// The roster file's bytes as UTF-8 text, as the reader takes them: a byte
// order mark dropped, a text that is not UTF-8 read as Windows-1252 (and
// `windows1252` set).
std::string RosterUtf8Text(std::string_view bytes, bool& windows1252);

class Roster {
public:
    struct ParseResult;
    static ParseResult Parse(std::string_view text);

    // The pupils in the roster's order.
    const std::vector<RosterEntry>& Entries() const { return m_entries; }
    std::size_t Size() const { return m_entries.size(); }

    // The pupil holding `remoteID`, or null when the remote is not listed.
    const RosterEntry* Find(std::int32_t remoteID) const;
    // The pupil with this student_id (compared exactly), or null; never
    // matches an empty text.
    const RosterEntry* FindStudent(std::string_view studentID) const;
    // The name of the pupil holding `remoteID`, or null.
    const std::string* NameOf(std::int32_t remoteID) const;

    const RosterColumns& Columns() const { return m_columns; }

    // Whether any pupil has a student_id or an email.
    bool HasStudentIDs() const { return m_hasStudentIDs; }
    bool HasEmails() const { return m_hasEmails; }

private:
    std::vector<RosterEntry> m_entries;
    RosterColumns m_columns;
    std::unordered_map<std::int32_t, std::size_t> m_byRemote;  // index into m_entries
    std::unordered_map<std::string, std::size_t> m_byStudentID;
    bool m_hasStudentIDs = false;
    bool m_hasEmails = false;
};

struct Roster::ParseResult {
    std::optional<Roster> roster;  // nothing when malformed
    std::size_t errorLine = 0;
    std::string error;  // what is wrong with that line
    // What the reader tells the user about how it read the text (taken as
    // Windows-1252, the columns of the header), one sentence each, without
    // a final newline; given also when the roster is malformed.
    std::vector<std::string> notes;
};

}  // namespace ombrivote::roster
