#include "roster/roster_file.h"

#include "console/console_requests.h"

namespace ombrivote::roster {

using console::StopWasRequested;

RosterFileRead ReadRosterFile(const std::string& path)
{
    OutsideFileLimits limits;
    limits.maxBytes = MaxRosterBytes;
    limits.tooLarge = RosterTooLarge;
    limits.stopped = StopWasRequested;
    return ReadOutsideFile(path, limits);
}

std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err)
{
    const std::string quoted = QuotedFileName(path);
    const RosterFileRead file = ReadRosterFile(path);
    if (!file.bytes) {
        err << program << ": cannot read the roster " << quoted << ": " << file.error << '\n';
        return std::nullopt;
    }
    Roster::ParseResult parsed = Roster::Parse(*file.bytes);
    if (!parsed.roster) {
        err << program << ": roster " << quoted << " line " << parsed.errorLine << ": " << parsed.error << '\n';
        return std::nullopt;
    }
    for (const std::string& note : parsed.notes)
        err << program << ": roster " << quoted << ": " << note << '\n';
    return std::move(parsed.roster);
}

}  // namespace ombrivote::roster
