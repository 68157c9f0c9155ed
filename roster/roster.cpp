#include "roster/roster.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "console/csv.h"
#include "program/outside_file.h"
#include "program/remote_id_code.h"
#include "protocol/lcd_text.h"
#include "protocol/utf8.h"

namespace ombrivote::roster {

using console::CsvReadResult;
using console::CsvRecord;
using console::CsvSeparatorOf;
using console::ReadCsv;

std::string FoldedColumnTitle(std::string_view title)
{
    std::string folded;
    for (const unsigned char c : title) {
        if (c != ' ' && c != '_' && c != '-' && c != '.')
            folded.push_back(static_cast<char>(std::tolower(c)));
    }
    return folded;
}

namespace {

// What a spreadsheet user is told to do with a mangled ID code column.
constexpr std::string_view ImportAsText =
    "; import the ID code column as text (LibreOffice: column type Text in the import dialog; Excel: Data > "
    "From Text/CSV, Transform Data, data type Text) and save the roster again";

// The columns a roster's header may name.
enum class Column { IdCode, Name, FirstName, LastName, StudentID, Email };
constexpr std::size_t ColumnCount = 6;
constexpr std::array<std::string_view, ColumnCount> ColumnTitles = {"id_code",   "name",       "first name",
                                                                    "last name", "student_id", "email"};

// The column a header's title names, as a spreadsheet user may type it.
// "code" and "id" alone are no ID code: the vote log's own output has an
// answer code column, and "ID" may be the pupil's.
std::optional<Column> ColumnNamed(std::string_view title)
{
    static const std::map<std::string, Column, std::less<>> Names = {
        {"idcode", Column::IdCode},        {"remote", Column::IdCode},
        {"remotecode", Column::IdCode},    {"remoteid", Column::IdCode},
        {"remoteidcode", Column::IdCode},  {"clicker", Column::IdCode},
        {"clickerid", Column::IdCode},     {"clickercode", Column::IdCode},
        {"clickeridcode", Column::IdCode}, {"name", Column::Name},
        {"fullname", Column::Name},        {"pupil", Column::Name},
        {"pupilname", Column::Name},       {"student", Column::Name},
        {"studentname", Column::Name},     {"displayname", Column::Name},
        {"firstname", Column::FirstName},  {"givenname", Column::FirstName},
        {"forename", Column::FirstName},   {"lastname", Column::LastName},
        {"surname", Column::LastName},     {"familyname", Column::LastName},
        {"studentid", Column::StudentID},  {"studentnumber", Column::StudentID},
        {"studentno", Column::StudentID},  {"studentnr", Column::StudentID},
        {"pupilid", Column::StudentID},    {"pupilnumber", Column::StudentID},
        {"pupilno", Column::StudentID},    {"idnumber", Column::StudentID},
        {"sisuserid", Column::StudentID},  {"sisid", Column::StudentID},
        {"email", Column::Email},          {"emailaddress", Column::Email},
        {"mail", Column::Email},           {"mailaddress", Column::Email},
    };
    const auto found = Names.find(FoldedColumnTitle(title));
    return found == Names.end() ? std::nullopt : std::optional<Column>(found->second);
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An empty line, or a row of empty cells (",,," as a spreadsheet saves a
// row whose cells were cleared).
bool Blank(const CsvRecord& record)
{
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return Trimmed(field).empty(); });
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool AllOf(std::string_view text, int (*test)(int))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

}  // namespace

std::string RosterUtf8Text(std::string_view bytes, bool& windows1252)
{
    const FoundEncoding found = FindEncoding(bytes);
    windows1252 = found.encoding == OutsideEncoding::Windows1252;
    return Utf8TextOf(bytes, found);
}

namespace {

// The ID codes that a spreadsheet shows as `number` (such as 1.2345E+82,
// from the code 12345E78 taken for 12345 × 10^78) and that have valid
// check digits; empty when `number` is no such number.
std::vector<std::string> CodesReadAsScientific(std::string_view number)
{
    const std::size_t e = number.find_first_of("eE");
    if (e == std::string_view::npos || e == 0)
        return {};
    std::string_view mantissa = number.substr(0, e);
    std::string_view exponent = number.substr(e + 1);
    if (exponent.starts_with('+'))
        exponent.remove_prefix(1);
    std::string digits(mantissa.substr(0, 1));
    if (mantissa.size() > 1) {
        if (mantissa[1] != '.' && mantissa[1] != ',')  // a decimal comma in some locales
            return {};
        digits += mantissa.substr(2);
    }
    if (!AllOf(digits, isdigit) || !AllOf(exponent, isdigit) || exponent.size() > 2 || digits.size() > 6)
        return {};
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int power = std::stoi(std::string(exponent));
    std::vector<std::string> codes;
    // The code has n digits before the E and 7 - n after it.
    for (std::size_t n = digits.size(); n <= 6; ++n) {
        const int written = power - static_cast<int>(n - 1);
        const std::size_t width = 7 - n;
        std::string after = written >= 0 ? std::to_string(written) : std::string();
        if (after.empty() || after.size() > width)
            continue;
        after.insert(0, width - after.size(), '0');
        std::string code = digits + std::string(n - digits.size(), '0') + "E" + after;
        if (RemoteIDOfCode(code))
            codes.push_back(std::move(code));
    }
    return codes;
}

// What is wrong with `code`, a field that is not an ID code, said for a
// teacher: wrong check digits, a code that a spreadsheet made a number, or
// simply not an ID code.
std::string CodeFault(std::string_view code)
{
    if (code.size() == 8 && AllOf(code, isxdigit)) {
        const std::string upper = Upper(code);
        const auto remoteID = static_cast<std::int32_t>(std::stoul(upper.substr(0, 6), nullptr, 16));
        return "check digits " + upper.substr(6) + " do not match " + upper.substr(0, 6) + "; its ID code is "
               + IdCodeText(remoteID);
    }
    const std::string quoted = "'" + QuotedRosterText(code) + "'";
    if (const std::vector<std::string> codes = CodesReadAsScientific(code); !codes.empty()) {
        const std::string was = codes.size() == 1 ? "the ID code " + codes[0] : "an ID code such as " + codes[0];
        return quoted + " is not an ID code: a spreadsheet took " + was + " for a number and wrote it in "
               + "scientific notation" + std::string(ImportAsText);
    }
    if (code.size() < 8 && AllOf(code, isdigit)) {
        const std::string padded = std::string(8 - code.size(), '0') + std::string(code);
        if (RemoteIDOfCode(padded))
            return quoted + " is not an ID code: a spreadsheet took the ID code " + padded
                   + " for a number and dropped its leading zeros" + std::string(ImportAsText);
    }
    return quoted + " is not an ID code (8 hex digits, the last two the check digits)";
}

// Where each column of a header stands.
struct HeaderColumns {
    std::array<std::optional<std::size_t>, ColumnCount> at;

