#include "classroom/run_roster.h"

#include "classroom/class_options.h"
#include "lesson/roster_copy.h"
#include "roster/roster_file.h"

namespace ombrivote::classroom {

std::optional<std::vector<lesson::Pupil>> LoadLessonRoster(const std::string& path, std::ostream& err)
{
    const std::optional<roster::Roster> roster = roster::LoadRosterFile(path, ProgramName, err);
    if (!roster)
        return std::nullopt;
    return lesson::RosterCopy(*roster);
}

}  // namespace ombrivote::classroom
