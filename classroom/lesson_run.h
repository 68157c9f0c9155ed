// `ombrivote-class run`: a lesson on the base (or the demo's simulated
// one), driven by the commands of standard input. The base is polled every
// 200 ms; a line is printed for each command done and for each poll that
// brought votes, once they are in the lesson file; a base lost and back is
// one line each. A question's countdown is said when it starts, every 10 s
// and when the time is up. The end of the input, quit, Ctrl-C or SIGTERM end the
// lesson: the open question is closed and the base left idle.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "classroom/class_options.h"
#include "classroom/class_tool.h"
#include "classroom/lesson_problem.h"
#include "lesson/lesson_store.h"

namespace ombrivote::classroom {

// The lesson file and the lesson in it: the one of --lesson when it exists
// (to go on with it), else a new one, with the roster of --roster or else
// `rosterWithoutOne`. Nothing, and what went wrong, when it cannot be opened
// or made; what is only noted (the roster's notes, a lesson gone on with
// whose class stays) is said on `notes`.
struct OpenedLesson {
    std::unique_ptr<lesson::LessonStore> store;
    lesson::Lesson lesson;
    bool created = false;
};
struct LessonOpening {
    std::optional<OpenedLesson> opened;
    LessonProblem problem;  // when nothing was opened
};
LessonOpening OpenLesson(const ClassOptions& options, const ClassSystem& system, std::ostream& notes,
                         std::vector<lesson::Pupil> rosterWithoutOne = {});
// Closes the lesson file of a lesson that did not start (no base): one made
// for this run holds nothing yet and is removed.
void DropUnusedLesson(OpenedLesson& opened);
// Whether a lesson run in the window was left as it was made: no question
// (no vote, title or key) and no remote registered, the roster as
// `rosterAtStart`. One made for the run is dropped then (DropUnusedLesson),
// so that no lesson of nothing is offered to go on with.
bool LeftUnused(const lesson::Lesson& ended, const std::vector<lesson::Pupil>& rosterAtStart);

// Returns the exit status.
int RunLesson(const ClassOptions& options, const ClassSystem& system, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace ombrivote::classroom
