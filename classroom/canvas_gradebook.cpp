/*
 * Fills a Canvas gradebook export with the grades of one or more lessons, changing as little of
 * the file as it can. The text is parsed once for its fields and their byte spans; pupils are
 * matched to rows by keys in up to three rounds; then the output is built by copying the original
 * bytes and putting cells in at the recorded spans, so quoting, line ends and other columns stay
 * as they were. Windows-1252 files go through UTF-8 and back around that step. Several lessons are
 * chained, the text filled for one being the input of the next.
 */
#include "classroom/canvas_gradebook.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

#include "console/csv.h"
#include "protocol/lcd_text.h"
#include "protocol/utf8.h"
#include "roster/roster.h"
#include "roster/roster_file.h"

namespace ombrivote::classroom {

namespace {

using console::CsvRecord;
using console::CsvSpan;

// A line with nothing on it reads as one empty field with an empty span. A line holding just ""
// has an empty field too, but its span covers the two quotes, so it counts as a record.
bool Blank(const CsvRecord& record)
{
    return record.fields.size() == 1 && record.fields[0].empty() && record.spans[0].begin == record.spans[0].end;
}

// Strips spaces and tabs only, and returns a view into `text`, which must outlive it.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A header names the lesson's column when it is the lesson's name, or the
// name and Canvas's assignment number in brackets.
bool NamesLessonColumn(std::string_view header, std::string_view lesson)
{
    if (header == lesson)
        return true;
    if (!header.starts_with(lesson))
        return false;
    const std::string_view rest = header.substr(lesson.size());
    // More than 3 characters means at least one digit between the brackets: " ()" alone is 3. For
    // the lesson "Quiz 1", the header "Quiz 1 (482)" leaves " (482)" and matches, while "Quiz 1
    // (old)" does not.
    return rest.size() > 3 && rest.starts_with(" (") && rest.ends_with(")")
           && std::all_of(rest.begin() + 2, rest.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

// A pupil as the messages name them: "Jane Doe (student_id S-1001, email
// jane@school.example)".
std::string Described(const CanvasPupil& pupil)
{
    std::string keys;
    if (!pupil.studentId.empty())
        keys = "student_id " + roster::QuotedRosterText(pupil.studentId);
    if (!pupil.email.empty())
        keys += (keys.empty() ? "email " : ", email ") + roster::QuotedRosterText(pupil.email);
    return roster::QuotedRosterText(pupil.name) + (keys.empty() ? "" : " (" + keys + ")");
}

// "3", "3 and 7", "3, 5 and 9".
std::string Lines(const std::vector<std::size_t>& lines)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k)
        text += (k == 0 ? "" : k + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[k]);
    return text;
}

// A pupil's row of the gradebook: its keys, trimmed.
struct PupilRow {
    // Points into the records read from the gradebook, and the writing pass compares it by
    // address, so those records must not move or be freed while the rows are in use.
    const CsvRecord* record;
    std::string sisUserId, login, canvasId;  // login in lower case
    std::optional<std::size_t> pupil;        // the pupil who took the row
};

// One way of matching a pupil to a row: a column of the gradebook, the
// roster's key for it, and whether a row may be the pupil's.
struct MatchRound {
    // Empty when the gradebook has no such column; the round is then skipped.
    std::optional<std::size_t> column;
    std::string (*keyOf)(const CanvasPupil&);
    std::string PupilRow::*rowKey;
    bool (*allowed)(const PupilRow&, const CanvasPupil&);
};

std::string StudentIdOf(const CanvasPupil& pupil)
{
    return pupil.studentId;
}
std::string LoginOf(const CanvasPupil& pupil)
{
    // Lower case to meet the row's login, which is lowered when the rows are gathered.
    return AsciiLower(pupil.email);
}
bool AnyRow(const PupilRow&, const CanvasPupil&)
{
    return true;
}
// The row's SIS User ID, where it has one, is the pupil's.
bool SameOrNoSisId(const PupilRow& row, const CanvasPupil& pupil)
{
    // Keeps a pupil off a row whose login agrees but whose SIS User ID belongs to someone else. A
    // key missing on either side cannot contradict, so it lets the row through.
    return row.sisUserId.empty() || pupil.studentId.empty() || row.sisUserId == pupil.studentId;
}
// A row without a SIS User ID whose login, where it has one, is the pupil's.
bool NoSisIdSameLogin(const PupilRow& row, const CanvasPupil& pupil)
{
    // The strictest test, as this round compares the roster's student ID with Canvas's own ID
    // column, where an equal number may be mere coincidence. A row with a SIS User ID is refused
    // outright, since the first round has already compared it.
    return row.sisUserId.empty() && (row.login.empty() || pupil.email.empty() || row.login == AsciiLower(pupil.email));
}

// Works in four steps: find the columns, match pupils to rows, write the text, sort out the pupils
// left over. Expects UTF-8. On an error the result carries no text.
CanvasFillResult FillUtf8Gradebook(std::string_view gradebook, const CanvasGrades& grades)
{
    CanvasFillResult result;
    const char separator = console::CsvSeparatorOf(gradebook);
    const console::CsvReadResult read = console::ReadCsv(gradebook, separator);
    if (!read.error.empty()) {
        result.error = read.error;
        result.errorLine = read.errorLine;
        return result;
    }
    const std::vector<CsvRecord>& records = read.records;

    const auto header = std::find_if(records.begin(), records.end(), [](const CsvRecord& r) { return !Blank(r); });
    if (header == records.end()) {
        result.error = "the file is empty";
        return result;
    }
    std::optional<std::size_t> sisColumn, studentIdColumn, loginColumn, canvasIdColumn, lessonColumn;
    std::vector<std::string> titles;
    for (std::size_t c = 0; c < header->fields.size(); ++c) {
        std::string name = header->fields[c];
        // A byte order mark would otherwise stick to the first title and hide a column such as
        // "ID". Only this copy loses it; the output is copied from the gradebook's own bytes.
        if (c == 0 && name.starts_with("\xEF\xBB\xBF"))
            name.erase(0, 3);
        const std::string_view trimmed = Trimmed(name);
        titles.emplace_back(trimmed);
        // The first column under a title is the one kept. The lesson's test comes last, so a
        // lesson named "ID" does not claim the key column.
        if (trimmed == "SIS User ID" && !sisColumn)
            sisColumn = c;
        else if (trimmed == "Student ID" && !studentIdColumn)
            studentIdColumn = c;
        else if (trimmed == "SIS Login ID" && !loginColumn)
            loginColumn = c;
        else if (trimmed == "ID" && !canvasIdColumn)
            canvasIdColumn = c;
        else if (!lessonColumn && NamesLessonColumn(trimmed, grades.column))
            lessonColumn = c;
    }
    // "Student ID" stands in only when there is no "SIS User ID" column, wherever the two stand in
    // the header.
    if (!sisColumn)
        sisColumn = studentIdColumn;
    if (!sisColumn && !loginColumn && !canvasIdColumn) {
        result.error = "no \"SIS User ID\", \"SIS Login ID\" or \"ID\" column: not a gradebook exported from Canvas";
        result.errorLine = header->line;
        return result;
    }
    result.columnAdded = !lessonColumn;
    // A header that quotes every field: so are the cells written.
    const bool quoteAll = std::all_of(header->spans.begin(), header->spans.end(), [&](const CsvSpan& span) {
        return span.begin < span.end && gradebook[span.begin] == '"';
    });
    const auto cell = [&](std::string_view value) {
        std::string text;
        console::AppendCsvField(text, value, separator);
        // AppendCsvField may have quoted the value already; a second pair of quotes would become
        // part of the cell.
        if (quoteAll && (text.empty() || text.front() != '"'))
            text = '"' + text + '"';
        return text;
    };

    std::vector<PupilRow> rows;
    const auto key = [](const CsvRecord& record, const std::optional<std::size_t>& column) {
        // A row too short to reach the column gives an empty key, and empty keys are left out of
        // the matching.
        return column && *column < record.fields.size() ? std::string(Trimmed(record.fields[*column])) : std::string();
    };
    for (auto record = header + 1; record != records.end(); ++record) {
        // The rows keep the file's order, without blank lines and the "Points Possible" row. The
        // writing pass depends on this to walk rows and records in step.
        if (!Blank(*record) && Trimmed(record->fields[0]) != "Points Possible")
            rows.push_back({&*record, key(*record, sisColumn), AsciiLower(key(*record, loginColumn)),
                            key(*record, canvasIdColumn), std::nullopt});
    }

    // Each way in turn, for the pupils that no earlier way found.
    const MatchRound rounds[] = {{sisColumn, StudentIdOf, &PupilRow::sisUserId, AnyRow},
                                 {loginColumn, LoginOf, &PupilRow::login, SameOrNoSisId},
                                 {canvasIdColumn, StudentIdOf, &PupilRow::canvasId, NoSisIdSameLogin}};
    const std::vector<CanvasPupil>& pupils = grades.pupils;
    std::vector<bool> matched(pupils.size(), false);
    // Per pupil, the message about an ambiguous match, held back until the end because a later
    // round may still settle it.
    std::vector<std::string> several(pupils.size());
    for (const MatchRound& round : rounds) {
        if (!round.column)
            continue;
        // The keys are views into the strings of `rows`, which must not grow or be reordered while
        // the map lives.
        std::multimap<std::string_view, std::size_t> rowsByKey;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!rows[r].pupil && !(rows[r].*round.rowKey).empty())
                rowsByKey.emplace(rows[r].*round.rowKey, r);
        std::size_t found = 0;
        for (std::size_t p = 0; p < pupils.size(); ++p) {
            const std::string pupilKey = round.keyOf(pupils[p]);
            if (matched[p] || pupilKey.empty())
                continue;
            std::vector<std::size_t> candidates;
            const auto [first, last] = rowsByKey.equal_range(pupilKey);
            // A row may have been taken since the map was built: when two pupils share a key, the
            // first in the list gets the row and the second goes on to the next round.
            for (auto at = first; at != last; ++at)
                if (!rows[at->second].pupil && round.allowed(rows[at->second], pupils[p]))
                    candidates.push_back(at->second);
            if (candidates.empty())
                continue;
            // Several rows with one and the same Canvas ID are one student listed more than once,
            // and all of them take the grade. Without that ID, or with different ones, nothing
            // tells which row is meant.
            const std::string& canvasId = rows[candidates[0]].canvasId;
            const bool oneStudent =
                candidates.size() == 1
                || (!canvasId.empty() && std::all_of(candidates.begin(), candidates.end(), [&](std::size_t r) {
                       return rows[r].canvasId == canvasId;
                   }));
            // No row is taken on a guess. The pupil stays unmatched, and the next round may find a
            // single row by another key.
            if (!oneStudent) {
                std::vector<std::size_t> lines;
                for (std::size_t r : candidates)
                    lines.push_back(rows[r].record->line);
                several[p] = Described(pupils[p]) + ": " + titles[*round.column] + " "
                             + roster::QuotedRosterText(pupilKey) + " on lines " + Lines(lines);
                continue;
            }
            for (std::size_t r : candidates)
                rows[r].pupil = p;
            matched[p] = true;
            // Drops the message of an earlier round that found several rows.
            several[p].clear();
            ++found;
        }
        if (found > 0)
            result.matchedBy.push_back({titles[*round.column], found});
    }

