// The exports of a lesson, one row each: what the command line calls it,
// what the export window offers of it, and what it needs. The command
// line's --format and the export window's buttons are both read from this
// list; a new format is a row here, its maker in the exports and its
// wording in each of the two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::classroom {

enum class ExportFormat { Results, Scores, Moodle, Canvas, Json, Aiken, Gift, Gradebook, Report, Pairs };

struct ExportFormatInfo {
    ExportFormat format;
    std::string_view name;      // --format's word: "canvas"
    std::string_view argument;  // "FILE" of canvas:FILE, or empty
    std::string_view needs;     // what the argument is, for the error without it
    std::string_view help;      // the text of --help
    // The end of the file name that the export window offers after the
    // lesson's title (" results.csv"); empty for a format that the window
    // does not offer.
    std::string_view suffix;
    char windowLetter;     // the export window's key for it, or 0
    bool grades;           // a grade per pupil: refused for an anonymous lesson
    bool gradebook;        // made from a gradebook file the teacher gives
    bool byteOrderMark;    // a CSV for a spreadsheet: starts with UTF-8's byte order mark
    bool ofLesson = true;  // made by export, of one lesson
    bool ofTerm = false;   // made by term, of a class's lessons together
};

// clang-format off
inline constexpr ExportFormatInfo ExportFormats[] = {
    {ExportFormat::Results, "results", "", "", "one row per question and round",
     " results.csv", 'R', false, false, true},
    {ExportFormat::Scores, "scores", "", "", "one row per pupil: answers, points, attendance",
     " scores.csv", 'S', false, false, true},
    {ExportFormat::Gradebook, "gradebook", "", "",
     "one row per pupil: points and share correct per lesson, totals, attendance",
     "", 0, true, false, true, false, true},
    {ExportFormat::Moodle, "moodle", "", "", "CSV for Moodle's grade import",
     " Moodle.csv", 'M', true, false, true, true, true},
    {ExportFormat::Canvas, "canvas", "FILE", "the gradebook exported from Canvas",
     "FILE, the gradebook exported from Canvas, with a column for this lesson (for each of the term's)",
     ".csv", 'C', true, true, false, true, true},
    {ExportFormat::Json, "json", "", "", "the whole lesson (or term)",
     "", 0, false, false, false, true, true},
    {ExportFormat::Aiken, "aiken", "", "", "the questions as an Aiken file (one right letter each)",
     "", 0, false, false, false},
    {ExportFormat::Gift, "gift", "", "", "the questions as a GIFT file, for Moodle",
     "", 0, false, false, false},
    {ExportFormat::Report, "report", "", "",
     "pages to show, print and hand out, with charts (a lesson: one page; a term: a folder, --output)",
     "", 0, false, false, false, true, true},
    {ExportFormat::Pairs, "pairs", "", "",
     "one row per pupil per question asked again: the first and the last answer, and how it moved",
     "", 0, false, false, true},
};
// clang-format on

constexpr const ExportFormatInfo& InfoOf(ExportFormat format)
{
    for (const ExportFormatInfo& info : ExportFormats)
        if (info.format == format)
            return info;
    return ExportFormats[0];
}

// An export asked for: which, into which file (UTF-8; empty for the
// command line's standard output), from which gradebook.
struct ExportRequest {
    ExportFormat kind = ExportFormat::Results;
    std::string output;
    std::string gradebook;  // a format with a gradebook: the file downloaded from it
};

// What came of an export: a fault, and nothing written; or written, with
// who was left out of a gradebook and why.
struct ExportOutcome {
    enum class Fault {
        None,
        Anonymous,           // a grade export of an anonymous lesson: nobody to grade
        IsTheLessonFile,     // the output would replace the lesson file
        GradebookUnread,     // the gradebook cannot be read (cause)
        GradebookNotCanvas,  // it is not a Canvas gradebook (cause, line)
        NotWritten,          // the output cannot be written (cause); nothing of it is left
    };
    Fault fault = Fault::None;
    std::string cause;     // the system's or the reader's words
    std::size_t line = 0;  // GradebookNotCanvas: the line of the fault, or 0
    // Written, but:
    std::vector<std::string> questionsLeftOut;  // Aiken: one line per question it cannot hold
    int withoutNumber = 0;                      // Moodle, Canvas: roster pupils with no student_id and no email
    int notOnRoster = 0;                        // Moodle, Canvas: remotes that answered, not graded
    std::vector<std::string> notInGradebook;    // Canvas: the lesson's pupils that no row has, named
    std::vector<std::string> onSeveralRows;     // Canvas: pupils on the rows of several students, not graded
    // Canvas: the gradebook's columns that matched pupils, in the order tried.
    struct Matched {
        std::string column;  // "SIS User ID", "SIS Login ID", "ID"
        int pupils = 0;
    };
    std::vector<Matched> matchedBy;
    // Canvas: the text that the gradebook's Windows-1252 cannot hold, for
    // which it was written in UTF-8; or empty.
    std::string notWindows1252;
};

}  // namespace ombrivote::classroom
