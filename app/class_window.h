// ombrivote-class started without a command: the teacher's window, on the
// base or, with --demo, on the simulated base with the demo's class.
#pragma once

#include <ostream>

#include "classroom/class_options.h"
#include "classroom/class_program.h"

namespace ombrivote {

// Runs the lesson in the window until it is closed; returns the exit status.
int RunLessonWindow(const classroom::ClassOptions& options, const classroom::ClassSystem& system, std::ostream& err);

}  // namespace ombrivote