    std::string& out = result.text;
    out.reserve(gradebook.size() + gradebook.size() / 8 + 64);
    // The offset up to which the gradebook has been dealt with, copied or replaced. It only moves
    // forward, so `put` must be called in the records' order.
    std::size_t copied = 0;
    // Puts `text` into the record's lesson column: a new one stands after
    // the header's last column, in every row, so that a row longer than the
    // header takes it before its extra fields; in a row that stops short of
    // the column, empty fields lead up to it.
    const std::size_t column = lessonColumn ? *lessonColumn : header->fields.size();
    const auto put = [&](const CsvRecord& record, std::string_view text) {
        if (column < record.fields.size()) {
            const CsvSpan span = record.spans[column];
            out.append(gradebook.substr(copied, span.begin - copied));
            out.append(text);
            // An existing cell is skipped over, and so replaced. A new cell goes before the field
            // now at its place, with a separator between: under a header of 3 columns, a,b,c,d
            // becomes a,b,c,NEW,d.
            if (lessonColumn) {
                copied = span.end;
            } else {
                out.push_back(separator);
                copied = span.begin;
            }
        } else {
            out.append(gradebook.substr(copied, record.end - copied));
            // Enough separators to make the new text field number `column`, counted from 0. With
            // column 5 and a row of 3 fields, 5 + 1 - 3 = 3 separators: a,b,c becomes a,b,c,,,NEW.
            out.append(column + 1 - record.fields.size(), separator);
            out.append(text);
            copied = record.end;
        }
    };