    std::optional<std::size_t>& operator[](Column column) { return at[static_cast<std::size_t>(column)]; }
    const std::optional<std::size_t>& operator[](Column column) const { return at[static_cast<std::size_t>(column)]; }
};

// Whether the first line is a header: it names a column and holds no field
// that could be an ID code (8 hex digits, or a number a spreadsheet made of
// one), so that a first pupil with a wrong check digit is named as such.
bool IsHeader(const CsvRecord& first)
{
    bool names = false;
    for (const std::string& field : first.fields) {
        const std::string_view text = Trimmed(field);
        if ((text.size() == 8 && AllOf(text, isxdigit)) || AllOf(text, isdigit) || !CodesReadAsScientific(text).empty())
            return false;
        names = names || ColumnNamed(text).has_value();
    }
    return names;
}

std::string Quoted(std::string_view title)
{
    return "\"" + QuotedRosterText(Trimmed(title)) + "\"";
}

// A first line of several fields, none empty and none holding a digit,
// where a pupil's line would have an ID code: a header whose columns the
// reader does not know, such as one in another language.
bool LooksLikeHeader(const CsvRecord& first)
{
    return first.fields.size() > 2 && std::all_of(first.fields.begin(), first.fields.end(), [](const std::string& f) {
               const std::string_view text = Trimmed(f);
               return !text.empty()
                      && std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
           });
}

// What is said of such a header: what it holds, the names that are known
// and where all of them are listed.
std::string UnknownHeader(const CsvRecord& first)
{
    std::string found;
    for (const std::string& field : first.fields)
        found += (found.empty() ? "" : ", ") + Quoted(field);
    return "this looks like a header, but none of its columns (" + found
           + ") is one the roster knows: name the ID code column \"id_code\" (or \"ID Code\", \"Remote\", "
             "\"Clicker\") and the name column \"name\" (or \"Pupil\", \"Student\", or \"First name\" and \"Last "
             "name\"), with \"student_id\" and \"email\" if you like; \"The roster\" in the User Guide lists every "
             "name taken";
}

// The header's columns, or the fault; adds to `notes` which were taken.
std::optional<HeaderColumns> ReadHeader(const CsvRecord& header, std::vector<std::string>& notes, std::string& error)
{
    HeaderColumns columns;
    std::string ignored;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const std::optional<Column> column = ColumnNamed(Trimmed(header.fields[k]));
        if (!column) {
            if (!Trimmed(header.fields[k]).empty())
                ignored += (ignored.empty() ? "" : ", ") + Quoted(header.fields[k]);
            continue;
        }
        if (const std::optional<std::size_t> before = columns[*column]) {
            error = "the header has two " + std::string(ColumnTitles[static_cast<std::size_t>(*column)])
                    + " columns: " + Quoted(header.fields[*before]) + " and " + Quoted(header.fields[k]);
            return std::nullopt;
        }
        columns[*column] = k;
    }
    if (!columns[Column::IdCode]) {
        error = "the header has no ID code column (a column named \"id_code\" or \"ID Code\")";
        return std::nullopt;
    }
    if (!columns[Column::Name] && !columns[Column::FirstName] && !columns[Column::LastName]) {
        error = "the header has an id_code column but no name column";
        return std::nullopt;
    }
    // A name column wins over first and last names.
    if (columns[Column::Name]) {
        for (const Column part : {Column::FirstName, Column::LastName}) {
            if (columns[part]) {
                ignored += (ignored.empty() ? "" : ", ") + Quoted(header.fields[*columns[part]]);
                columns[part].reset();
            }
        }
    }
    std::string taken;
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        if (columns.at[c])
            taken += (taken.empty() ? "" : ", ") + Quoted(header.fields[*columns.at[c]]) + " as "
                     + std::string(ColumnTitles[c]);
    }
    notes.push_back("columns taken from the header: " + taken + (ignored.empty() ? "" : "; ignored: " + ignored));
    return columns;
}

}  // namespace

