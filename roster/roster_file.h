// A roster read from its file, for the programs that take --roster.
//
// The file is read by the outside files' reader (program/outside_file.h):
// a regular file of bounded size, read whole; anything else (a folder, a
// FIFO, a device such as /dev/zero, a file far larger than any class) is
// refused with the reason, so that the program ends with one line instead
// of blocking or filling memory. A stop request ends the read.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "program/outside_file.h"
#include "roster/roster.h"

namespace ombrivote::roster {

// Far above a school's largest roster, well below what memory holds.
inline constexpr std::size_t MaxRosterBytes = MaxOutsideFileBytes;

// `error` says why not, for "cannot read the roster 'FILE': ...".
using RosterFileRead = OutsideFileRead;

// The bytes of the file at `path` (UTF-8), as they are: rosters and
// gradebooks, which the programs may fill in and write back.
RosterFileRead ReadRosterFile(const std::string& path);

// The roster in the file at `path`, or why not: `unread` (the file cannot
// be read, `error` the cause) or a malformed roster (`error` at
// `errorLine`). `notes` are the reader's notes on a roster that was read.
struct RosterFileResult {
    std::optional<Roster> roster;
    bool unread = false;
    std::string error;
    std::size_t errorLine = 0;
    std::vector<std::string> notes;
};
RosterFileResult ReadRoster(const std::string& path);

// The roster in the file at `path`; nothing, after one line on `err` that
// starts with `program` and says why, when it cannot be read or is
// malformed. A roster that was read is followed by the reader's notes on
// `err` (the header's columns, a text taken as Windows-1252, a roster that
// lists nobody). The file's name is quoted as QuotedFileName quotes it.
std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err);
// The reader's notes on the roster at `path`, a line each, as LoadRosterFile
// says them.
void SayRosterNotes(const std::string& path, std::string_view program, const std::vector<std::string>& notes,
                    std::ostream& err);

// The reason for a folder given as the roster (`--roster /`).
inline constexpr const char* RosterIsAFolder = OutsideFileIsAFolder;

// The reason for a file larger than MaxRosterBytes.
inline constexpr const char* RosterTooLarge = "larger than 16 MB, far more than any class's roster";

}  // namespace ombrivote::roster
