// A roster read from its file, for the programs that take --roster.
//
// The file must be a regular file of bounded size, read whole; anything
// else (a folder, a FIFO, a device such as /dev/zero, a file far larger
// than any class) is refused with the reason, so that the program ends with
// one line instead of blocking or filling memory. Reading the file differs
// by system: roster_file_linux.cpp, roster_file_windows.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "votelog/roster.h"

namespace ombrivote::votelog {

// Far above a school's largest roster, well below what memory holds.
inline constexpr std::size_t MaxRosterBytes = 16 * 1024 * 1024;

struct RosterFileRead {
    std::optional<std::string> bytes;  // the file's contents; nothing on failure
    std::string error;                 // why not, for "cannot read the roster 'FILE': ..."
};

// `path` is UTF-8.
RosterFileRead ReadRosterFile(const std::string& path);

// The roster in the file at `path`; nothing, after one line on `err` that
// starts with `program` and says why, when it cannot be read or is
// malformed. A roster that was read is followed by the reader's notes on
// `err` (the header's columns, a text taken as Windows-1252).
std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err);

// The reason for a folder given as the roster (`--roster /`).
inline constexpr const char* RosterIsAFolder = "it is a folder, not a file";

// The reason for a file larger than MaxRosterBytes.
inline constexpr const char* RosterTooLarge = "larger than 16 MB, far more than any class's roster";

}  // namespace ombrivote::votelog
