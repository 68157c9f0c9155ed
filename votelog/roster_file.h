// A roster read from its file, for the programs that take --roster.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "votelog/roster.h"

namespace ombrivote::votelog {

// The roster in the file at `path`; nothing, after a line on `err` that
// starts with `program` and says why, when it cannot be read or is
// malformed.
std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err);

}  // namespace ombrivote::votelog
