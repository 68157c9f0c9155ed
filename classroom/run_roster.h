// The roster of `run --roster`, read from its file and copied into the
// lesson (lesson::RosterCopy).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "classroom/lesson_problem.h"
#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

// The pupils of the roster file at `path`, its reader's notes said on
// `notes`; nothing and why (RosterUnread, RosterRefused) when it cannot be
// read or is malformed.
struct LessonRosterRead {
    std::optional<std::vector<lesson::Pupil>> pupils;
    LessonProblem problem;
};
LessonRosterRead LoadLessonRoster(const std::string& path, std::ostream& notes);

}  // namespace ombrivote::classroom
