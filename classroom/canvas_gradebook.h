// The gradebook CSV that Canvas exports (Grades, Export), with one column
// for a lesson added or filled in, ready for Canvas's grade import.
//
// Canvas's file: a header row naming the columns ("Student", "ID",
// "SIS User ID", "SIS Login ID", "Section", one column per assignment as
// "Name (assignment id)", the read-only totals), then a "Points Possible"
// row, then one row per pupil. A spreadsheet may have saved it again with
// `;` or tab between the fields (taken as a roster's are) and its own
// quoting.
//
// A pupil of the roster is matched, as Canvas's import matches, on the
// first of these that finds the pupil's row:
// 1. "SIS User ID" (or "Student ID", where the school's Canvas names it
//    so) against the roster's student_id;
// 2. "SIS Login ID" against the roster's email (in any case), on a row
//    whose SIS User ID does not say it is another pupil;
// 3. "ID", Canvas's own number, against the roster's student_id, on a row
//    without a SIS User ID (a school without a student information system).
// A row matches one pupil at most. A pupil found on several rows is graded
// on each only when they are one student of Canvas's (the same "ID": a
// pupil in two sections); rows of different students are left as they are
// and the pupil is named.
//
// The lesson's column is the one whose header is the lesson's name, or the
// name followed by Canvas's " (assignment id)"; it is filled in where a
// pupil matched and left as it was elsewhere. Without one, a column of that
// name is added after the last, with the lesson's points in the "Points
// Possible" row: Canvas makes a new assignment of it. Every other byte of
// the file stays as it was: the separator, the quoting (a file whose header
// quotes every field gets its new cells quoted too), the line ends, a byte
// order mark, the encoding.
//
// A file that is not UTF-8 is taken, as a roster is, as Windows-1252 (what
// Excel saves as "CSV" on Windows): its headers and keys are compared as
// the text they stand for, and the new cells are written in Windows-1252
// too. Should one of them hold a character that Windows-1252 has not (a
// lesson named "Test Ω"), the whole gradebook is written in UTF-8 instead,
// with the byte order mark by which Excel reads it so, and that is told.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::classroom {

// A pupil of the lesson's roster and the lesson's grade.
struct CanvasPupil {
    std::string name;
    std::string studentId;  // the roster's student_id, or empty
    std::string email;      // the roster's email (or login), or empty
    std::string grade;

    bool operator==(const CanvasPupil&) const = default;
};

struct CanvasGrades {
    std::string column;          // the lesson's name
    std::string pointsPossible;  // the lesson's most points, as text
    std::vector<CanvasPupil> pupils;
};

// How many pupils a column of the gradebook matched.
struct CanvasMatches {
    std::string column;  // "SIS User ID", "SIS Login ID", "ID" (as the header has it)
    std::size_t pupils = 0;

    bool operator==(const CanvasMatches&) const = default;
};

struct CanvasFillResult {
    std::string text;                      // the gradebook with the lesson's column
    std::string error;                     // empty when the file could be used
    std::size_t errorLine = 0;             // the line of the fault, from 1, or 0
    bool columnAdded = false;              // false: an existing column was filled in
    std::size_t rowsFilled = 0;            // pupils' rows that took a grade
    std::vector<CanvasMatches> matchedBy;  // the columns that matched, in the order tried
    // Pupils as messages name them, "Jane Doe (student_id S-1001)":
    std::vector<std::string> notInGradebook;  // no row has them
    std::vector<std::string> onSeveralRows;   // on the rows of several students: not graded
    std::size_t withoutKey = 0;               // pupils with neither a student_id nor an email
    bool windows1252 = false;                 // the file was read as Windows-1252
    // A text to write that Windows-1252 cannot hold (the lesson's name), or
    // empty; when set, the gradebook was written in UTF-8.
    std::string notWindows1252;
};

CanvasFillResult FillCanvasGradebook(std::string_view gradebook, const CanvasGrades& grades);

// The gradebook in the file at `path` (UTF-8), read as a roster file is (a
// regular file of bounded size), filled in. `unread` is why the file could
// not be read; then nothing else is set.
struct CanvasFileResult {
    std::string unread;
    CanvasFillResult filled;
};
CanvasFileResult FillCanvasGradebookFile(const std::string& path, const CanvasGrades& grades);

// Several lessons' columns, one lesson after the other, every other byte
// kept (a term's). What the passes said is merged: the columns that matched
// as the last pass matched them, the pupils that any pass left out. Stops
// at the first fault.
CanvasFillResult FillCanvasGradebook(std::string_view gradebook, std::span<const CanvasGrades> lessons);
CanvasFileResult FillCanvasGradebookFile(const std::string& path, std::span<const CanvasGrades> lessons);

}  // namespace ombrivote::classroom
