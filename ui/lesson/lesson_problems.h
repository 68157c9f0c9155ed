// What kept a lesson from opening (classroom/lesson_problem.h, a value),
// in a teacher's words: what could not be done, with which file, why, and
// what to do.
#pragma once

#include <string>

#include "classroom/lesson_problem.h"

namespace ombrivote {

std::string TeachersWords(const classroom::LessonProblem& problem);

}  // namespace ombrivote
