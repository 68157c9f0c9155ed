/*
 * Reads the roster, fills in the codes in memory and touches the disk only when the bytes differ.
 * The first step that fails returns its cause at once, so an empty result means saved or nothing
 * to change.
 */
#include "classroom/roster_save.h"

#include <filesystem>
#include <system_error>

#include "classroom/owner_only_file.h"
#include "program/path_text.h"
#include "roster/roster_file.h"

namespace ombrivote::classroom {

std::string SaveRegistrations(const std::string& path, std::span<const roster::RosterRegistration> registrations)
{
    const roster::RosterFileRead read = roster::ReadRosterFile(path);
    if (!read.bytes)
        return read.error;
    const roster::FilledRoster filled = roster::FillInIdCodes(*read.bytes, registrations);
    if (!filled.bytes)
        return "it is not a roster now (" + filled.error + ")";
    if (*filled.bytes == *read.bytes)
        return {};
    // The new file is made owner-only while it is written; then it gets
    // the rights the teacher's file had.
    const std::filesystem::path file = PathOfText(path);
    std::error_code error;
    // Taken before the write, since afterwards the path names the new owner-only file.
    const std::filesystem::perms rights = std::filesystem::status(file, error).permissions();
    if (error)
        return error.message();
    if (std::string why = WriteOwnerOnlyFile(file, *filled.bytes); !why.empty())
        return why;
    std::filesystem::permissions(file, rights, std::filesystem::perm_options::replace, error);
    // The roster is already replaced here, so the text says so instead of reporting a lost save.
    return error ? "it is saved, but its rights could not be set back as they were: " + error.message() : std::string();
}

}  // namespace ombrivote::classroom
