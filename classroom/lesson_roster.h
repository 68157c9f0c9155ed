// The roster a lesson is run with, read from its file and copied into the
// lesson, so that a later change of the roster does not rewrite the lesson.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/lesson_model.h"
#include "votelog/roster.h"

namespace ombrivote::classroom {

// The pupils of `roster`, in its order.
std::vector<lesson::Pupil> LessonRoster(const votelog::Roster& roster);

// The pupils of the roster file at `path`; nothing, after saying why on
// `err`, when it cannot be read or is malformed.
std::optional<std::vector<lesson::Pupil>> LoadLessonRoster(const std::string& path, std::ostream& err);

}  // namespace ombrivote::classroom
