// A path as the programs' messages show it, and the path of a text: UTF-8
// on every system, so that a file's name in a message, a CSV or a JSON line
// reads the same wherever it came from. One backend file per system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrivote {

// A path as the messages show it (UTF-8).
std::string Shown(const std::filesystem::path& path);
// The path of a UTF-8 text (an argument, a file name the program made):
// the inverse of Shown.
std::filesystem::path PathOfText(std::string_view utf8);

}  // namespace ombrivote
