// What `ombrivote-class export` makes of a lesson: CSV for a spreadsheet or
// a gradebook (RFC 4180, UTF-8, a header row, every cell through the vote
// log's CSV writer, which makes formula-like cells inert) and JSON.
//
// Times are local, ISO 8601 with the offset from UTC, as the vote log
// writes them.
#pragma once

#include <string>

#include "classroom/canvas_gradebook.h"
#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

// The name of the lesson in a gradebook: its class and its local start,
// "7B Physics 2026-12-24 09:30".
std::string LessonTitle(const lesson::Lesson& lesson);

// One row per question and round:
// question,round,title,key,points,rule,opened,closed,A,B,C,D,E,F,no_answer,answers,correct,share_correct,
// text,A text,...,F text
// A..F: the votes counted per letter; no_answer: pupils of the roster who
// gave none; correct and share_correct (0 to 1) empty without a key; text:
// the question's text; A text..F text: its options' texts, empty where it
// has none.
std::string ResultsCsv(const lesson::Lesson& lesson);

// One row per pupil (the roster's, then unknown remotes):
// name,student_id,email,id_code,Q1..Qn,Q1 points..Qn points,total,answered,attendance
// Qk: the letter counted in question k's last round, empty when the pupil
// did not answer; Qk points: the points, 0 for a wrong answer, empty when
// the pupil did not answer or the question has no key; attendance:
// "present" or "absent".
std::string ScoresCsv(const lesson::Lesson& lesson);

// For Moodle's grade import: ID number,Email address,<lesson title>, one
// row per pupil of the roster with a student_id or an email, the total
// points as the grade. The teacher maps "ID number" (or "Email address")
// to the user's field of that name and the last column to a grade item.
struct MoodleExport {
    std::string csv;
    int leftOut = 0;  // roster pupils with neither a student_id nor an email
};
MoodleExport MoodleCsv(const lesson::Lesson& lesson);

// The grades for a Canvas gradebook: the total points of every roster
// pupil, under the lesson's title.
CanvasGrades CanvasGradesOf(const lesson::Lesson& lesson);

// Remotes that answered but are not on the roster: a gradebook has no row
// for them, so the grade exports leave them out.
int RemotesNotOnRoster(const lesson::Lesson& lesson);

// The whole lesson as one JSON object, ending in LF: the class, the times,
// the roster, every question with its text, options, time limit (null:
// the lesson's default_seconds; null there: none), rounds and votes, the
// votes between questions and the results per pupil.
std::string LessonJson(const lesson::Lesson& lesson);

}  // namespace ombrivote::classroom
