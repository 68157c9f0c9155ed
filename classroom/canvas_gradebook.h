// The gradebook CSV that Canvas exports (Grades, Export), with one column
// for a lesson added or filled in, ready for Canvas's grade import.
//
// Canvas's file: a header row naming the columns ("Student", "ID",
// "SIS User ID", "SIS Login ID", "Section", one column per assignment as
// "Name (assignment id)", the read-only totals), then a "Points Possible"
// row, then one row per pupil (a pupil in two sections has two). Pupils are
// matched on the "SIS User ID" column, or on "Student ID" where the
// school's Canvas names it so.
//
// The lesson's column is the one whose header is the lesson's name, or the
// name followed by Canvas's " (assignment id)"; it is filled in where a
// pupil matched and left as it was elsewhere. Without one, a column of that
// name is added after the last, with the lesson's points in the "Points
// Possible" row: Canvas makes a new assignment of it. Every other byte of
// the file stays as it was: the quoting, the line ends, a byte order mark.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::classroom {

struct CanvasGrades {
    std::string column;          // the lesson's name
    std::string pointsPossible;  // the lesson's most points, as text
    // The grade of each pupil, by the school's ID number (student_id).
    std::map<std::string, std::string, std::less<>> gradeByStudentId;
};

struct CanvasFillResult {
    std::string text;            // the gradebook with the lesson's column
    std::string error;           // empty when the file could be used
    std::size_t errorLine = 0;   // the line of the fault, from 1, or 0
    bool columnAdded = false;    // false: an existing column was filled in
    std::size_t rowsFilled = 0;  // pupils' rows that took a grade
    // The lesson's ID numbers that no row of the gradebook holds.
    std::vector<std::string> notInGradebook;
};

CanvasFillResult FillCanvasGradebook(std::string_view gradebook, const CanvasGrades& grades);

}  // namespace ombrivote::classroom
