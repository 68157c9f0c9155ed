#include "classroom/owner_only_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "console/output_system.h"
#include "lesson/lesson_files.h"
#include "program/path_text.h"
#include "program/windows_device_names.h"

namespace ombrivote::classroom {

namespace {

// Writes `text` into `path`, made owner-only as it is created: made with the
// usual rights and narrowed afterwards, it could be opened by another user
// in between and read through that handle once the names are written.
std::string WriteInto(const std::filesystem::path& path, std::string_view lead, std::string_view text)
{
    // Failing here is not final (it may exist already): the open below
    // says what is wrong.
    std::string ignored;
    lesson::CreateOwnerOnlyFile(path, ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return std::strerror(errno);
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    if (error)
        return error.message();
    file.write(lead.data(), static_cast<std::streamsize>(lead.size()));
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file)
        return "the write failed (is the disk full?)";
    return {};
}

}  // namespace

std::string WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text, std::string_view fileLead)
{
    // An export goes into a file; a name Windows keeps for a device is
    // refused before anything opens it.
    if (const std::string device = console::output_system::ReservedDeviceName(Shown(path)); !device.empty())
        return DeviceIsNoFile(device);
    // A file that is there already (a gradebook filled in place, last
    // week's export) is replaced only once the new one is whole: written
    // beside it and renamed over it, so that a full disk or a pulled USB
    // stick leaves the old one as it was. Anything else but a regular file
    // (a terminal, a pipe) is written as it is.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return WriteInto(path, {}, text);
    std::filesystem::path beside = path;
    beside += ".part";
    // Whether the leftover goes is not told: the cause told is the failure's.
    std::error_code ignored;
    std::filesystem::remove(beside, ignored);
    if (std::string why = WriteInto(beside, fileLead, text); !why.empty()) {
        std::filesystem::remove(beside, ignored);
        return why;
    }
    std::filesystem::rename(beside, path, error);
    if (error) {
        std::filesystem::remove(beside, ignored);
        return error.message();
    }
    return {};
}

}  // namespace ombrivote::classroom
