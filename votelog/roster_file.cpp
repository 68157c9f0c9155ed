#include "votelog/roster_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ombrivote::votelog {

std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << program << ": cannot read the roster '" << path << "': " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        err << program << ": cannot read the roster '" << path << "'\n";
        return std::nullopt;
    }
    Roster::ParseResult parsed = Roster::Parse(text);
    if (!parsed.roster)
        err << program << ": roster '" << path << "' line " << parsed.errorLine << ": " << parsed.error << '\n';
    return std::move(parsed.roster);
}

}  // namespace ombrivote::votelog