    auto row = rows.begin();
    for (auto record = header; record != records.end(); ++record) {
        if (Blank(*record))
            continue;
        if (record == header) {
            if (!lessonColumn)
                put(*record, cell(grades.column));
            // A lesson column already there keeps its header, with any assignment number in it.
            continue;
        }
        // Blank lines and the header are behind us, so a record that is not the next pupil row can
        // only be the one left out of `rows`. `row` stays where it is.
        if (row == rows.end() || row->record != &*record) {
            // The "Points Possible" row.
            if (!lessonColumn)
                put(*record, cell(grades.pointsPossible));
            continue;
        }
        if (row->pupil) {
            put(*record, cell(pupils[*row->pupil].grade));
            // Counts rows, not pupils: a student listed on two rows adds 2.
            ++result.rowsFilled;
        } else if (!lessonColumn) {
            // A new column needs its empty cell here to keep the fields after it aligned. In an
            // existing column the row keeps whatever it holds.
            put(*record, cell(""));
        }
        ++row;
    }
    // Whatever follows the last cell written, such as the final line end or trailing blank lines.
    out.append(gradebook.substr(copied));

    // Each pupil falls under one heading at most. One without keys could not be looked for, so is
    // counted rather than reported as missing.
    for (std::size_t p = 0; p < pupils.size(); ++p) {
        if (pupils[p].studentId.empty() && pupils[p].email.empty())
            ++result.withoutKey;
        else if (!several[p].empty())
            result.onSeveralRows.push_back(std::move(several[p]));
        else if (!matched[p])
            result.notInGradebook.push_back(Described(pupils[p]));
    }
    return result;
}

}  // namespace

