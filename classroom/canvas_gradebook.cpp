#include "classroom/canvas_gradebook.h"

#include <algorithm>
#include <optional>
#include <set>

#include "votelog/csv.h"

namespace ombrivote::classroom {

namespace {

// Where one field stands in the text, quotes included.
struct FieldSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// One record of the text: its fields, where its content ends (before the
// line end, or the end of the text) and the line it starts on.
struct RecordSpans {
    std::vector<FieldSpan> fields;
    std::size_t contentEnd = 0;
    std::size_t line = 0;

    bool Blank() const { return fields.size() == 1 && fields[0].begin == fields[0].end; }
};

// The records of `text` as spans, read by the vote log's CSV rules (see
// votelog/csv.h), which keep where each field stands so that the rest of
// the file can be copied as it is. Nothing, with `error` set, when a
// quoted field is not closed or text follows a closing quote.
std::optional<std::vector<RecordSpans>> ReadSpans(std::string_view text, std::string& error, std::size_t& errorLine)
{
    std::vector<RecordSpans> records;
    std::size_t line = 1, i = 0;
    const auto atRecordEnd = [&text](std::size_t at) {
        return at >= text.size() || text[at] == '\n' || text.substr(at, 2) == "\r\n";
    };
    while (i < text.size()) {
        RecordSpans record;
        record.line = line;
        for (;;) {
            FieldSpan field{i, i};
            if (i < text.size() && text[i] == '"') {
                const std::size_t openedOn = line;
                for (++i;; ++i) {
                    if (i >= text.size()) {
                        error = "a quoted field is not closed";
                        errorLine = openedOn;
                        return std::nullopt;
                    }
                    if (text[i] == '\n')
                        ++line;
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                }
                if (!atRecordEnd(i) && text[i] != ',') {
                    error = "text after a closing quote";
                    errorLine = line;
                    return std::nullopt;
                }
            } else {
                while (!atRecordEnd(i) && text[i] != ',')
                    ++i;
            }
            field.end = i;
            record.fields.push_back(field);
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        record.contentEnd = i;
        if (i < text.size())
            i += text[i] == '\r' ? 2 : 1;
        ++line;
        records.push_back(std::move(record));
    }
    return records;
}

// The value of a field: without its quotes, a doubled quote as one.
std::string FieldValue(std::string_view text, FieldSpan span)
{
    std::string_view raw = text.substr(span.begin, span.end - span.begin);
    if (raw.empty() || raw.front() != '"')
        return std::string(raw);
    raw = raw.substr(1, raw.size() - 2);
    std::string value;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        value.push_back(raw[k]);
        if (raw[k] == '"')
            ++k;
    }
    return value;
}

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
    const std::optional<std::vector<RecordSpans>> records = ReadSpans(gradebook, result.error, result.errorLine);
    if (!records)
        return result;

    const auto header = std::find_if(records->begin(), records->end(), [](const RecordSpans& r) { return !r.Blank(); });
    if (header == records->end()) {
        result.error = "the file is empty";
        return result;
    }
    std::optional<std::size_t> keyColumn, studentIdColumn, lessonColumn;
    for (std::size_t c = 0; c < header->fields.size(); ++c) {
        std::string name = FieldValue(gradebook, header->fields[c]);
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
    std::size_t copied = 0;
    // Puts `cell` into the record's lesson column: after the last field when
    // the column is new, else in place of the field there, or after empty
    // fields up to it in a short row.
    const auto put = [&](const RecordSpans& record, std::string_view cell) {
        if (!lessonColumn) {
            out.append(gradebook.substr(copied, record.contentEnd - copied));
            out.push_back(',');
            out.append(cell);
            copied = record.contentEnd;
        } else if (*lessonColumn < record.fields.size()) {
            const FieldSpan span = record.fields[*lessonColumn];
            out.append(gradebook.substr(copied, span.begin - copied));
            out.append(cell);
            copied = span.end;
        } else {
            out.append(gradebook.substr(copied, record.contentEnd - copied));
            out.append(*lessonColumn + 1 - record.fields.size(), ',');
            out.append(cell);
            copied = record.contentEnd;
        }
    };

    for (auto record = header; record != records->end(); ++record) {
        if (record->Blank())
            continue;
        if (record == header) {
            if (!lessonColumn)
                put(*record, Cell(grades.column));
            continue;
        }
        const std::string first = record->fields.empty() ? std::string() : FieldValue(gradebook, record->fields[0]);
        if (Trimmed(first) == "Points Possible") {
            if (!lessonColumn)
                put(*record, Cell(grades.pointsPossible));
            continue;
        }
        std::string key;
        if (*keyColumn < record->fields.size())
            key = std::string(Trimmed(FieldValue(gradebook, record->fields[*keyColumn])));
        const auto grade = key.empty() ? grades.gradeByStudentId.end() : grades.gradeByStudentId.find(key);
        if (grade != grades.gradeByStudentId.end()) {
            put(*record, Cell(grade->second));
            matched.insert(key);
            ++result.rowsFilled;
        } else if (!lessonColumn) {
            put(*record, "");
        }
    }
    out.append(gradebook.substr(copied));

    for (const auto& [studentId, grade] : grades.gradeByStudentId)
        if (!matched.contains(studentId))
            result.notInGradebook.push_back(studentId);
    return result;
}

}  // namespace ombrivote::classroom
