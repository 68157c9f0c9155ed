/*
 * Copies a roster's entries, in order, into the pupils a lesson keeps; the loading variant reads
 * the file first.
 */
#include "classroom/lesson_roster.h"

#include "classroom/class_options.h"
#include "votelog/roster_file.h"

namespace ombrivote::classroom {

std::vector<lesson::Pupil> LessonRoster(const votelog::Roster& roster)
{
    std::vector<lesson::Pupil> pupils;
    pupils.reserve(roster.Size());
    // The braces below fill a Pupil by position, so their order has to follow Pupil's own.
    for (const votelog::RosterEntry& entry : roster.Entries())
        pupils.push_back({entry.idCode, entry.remoteID, entry.name, entry.studentID, entry.email});
    return pupils;
}

std::optional<std::vector<lesson::Pupil>> LoadLessonRoster(const std::string& path, std::ostream& err)
{
    const std::optional<votelog::Roster> roster = votelog::LoadRosterFile(path, ProgramName, err);
    if (!roster)
        return std::nullopt;
    return LessonRoster(*roster);
}

}  // namespace ombrivote::classroom