CanvasFillResult FillCanvasGradebook(std::string_view gradebook, const CanvasGrades& grades)
{
    bool windows1252 = false;
    const std::string text = roster::RosterUtf8Text(gradebook, windows1252);
    if (!windows1252)
        return FillUtf8Gradebook(gradebook, grades);
    // Saved by a spreadsheet in Windows-1252: matched as UTF-8 text, then
    // written back in the file's own bytes (each byte comes back as it was).
    // A byte order mark stays before the first field, as in a UTF-8 file.
    const std::string_view mark = gradebook.starts_with(console::ByteOrderMark) ? console::ByteOrderMark : "";
    CanvasFillResult result = FillUtf8Gradebook(std::string(mark) + text, grades);
    result.windows1252 = true;
    if (!result.error.empty())
        return result;
    // The mark is cut off before the conversion, as Windows-1252 has no character for it, and put
    // back as bytes.
    if (std::optional<std::string> bytes = Windows1252Text(std::string_view(result.text).substr(mark.size()))) {
        result.text = std::string(mark) + *bytes;
        return result;
    }
    // A text of the lesson that Windows-1252 cannot hold: the whole file in
    // UTF-8 rather than that text mangled, marked so that Excel reads it so.
    std::vector<std::string_view> written = {grades.column, grades.pointsPossible};
    for (const CanvasPupil& pupil : grades.pupils)
        written.push_back(pupil.grade);
    const auto unheld =
        std::find_if(written.begin(), written.end(), [](std::string_view cell) { return !Windows1252Text(cell); });
    // Names the first of the lesson's texts that did not fit, the column's title before the
    // grades.
    result.notWindows1252 = unheld != written.end() ? *unheld : grades.column;
    if (mark.empty())
        result.text.insert(0, console::ByteOrderMark);
    return result;
}

namespace {

void AddNames(std::vector<std::string>& into, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (std::find(into.begin(), into.end(), name) == into.end())
            into.push_back(name);
}

}  // namespace

// With no lessons the text comes back unchanged. An error in one lesson returns that lesson's
// result alone, dropping what earlier ones filled in.
CanvasFillResult FillCanvasGradebook(std::string_view gradebook, std::span<const CanvasGrades> lessons)
{
    CanvasFillResult merged;
    merged.text = std::string(gradebook);
    for (const CanvasGrades& grades : lessons) {
        CanvasFillResult filled = FillCanvasGradebook(merged.text, grades);
        if (!filled.error.empty())
            return filled;
        merged.text = std::move(filled.text);
        merged.columnAdded = merged.columnAdded || filled.columnAdded;
        // The largest count, not the sum, since the lessons fill largely the same rows: 28 and
        // then 30 rows give 30, not 58.
        merged.rowsFilled = std::max(merged.rowsFilled, filled.rowsFilled);
        merged.matchedBy = std::move(filled.matchedBy);
        AddNames(merged.notInGradebook, filled.notInGradebook);
        AddNames(merged.onSeveralRows, filled.onSeveralRows);
        merged.withoutKey = std::max(merged.withoutKey, filled.withoutKey);
        // Must stick once set: if one lesson turns the file into UTF-8, the next lesson reads
        // UTF-8 and reports false.
        merged.windows1252 = merged.windows1252 || filled.windows1252;
        if (merged.notWindows1252.empty())
            merged.notWindows1252 = filled.notWindows1252;
    }
    return merged;
}

// Only reads the file; the filled text is handed back for the caller to write. When the reading
// fails, `unread` says why and `filled` stays empty.
CanvasFileResult FillCanvasGradebookFile(const std::string& path, std::span<const CanvasGrades> lessons)
{
    CanvasFileResult result;
    const roster::RosterFileRead read = roster::ReadRosterFile(path);
    if (!read.bytes) {
        result.unread = read.error == roster::RosterTooLarge ? "larger than 16 MB, far more than any class's gradebook"
                                                             : read.error;
        return result;
    }
    result.filled = FillCanvasGradebook(*read.bytes, lessons);
    return result;
}

CanvasFileResult FillCanvasGradebookFile(const std::string& path, const CanvasGrades& grades)
{
    return FillCanvasGradebookFile(path, std::span<const CanvasGrades>(&grades, 1));
}

}  // namespace ombrivote::classroom
