/*
 * Passes the path's bytes through unchanged both ways, without checking for UTF-8.
 */
#include "program/path_text.h"

namespace ombrivote {

std::string Shown(const std::filesystem::path& path)
{
    return path.string();
}

std::filesystem::path PathOfText(std::string_view utf8)
{
    return std::filesystem::path(utf8);
}

}  // namespace ombrivote
