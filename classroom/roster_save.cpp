/*
 * Reads the roster file, fills in the ID codes in memory and writes the result over it, stopping
 * at the first failure so that the file is not touched.
 */
#include "classroom/roster_save.h"

#include "classroom/output_file.h"
#include "lesson/lesson_files.h"
#include "votelog/roster_file.h"

namespace ombrivote::classroom {

std::string SaveRegistrations(const std::string& path, std::span<const votelog::RosterRegistration> registrations)
{
    const votelog::RosterFileRead read = votelog::ReadRosterFile(path);
    if (!read.bytes)
        return read.error;
    const votelog::FilledRoster filled = votelog::FillInIdCodes(*read.bytes, registrations);
    if (!filled.bytes)
        return "it is not a roster now (" + filled.error + ")";
    // Registrations that change nothing cause no write.
    if (*filled.bytes == *read.bytes)
        return {};
    return WriteOwnerOnlyFile(lesson::PathOfText(path), *filled.bytes);
}

}  // namespace ombrivote::classroom
