// Reading the file of --roster: a regular file of bounded size, read whole.
// Anything else (a folder, a FIFO, a device such as /dev/zero, a file far
// larger than any class) is refused with the reason, so that the program
// ends with one line instead of blocking or filling memory. One
// implementation file per system (roster_file_linux.cpp,
// roster_file_windows.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ombrivote::votelog {

// Far above a school's largest roster, well below what memory holds.
inline constexpr std::size_t MaxRosterBytes = 16 * 1024 * 1024;

struct RosterFileRead {
    std::optional<std::string> bytes;  // the file's contents; nothing on failure
    std::string error;                 // why not, for "cannot read the roster 'FILE': ..."
};

// `path` is UTF-8.
RosterFileRead ReadRosterFile(const std::string& path);

// The reason for a file larger than MaxRosterBytes.
inline constexpr const char* RosterTooLarge = "larger than 16 MB, far more than any class's roster";

}  // namespace ombrivote::votelog
