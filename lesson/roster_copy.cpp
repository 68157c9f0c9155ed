/*
 * Copies each roster entry into a lesson pupil, in order; an empty roster gives an empty list.
 */
#include "lesson/roster_copy.h"

namespace ombrivote::lesson {

std::vector<Pupil> RosterCopy(const roster::Roster& roster)
{
    std::vector<Pupil> pupils;
    pupils.reserve(roster.Size());
    // Pupil is filled by position, so the values must follow its member order.
    for (const roster::RosterEntry& entry : roster.Entries())
        pupils.push_back({entry.idCode, entry.remoteID, entry.name, entry.studentID, entry.email});
    return pupils;
}

}  // namespace ombrivote::lesson
