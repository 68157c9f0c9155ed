/*
 * Turns a path into a roster in steps: ReadRosterFile gets the bytes under the roster's own
 * limits, ReadRoster parses them, and LoadRosterFile puts the outcome into words on a stream. A
 * failed read and a malformed text stay apart in the result through `unread`.
 */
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

RosterFileResult ReadRoster(const std::string& path)
{
    RosterFileResult result;
    const RosterFileRead file = ReadRosterFile(path);
    if (!file.bytes) {
        result.unread = true;
        result.error = file.error;
        return result;
    }
    Roster::ParseResult parsed = Roster::Parse(*file.bytes);
    result.roster = std::move(parsed.roster);
    result.error = std::move(parsed.error);
    result.errorLine = parsed.errorLine;
    result.notes = std::move(parsed.notes);
    return result;
}

std::optional<Roster> LoadRosterFile(const std::string& path, std::string_view program, std::ostream& err)
{
    const std::string quoted = QuotedFileName(path);
    RosterFileResult read = ReadRoster(path);
    if (read.unread) {
        err << program << ": cannot read the roster " << quoted << ": " << read.error << '\n';
        return std::nullopt;
    }
    if (!read.roster) {
        err << program << ": roster " << quoted << " line " << read.errorLine << ": " << read.error << '\n';
        return std::nullopt;
    }
    SayRosterNotes(path, program, read.notes, err);
    // A member of a local is not moved implicitly; without std::move the whole roster would be
    // copied.
    return std::move(read.roster);
}

void SayRosterNotes(const std::string& path, std::string_view program, const std::vector<std::string>& notes,
                    std::ostream& err)
{
    for (const std::string& note : notes)
        err << program << ": roster " << QuotedFileName(path) << ": " << note << '\n';
}

}  // namespace ombrivote::roster
