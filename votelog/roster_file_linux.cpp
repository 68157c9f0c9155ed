#include "votelog/roster_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ombrivote::votelog {

namespace {

// What a file that is not a regular one is, for the reason.
std::string NotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return RosterIsAFolder;
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "not a file";
    return std::string("not a regular file (") + kind + ")";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

RosterFileRead ReadRosterFile(const std::string& path)
{
    RosterFileRead read;
    struct stat info {};
    // Looked at before it is opened, so that no device is ever opened.
    if (::stat(path.c_str(), &info) != 0) {
        read.error = std::strerror(errno);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.error = NotRegular(info.st_mode);
        return read;
    }
    // The path may be replaced between stat and open: opened without
    // blocking (a FIFO's open would wait for a writer) and without becoming
    // the controlling terminal, then looked at again through the descriptor
    // itself. O_NONBLOCK changes nothing for the reads of a regular file.
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    const Descriptor file(fd);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        read.error = std::strerror(errno);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.error = NotRegular(info.st_mode);
        return read;
    }
    if (static_cast<unsigned long long>(info.st_size) > MaxRosterBytes) {
        read.error = RosterTooLarge;
        return read;
    }
    // Read up to one byte beyond the limit, whatever the size said: a file
    // that grows while it is read stays bounded too.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.error = std::strerror(errno);
            return read;
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > MaxRosterBytes) {
            read.error = RosterTooLarge;
            return read;
        }
    }
    read.bytes = std::move(bytes);
    return read;
}

}  // namespace ombrivote::votelog
