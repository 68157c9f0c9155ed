#include "classroom/output_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "lesson/lesson_files.h"

namespace ombrivote::classroom {

std::string WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text)
{
    // A new file is made owner-only as it is created: made with the usual
    // rights and narrowed afterwards, it could be opened by another user in
    // between and read through that handle once the names are written.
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
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file)
        return "the write failed (is the disk full?)";
    return {};
}

}  // namespace ombrivote::classroom
