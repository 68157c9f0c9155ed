#include "lesson/lesson_roster.h"

namespace ombrivote::lesson {

std::vector<Pupil> RosterCopy(const votelog::Roster& roster)
{
    std::vector<Pupil> pupils;
    pupils.reserve(roster.Size());
    for (const votelog::RosterEntry& entry : roster.Entries())
        pupils.push_back({entry.idCode, entry.remoteID, entry.name, entry.studentID, entry.email});
    return pupils;
}

}  // namespace ombrivote::lesson
