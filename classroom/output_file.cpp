#include "classroom/output_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace ombrivote::classroom {

std::string WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view text)
{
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
