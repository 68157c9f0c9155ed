// The questions of a question file made the questions of a lesson, and a
// lesson's questions made a question file's again: the lesson keeps its
// questions whole (text, options, key, points, time limit), so that its
// file needs the question file no more.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "classroom/lesson_problem.h"
#include "classroom/question_file_writing.h"
#include "classroom/question_files.h"
#include "classroom/run_commands.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

// A question of a file as the lesson's question `number`, not yet asked:
// its title is the text's first line; points rounded to a whole number
// (none given: 1); a time limit beyond what the lesson keeps is dropped.
lesson::Question LessonQuestionOf(const FileQuestion& question, int number);

// A question of the lesson as a question file holds it: its text, or its
// title when it has none; a question without options' texts (typed on the
// spot) gets its letters as texts, A to D or up to its last right letter.
FileQuestion FileQuestionOf(const lesson::Question& question);

// The lesson's questions as a GIFT file, or an Aiken file; each question
// Aiken cannot hold is left out and named in `leftOut`.
WrittenQuestionFile LessonQuestionFile(const lesson::Lesson& lesson, bool gift);

// The questions of the file at `path` for a new lesson, numbered from 1;
// or, for a file that gives no question, the problem. Each question skipped
// is one line on `notes` (the file, the line, why).
struct PreparedQuestionsRead {
    std::optional<std::vector<lesson::Question>> questions;
    LessonProblem problem;  // when there are none
};
PreparedQuestionsRead LoadPreparedQuestions(const std::string& path, std::ostream& notes);

// run's text, option, time and questions: done and said on `out` (the
// questions' skipped ones and a file refused on `err`); false when the
// engine refused, with its line in Refusal().
bool CarryQuestionCommand(lesson::LessonEngine& engine, const RunCommand& command, std::ostream& out,
                          std::ostream& err);

}  // namespace ombrivote::classroom
