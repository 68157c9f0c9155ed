/*
 * Puts one lesson's grades into the text of a gradebook CSV exported from Canvas, either over the
 * lesson's existing column or in a new one after the header's last. The parsed records serve to
 * find the columns and each row's student; the output is spliced from the original text by their
 * offsets, so untouched cells keep their exact form. Rows are handled in file order, because each
 * splice first copies the source from where the previous one ended. Grades that matched no row are
 * reported at the end.
 */
#include "classroom/canvas_gradebook.h"

#include <algorithm>
#include <optional>
#include <set>

#include "votelog/csv.h"

namespace ombrivote::classroom {

namespace {

using votelog::CsvRecord;
using votelog::CsvSpan;

// The span is checked too, so a lone empty field that still takes up source text does not count as
// a blank line.
bool Blank(const CsvRecord& record)
{
    return record.fields.size() == 1 && record.fields[0].empty() && record.spans[0].begin == record.spans[0].end;
}

// Returns a view into the argument, which has to outlive it.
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
    // More than 3 characters means at least one digit between the brackets. For the lesson "Quiz
    // 1", "Quiz 1 (4821)" matches, but "Quiz 12 (7)" leaves "2 (7)" and does not.
    return rest.size() > 3 && rest.starts_with(" (") && rest.ends_with(")")
           && std::all_of(rest.begin() + 2, rest.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

std::string Cell(std::string_view value)
{
    std::string cell;
    votelog::AppendCsvField(cell, value);
    return cell;
}

}  // namespace

CanvasFillResult FillCanvasGradebook(std::string_view gradebook, const CanvasGrades& grades)
{
    CanvasFillResult result;
    const votelog::CsvReadResult read = votelog::ReadCsv(gradebook);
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
    std::optional<std::size_t> keyColumn, studentIdColumn, lessonColumn;
    for (std::size_t c = 0; c < header->fields.size(); ++c) {
        std::string name = header->fields[c];
        // A UTF-8 byte order mark would hide the first column's name. It is removed from this copy
        // only, and stays in the output.
        if (c == 0 && name.starts_with("\xEF\xBB\xBF"))
            name.erase(0, 3);
        const std::string_view trimmed = Trimmed(name);
        if (trimmed == "SIS User ID" && !keyColumn)
            keyColumn = c;
        else if (trimmed == "Student ID" && !studentIdColumn)
            studentIdColumn = c;
        else if (!lessonColumn && NamesLessonColumn(trimmed, grades.column))
            lessonColumn = c;
    }
    // The SIS column wins wherever the two stand; Student ID serves only in its absence.
    if (!keyColumn)
        keyColumn = studentIdColumn;
    if (!keyColumn) {
        result.error = "no \"SIS User ID\" or \"Student ID\" column: not a gradebook exported from Canvas";
        result.errorLine = header->line;
        return result;
    }
    result.columnAdded = !lessonColumn;

    std::set<std::string, std::less<>> matched;
    std::string& out = result.text;
    out.reserve(gradebook.size() + gradebook.size() / 8 + 64);
    // Offset in the gradebook up to which the source has been dealt with, copied or replaced. It
    // must only move forward.
    std::size_t copied = 0;
    // Puts `cell` into the record's lesson column: a new one stands after
    // the header's last column, in every row, so that a row longer than the
    // header takes it before its extra fields; in a row that stops short of
    // the column, empty fields lead up to it.
    const std::size_t column = lessonColumn ? *lessonColumn : header->fields.size();
    const auto put = [&](const CsvRecord& record, std::string_view cell) {
        if (column < record.fields.size()) {
            const CsvSpan span = record.spans[column];
            out.append(gradebook.substr(copied, span.begin - copied));
            out.append(cell);
            // An existing cell is skipped in the source and so replaced; for a new column the
            // field found here is kept, after a comma.
            if (lessonColumn) {
                copied = span.end;
            } else {
                out.push_back(',');
                copied = span.begin;
            }
        } else {
            out.append(gradebook.substr(copied, record.end - copied));
            // With the column at index 5 and a row of 3 fields, 3 commas go in: one ends the third
            // field and two make the empty ones.
            out.append(column + 1 - record.fields.size(), ',');
            out.append(cell);
            copied = record.end;
        }
    };

    for (auto record = header; record != records.end(); ++record) {
        if (Blank(*record))
            continue;
        // An existing heading is left alone, which keeps Canvas's assignment number in it.
        if (record == header) {
            if (!lessonColumn)
                put(*record, Cell(grades.column));
            continue;
        }
        if (Trimmed(record->fields[0]) == "Points Possible") {
            if (!lessonColumn)
                put(*record, Cell(grades.pointsPossible));
            continue;
        }
        std::string key;
        if (*keyColumn < record->fields.size())
            key = std::string(Trimmed(record->fields[*keyColumn]));
        // A row without an ID is never looked up, so it takes no grade.
        const auto grade = key.empty() ? grades.gradeByStudentId.end() : grades.gradeByStudentId.find(key);
        if (grade != grades.gradeByStudentId.end()) {
            put(*record, Cell(grade->second));
            matched.insert(key);
            // Counts rows, not students: an ID that stands in two rows fills both and counts
            // twice.
            ++result.rowsFilled;
        } else if (!lessonColumn) {
            // An empty cell keeps later fields in line with the new column. In an existing column,
            // the row's old value stays.
            put(*record, "");
        }
    }
    // The rest after the last splice, or the whole text when nothing was put in.
    out.append(gradebook.substr(copied));

    for (const auto& [studentId, grade] : grades.gradeByStudentId)
        if (!matched.contains(studentId))
            result.notInGradebook.push_back(studentId);
    return result;
}

}  // namespace ombrivote::classroom
