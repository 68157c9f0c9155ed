// The program ombrivote-class as a whole: the command line, then the
// command (run, export, list or forget).
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "console/console_events.h"
#include "lesson/lesson_model.h"
#include "link/api_usb.h"

namespace ombrivote::classroom {

struct ClassSystem {
    console::ConsoleEvents& events;
    std::function<std::unique_ptr<API_USB::Backend>()> hidBackend;
    std::function<lesson::UnixMs()> now;  // the wall clock
    // Called once a lesson's outside files are read (its roster, the lesson
    // file gone on with), before a lesson file is made or the base touched:
    // a stop from then on ends the lesson as it should end. May be empty.
    std::function<void()> filesOpened = {};
};

// `arguments` without the program's name; `in` carries run's commands.
// Returns the exit status (ExitStatus).
int RunClassProgram(std::span<const std::string_view> arguments, const ClassSystem& system, std::istream& in,
                    std::ostream& out, std::ostream& err);

}  // namespace ombrivote::classroom
