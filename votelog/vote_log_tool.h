// The program ombrivote-votes as a whole: the command line, the roster and
// the output file (both before the base is touched), the base (the
// system's or, with --demo, a simulated one) and the run.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "console/console_events.h"
#include "link/api_usb.h"
#include "votelog/options.h"

namespace ombrivote::votelog {

using console::ConsoleEvents;

struct ProgramSystem {
    ConsoleEvents& events;
    std::function<std::unique_ptr<API_USB::Backend>()> hidBackend;
    std::function<std::string()> timestamp;
    // As --help names them.
    SystemKeys keys;
    // Called once the files are open, before the base is touched; may be
    // empty.
    std::function<void()> filesOpened;
};

// `arguments` without the program's name; returns the exit status.
int RunVotesProgram(std::span<const std::string_view> arguments, const ProgramSystem& system, std::ostream& out,
                    std::ostream& err);

}  // namespace ombrivote::votelog
