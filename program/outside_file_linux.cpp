// Outside files on Linux: looked at with stat before they are opened, so
// that no device is ever opened; opened with O_NONBLOCK (a FIFO's open
// would wait for a writer) and O_NOCTTY, then looked at again through the
// descriptor, since the path may have been replaced in between.
#include "program/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ombrivote {

namespace {

// What a file that is not a regular one is, for the cause.
std::string NotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return OutsideFileIsAFolder;
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "not a file";
    return std::string("not a regular file (") + kind + ")";
}

}  // namespace

std::string NotARegularFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    return S_ISREG(info.st_mode) ? std::string() : NotRegular(info.st_mode);
}

std::unique_ptr<OutsideFile> OutsideFile::Open(const std::string& path, std::string& why)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A socket or a terminal that does not open (ENXIO) is told by its
        // kind rather than by the system's words.
        const int error = errno;
        struct stat info {};
        why = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? NotRegular(info.st_mode)
                                                                         : std::strerror(error);
        return nullptr;
    }
    std::unique_ptr<OutsideFile> file(new OutsideFile(fd));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        why = NotRegular(info.st_mode);
        return nullptr;
    }
    return file;
}

OutsideFile::~OutsideFile()
{
    ::close(static_cast<int>(m_native));
}

std::uint64_t OutsideFile::Size() const
{
    struct stat info {};
    if (::fstat(static_cast<int>(m_native), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

std::int64_t OutsideFile::Read(char* into, std::size_t size, std::string& why)
{
    // O_NONBLOCK changes nothing for the reads of a regular file.
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(m_native), into, size);
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            why = std::strerror(errno);
            return -1;
        }
    }
}

}  // namespace ombrivote
