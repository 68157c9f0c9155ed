// The roster a lesson is run with, copied into the lesson, so that a later
// change of the roster file does not rewrite the lesson.
#pragma once

#include <vector>

#include "lesson/lesson_model.h"
#include "roster/roster.h"

namespace ombrivote::lesson {

// The roster's pupils in its order.
std::vector<Pupil> RosterCopy(const roster::Roster& roster);

}  // namespace ombrivote::lesson
