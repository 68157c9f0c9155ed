#include "classroom/lesson_roster.h"

#include "classroom/class_options.h"
#include "lesson/lesson_roster.h"
#include "votelog/roster_file.h"

namespace ombrivote::classroom {

std::optional<std::vector<lesson::Pupil>> LoadLessonRoster(const std::string& path, std::ostream& err)
{
    const std::optional<votelog::Roster> roster = votelog::LoadRosterFile(path, ProgramName, err);
    if (!roster)
        return std::nullopt;
    return lesson::RosterCopy(*roster);
}

}  // namespace ombrivote::classroom
