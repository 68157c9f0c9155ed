/*
 * Turns the roster reader's result into pupils or a problem, never both; callers tell them apart
 * by whether pupils holds a value.
 */
#include "classroom/run_roster.h"

#include "classroom/class_options.h"
#include "lesson/roster_copy.h"
#include "roster/roster_file.h"

namespace ombrivote::classroom {

LessonRosterRead LoadLessonRoster(const std::string& path, std::ostream& notes)
{
    using What = LessonProblem::What;
    roster::RosterFileResult read = roster::ReadRoster(path);
    LessonRosterRead result;
    if (!read.roster) {
        // A file that could not be read has no line to point at, so 0 is given; a malformed one
        // keeps the reader's line.
        result.problem = {read.unread ? What::RosterUnread : What::RosterRefused,
                          path,
                          {},
                          std::move(read.error),
                          read.unread ? 0 : read.errorLine};
        return result;
    }
    roster::SayRosterNotes(path, ProgramName, read.notes, notes);
    result.pupils = lesson::RosterCopy(*read.roster);
    return result;
}

}  // namespace ombrivote::classroom
