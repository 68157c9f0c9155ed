/*
 * Chains the system's bounded read to the parser: a failed read returns before any parsing and is
 * reported without a line number, a failed parse with one.
 */
#include "votelog/roster_file.h"

namespace ombrivote::votelog {

std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err)
{
    const RosterFileRead file = ReadRosterFile(path);
    if (!file.bytes) {
        err << program << ": cannot read the roster '" << path << "': " << file.error << '\n';
        return std::nullopt;
    }
    Roster::ParseResult parsed = Roster::Parse(*file.bytes);
    if (!parsed.roster) {
        err << program << ": roster '" << path << "' line " << parsed.errorLine << ": " << parsed.error << '\n';
        return std::nullopt;
    }
    for (const std::string& note : parsed.notes)
        err << program << ": roster '" << path << "': " << note << '\n';
    // Moved explicitly, since returning a member of a local would otherwise copy it.
    return std::move(parsed.roster);
}

}  // namespace ombrivote::votelog
