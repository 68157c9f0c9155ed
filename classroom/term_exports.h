// What `ombrivote-class term` makes of a class's lessons: a gradebook for a
// spreadsheet, Moodle's grade import, a Canvas gradebook filled in and the
// whole term as JSON, written with the one lesson's exports' pieces (CSV
// cells that a spreadsheet takes for formulas made inert; local times as
// ISO 8601).
//
// Anonymous lessons have no pupils: they count in the JSON's figures of
// the class, and nowhere in a pupil's grades.
#pragma once

#include <string>
#include <vector>

#include "classroom/canvas_gradebook.h"
#include "lesson/lesson_term.h"

namespace ombrivote::classroom {

// One row per pupil of the term:
// name,student_id,email,id_code, per lesson with a roster "<lesson> points
// (of N)" and "<lesson> share correct", then "total (of N)", "share
// correct", attended, lessons.
// A lesson's cells are empty where the pupil was not on its roster; a
// share correct is the keyed questions answered right of those the lesson
// opened (0 to 1, empty without any); attended: the lessons the pupil was
// present in, of `lessons`, those on whose roster the pupil was.
std::string TermGradebookCsv(const lesson::Term& term);

// For Moodle's grade import: ID number,Email address, then one column per
// lesson with a roster named as the one lesson's Moodle export names it
// (LessonTitle), so that each maps to the same grade item; the lesson's
// points as the grade, empty where the pupil was not on its roster, which
// the import leaves as it was. Pupils with neither a student_id nor an
// email are left out and counted.
struct TermMoodleExport {
    std::string csv;
    int leftOut = 0;
};
TermMoodleExport TermMoodleCsv(const lesson::Term& term);

// The grades of each lesson with a roster for a Canvas gradebook, in the
// term's order: each as the one lesson's Canvas export gives them, for
// FillCanvasGradebookFile.
std::vector<CanvasGrades> TermCanvasGrades(const lesson::Term& term);

// The whole term as one JSON object, ending in LF: the class, each lesson
// with its file's name and the class's figures, each pupil with the marks
// of every lesson.
std::string TermJson(const lesson::Term& term);

}  // namespace ombrivote::classroom
