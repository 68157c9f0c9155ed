// `ombrivote-class run`: a lesson on the base (or the demo's simulated
// one), driven by the commands of standard input. The base is polled every
// 200 ms; a line is printed for each command done and for each poll that
// brought votes, once they are in the lesson file; a base lost and back is
// one line each. The end of the input, quit, Ctrl-C or SIGTERM end the
// lesson: the open question is closed and the base left idle.
#pragma once

#include <istream>
#include <ostream>

#include "classroom/class_options.h"
#include "classroom/class_program.h"

namespace ombrivote::classroom {

// Returns the exit status.
int RunLesson(const ClassOptions& options, const ClassSystem& system, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace ombrivote::classroom
