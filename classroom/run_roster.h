// The roster of `run --roster`, read from its file and copied into the
// lesson (lesson::RosterCopy).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

// The pupils of the roster file at `path`; nothing, after saying why on
// `err`, when it cannot be read or is malformed.
std::optional<std::vector<lesson::Pupil>> LoadLessonRoster(const std::string& path, std::ostream& err);

}  // namespace ombrivote::classroom
