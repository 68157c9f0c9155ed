/*
 * Turns the simulated pupils marked for the roster into a lesson's pupils, in the order Pupils()
 * gives.
 */
#include "classroom/demo_class.h"

#include <string>

#include "program/remote_id_code.h"

namespace ombrivote::classroom {

std::vector<lesson::Pupil> DemoClass::Roster()
{
    std::vector<lesson::Pupil> roster;
    for (const sim::DemoPupil& pupil : Pupils()) {
        if (!pupil.onRoster)
            continue;
        const auto remote = static_cast<std::int32_t>(pupil.remote);
        // roster.size() is read before the push, so numbering starts at StudentID(0) and skipped
        // pupils leave no gap.
        roster.push_back(
            {IdCodeText(remote), remote, std::string(pupil.name), StudentID(roster.size()), std::string(pupil.email)});
    }
    return roster;
}

}  // namespace ombrivote::classroom
