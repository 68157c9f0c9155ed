// Files that the exports write: they hold pupils' names and grades, so a
// file is made readable and writable by its owner only before anything is
// written to it (on Windows the user's own folder keeps it private).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrivote::classroom {

// Writes `text` to `path`, replacing what was there, after `fileLead` when
// `path` is a file (a regular one, or none yet): the byte order mark of a
// CSV for a spreadsheet, which a pipe or a device does not get. Returns the
// cause of a failure, or an empty text.
std::string WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text,
                               std::string_view fileLead = {});

}  // namespace ombrivote::classroom