std::string QuotedRosterText(std::string_view text)
{
    return QuotedOutsideText(text, QuotedCharacters);
}

std::optional<std::int32_t> RemoteIDOfCode(std::string_view code)
{
    if (code.size() != 8 || !AllOf(code, isxdigit))
        return std::nullopt;
    const auto remoteID = static_cast<std::int32_t>(std::stoul(std::string(code.substr(0, 6)), nullptr, 16));
    if (IdCodeText(remoteID) != Upper(code))
        return std::nullopt;
    return remoteID;
}

Roster::ParseResult Roster::Parse(std::string_view bytes)
{
    ParseResult result;
    // Excel's "Unicode Text" is UTF-16; read byte by byte it would give
    // nothing but faults. It is refused rather than read, since the
    // registrations are written back into the roster as it is.
    const FoundEncoding found = FindEncoding(bytes);
    if (found.encoding == OutsideEncoding::Utf16LE || found.encoding == OutsideEncoding::Utf16BE) {
        result.errorLine = 1;
        result.error = Utf16Cause(found, "the roster", "CSV (\"CSV UTF-8\" where offered)");
        return result;
    }
    const std::string text = Utf8TextOf(bytes, found);
    if (found.encoding == OutsideEncoding::Windows1252)
        result.notes.push_back(Windows1252Note(found.stray));
    const auto fail = [&result](std::size_t line, std::string error) {
        result.errorLine = line;
        result.error = std::move(error);
        return result;
    };
    const char separator = CsvSeparatorOf(text);
    const CsvReadResult csv = ReadCsv(text, separator);
    if (!csv.error.empty())
        return fail(csv.errorLine, csv.error);

    auto record = std::find_if(csv.records.begin(), csv.records.end(), [](const CsvRecord& r) { return !Blank(r); });
    const auto firstLine = record;
    std::optional<HeaderColumns> header;
    if (record != csv.records.end() && IsHeader(*record)) {
        std::string error;
        header = ReadHeader(*record, result.notes, error);
        if (!header)
            return fail(record->line, std::move(error));
        ++record;
    }
    std::size_t needed = 2;
    if (header) {
        needed = 0;
        for (const std::optional<std::size_t>& at : header->at)
            needed = std::max(needed, at ? *at + 1 : 0);
    }
    const auto field = [&header](const CsvRecord& r, Column column, std::size_t unheaded) -> std::string_view {
        const std::optional<std::size_t> at = header ? (*header)[column] : std::optional<std::size_t>(unheaded);
        return at && *at < r.fields.size() ? Trimmed(r.fields[*at]) : std::string_view();
    };

    Roster roster;
    roster.m_entries.reserve(static_cast<std::size_t>(csv.records.end() - record));
    roster.m_byRemote.reserve(roster.m_entries.capacity());
    std::map<std::string, std::size_t> emailsOn;
    for (; record != csv.records.end(); ++record) {
        if (Blank(*record))
            continue;
        const std::size_t line = record->line;
        const std::size_t fields = record->fields.size();
        if (header && fields < needed)
            return fail(line, "fewer fields than the header names");
        // Without a header only the two columns are known: a third field
        // is more likely a name's comma than a student_id.
        if (!header && fields != 2 && &*record == &*firstLine && LooksLikeHeader(*record))
            return fail(line, UnknownHeader(*record));
        if (!header && fields != 2)
            return fail(line, "expected 2 fields (id_code,name), found " + std::to_string(fields)
                                  + (fields > 2 ? "; a roster with more columns needs a header line" : ""));
        RosterEntry entry;
        entry.line = line;
        const std::string_view code = field(*record, Column::IdCode, 0);
        // An empty cell: a pupil who has no remote yet.
        const std::optional<std::int32_t> remoteID = code.empty() ? std::nullopt : RemoteIDOfCode(code);
        if (!code.empty() && !remoteID)
            return fail(line, CodeFault(code));
        if (remoteID) {
            entry.remoteID = *remoteID;
            entry.idCode = IdCodeText(*remoteID);
        }
        entry.name = field(*record, Column::Name, 1);
        if (header && !(*header)[Column::Name]) {
            const std::string_view first = field(*record, Column::FirstName, 0);
            const std::string_view last = field(*record, Column::LastName, 0);
            entry.name = std::string(first) + (first.empty() || last.empty() ? "" : " ") + std::string(last);
        }
        entry.studentID = field(*record, Column::StudentID, 2);
        entry.email = field(*record, Column::Email, 3);
        if (entry.name.empty())
            return fail(line,
                        code.empty() ? std::string("no name and no ID code") : "no name for " + std::string(code));
        if (entry.name == UnknownName)
            return fail(line, "the name " + std::string(UnknownName) + " marks remotes not on the roster");
        if (const auto found = remoteID ? roster.m_byRemote.find(*remoteID) : roster.m_byRemote.end();
            found != roster.m_byRemote.end())
            return fail(line, std::string(code) + " is listed already on line "
                                  + std::to_string(roster.m_entries[found->second].line));
        if (!entry.studentID.empty()) {
            if (const auto found = roster.m_byStudentID.find(entry.studentID); found != roster.m_byStudentID.end())
                return fail(line, "student_id " + Quoted(entry.studentID) + " is listed already on line "
                                      + std::to_string(roster.m_entries[found->second].line));
        }
        if (!entry.email.empty()) {
            // Mail systems take an address in any case.
            if (const auto [at, added] = emailsOn.emplace(AsciiLower(entry.email), line); !added)
                return fail(
                    line, "email " + Quoted(entry.email) + " is listed already on line " + std::to_string(at->second));
        }
        if (remoteID)
            roster.m_byRemote.emplace(*remoteID, roster.m_entries.size());
        if (!entry.studentID.empty())
            roster.m_byStudentID.emplace(entry.studentID, roster.m_entries.size());
        roster.m_hasStudentIDs = roster.m_hasStudentIDs || !entry.studentID.empty();
        roster.m_hasEmails = roster.m_hasEmails || !entry.email.empty();
        roster.m_entries.push_back(std::move(entry));
    }
    RosterColumns& columns = roster.m_columns;
    columns.separator = separator;
    columns.header = header.has_value();
    if (header) {
        columns.idCode = (*header)[Column::IdCode];
        columns.name = (*header)[Column::Name];
        columns.firstName = (*header)[Column::FirstName];
        columns.lastName = (*header)[Column::LastName];
        columns.studentID = (*header)[Column::StudentID];
        columns.email = (*header)[Column::Email];
    } else {
        columns.idCode = 0;
        columns.name = 1;
    }
    // Taken as it is (votes show without names), but never silently: an
    // empty file is more often the wrong one than a class of nobody.
    if (roster.m_entries.empty())
        result.notes.push_back("it lists no pupils");
    result.roster = std::move(roster);
    return result;
}

const RosterEntry* Roster::Find(std::int32_t remoteID) const
{
    const auto found = m_byRemote.find(remoteID);
    return found == m_byRemote.end() ? nullptr : &m_entries[found->second];
}

const RosterEntry* Roster::FindStudent(std::string_view studentID) const
{
    const auto found = m_byStudentID.find(std::string(studentID));
    return found == m_byStudentID.end() ? nullptr : &m_entries[found->second];
}

const std::string* Roster::NameOf(std::int32_t remoteID) const
{
    const RosterEntry* entry = Find(remoteID);
    return entry ? &entry->name : nullptr;
}

}  // namespace ombrivote::roster
