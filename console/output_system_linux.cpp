// The output file's system calls on Linux.
#include "console/output_system.h"
#include "console/writable_wait_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ombrivote::console::output_system {

namespace {

// Device and inode together: an inode number is unique only within its device.
FileIdentity IdentityFrom(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

OpenedFile OpenToAppend(const std::string& path, bool mustBeNew)
{
    // Read access only for what is (or will be) a regular file: a FIFO
    // opened for reading would be its own reader.
    struct stat before {};
    // A stat that fails for whatever reason counts as a missing file; the open below then reports
    // the real error.
    const bool exists = ::stat(path.c_str(), &before) == 0;
    const int access = !exists || S_ISREG(before.st_mode) ? O_RDWR : O_WRONLY;
    // O_APPEND puts each write at the current end, also after Truncate has cut the file. O_NOCTTY
    // keeps a terminal given as the output from becoming the controlling one. With O_EXCL an
    // existing path fails with EEXIST.
    const int flags = access | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | (mustBeNew ? O_EXCL : 0);
    OpenedFile opened;
    // Opening a FIFO waits for a reader, and a signal can interrupt that wait. A file created here
    // is readable and writable by its owner only.
    do
        opened.descriptor = ::open(path.c_str(), flags, 0600);
    while (opened.descriptor < 0 && errno == EINTR);
    if (opened.descriptor < 0) {
        opened.error = errno;
        return opened;
    }
    // Asked of the descriptor, since the path may have come to name another file after the first
    // stat.
    struct stat status {};
    if (::fstat(opened.descriptor, &status) != 0) {
        // Kept before the close, which may change errno.
        opened.error = errno;
        ::close(opened.descriptor);
        opened.descriptor = -1;
        return opened;
    }
    opened.regular = S_ISREG(status.st_mode);
    opened.identity = IdentityFrom(status);
    return opened;
}

std::string ReservedDeviceName(const std::string&)
{
    return {};
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return IdentityFrom(status);
}

std::int64_t SizeOf(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : -1;
}

// pread leaves the descriptor's position alone. It may return fewer bytes than asked before the
// end, so only 0 means the end.
std::int64_t ReadOnce(int descriptor, std::int64_t offset, char* data, std::size_t size)
{
    ssize_t n;
    do
        n = ::pread(descriptor, data, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

// -1 with EINTR means here that a stop was requested and the output took nothing more within the
// grace time, so a caller must not simply try again. A pipe takes at most PIPE_BUF bytes a call.
std::int64_t WriteOnce(int descriptor, const char* data, std::size_t size)
{
    // A FIFO nobody reads must not hold Ctrl-C.
    return WriteUnlessStopped(descriptor, data, size);
}

bool Truncate(int descriptor, std::int64_t size)
{
    int result;
    do
        result = ::ftruncate(descriptor, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void Close(int descriptor)
{
    ::close(descriptor);
}

std::string ErrorText(int error)
{
    return std::strerror(error);
}

}  // namespace ombrivote::console::output_system
