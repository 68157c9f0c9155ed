// The output file's system calls on Windows: the C runtime's descriptors
// on files opened by their UTF-16 names, and the file index for identity.
#include "console/output_system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "console/write_error_windows.h"
#include "link/wide_text_windows.h"
#include "program/windows_device_names.h"

namespace ombrivote::console::output_system {

namespace {

// The volume serial number stands for the device. The index comes in two 32-bit halves, widened
// before the shift, as shifting a 32-bit value by 32 is undefined: high 1 and low 2 give
// 0x100000002.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace

OpenedFile OpenToAppend(const std::string& path, bool mustBeNew)
{
    const std::wstring wide = win32::Widen(path);
    struct _stat64 before {};
    const bool exists = ::_wstat64(wide.c_str(), &before) == 0;
    const int access = !exists || (before.st_mode & _S_IFMT) == _S_IFREG ? _O_RDWR : _O_WRONLY;
    // Without _O_BINARY the runtime would write each LF as CR LF and take a 0x1A byte for the end
    // when reading, so sizes and offsets would no longer match the bytes written. _O_NOINHERIT
    // keeps child processes from holding the file open.
    const int flags = access | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT | (mustBeNew ? _O_EXCL : 0);
    OpenedFile opened;
    // _SH_DENYNO lets other programs open the file while this one writes to it.
    if (::_wsopen_s(&opened.descriptor, wide.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
        opened.error = errno;
        opened.descriptor = -1;
        return opened;
    }
    struct _stat64 status {};
    if (::_fstat64(opened.descriptor, &status) != 0) {
        // Kept before the close, which may change errno.
        opened.error = errno;
        ::_close(opened.descriptor);
        opened.descriptor = -1;
        return opened;
    }
    opened.regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    // The identity stays all zero for anything but a regular file, and when the system gives none;
    // zeros therefore identify no file.
    if (opened.regular) {
        // The handle is only borrowed: the descriptor owns it, and _close closes both.
        if (const auto identity = IdentityOfHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(opened.descriptor))))
            opened.identity = *identity;
    }
    return opened;
}

std::string ReservedDeviceName(const std::string& path)
{
    return WindowsDeviceName(path);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    // No access is asked for, which is enough to query the file, and all sharing is allowed, so a
    // file that is open elsewhere can still be identified. FILE_FLAG_BACKUP_SEMANTICS is what lets
    // CreateFileW open a directory.
    const HANDLE handle =
        ::CreateFileW(win32::Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    ::CloseHandle(handle);
    return identity;
}

std::int64_t SizeOf(int descriptor)
{
    struct _stat64 status {};
    return ::_fstat64(descriptor, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : -1;
}

// Unlike pread on Linux this takes two calls and moves the descriptor's position, so two threads
// must not read one descriptor at once. The count has to fit in an int, the runtime's limit for
// one read.
std::int64_t ReadOnce(int descriptor, std::int64_t offset, char* data, std::size_t size)
{
    // Appending seeks to the end before each write, so moving the position
    // here disturbs nothing.
    if (::_lseeki64(descriptor, offset, SEEK_SET) < 0)
        return -1;
    return ::_read(descriptor, data, static_cast<unsigned>(size));
}

// May write less than asked; the caller goes on from the count returned. As with reading, `size`
// has to fit in an int.
std::int64_t WriteOnce(int descriptor, const char* data, std::size_t size)
{
    const int written = ::_write(descriptor, data, static_cast<unsigned>(size));
    // A pipe whose reader has gone is EPIPE whichever system error says so;
    // the C runtime maps some of them to EINVAL.
    if (written < 0 && _doserrno != 0 && WriteErrno(_doserrno) == EPIPE)
        errno = EPIPE;
    return written;
}

bool Truncate(int descriptor, std::int64_t size)
{
    // _chsize_s returns the error code itself, 0 for success, and takes a 64-bit size, so files
    // over 2 GB can be cut.
    return ::_chsize_s(descriptor, size) == 0;
}

void Close(int descriptor)
{
    ::_close(descriptor);
}

std::string ErrorText(int error)
{
    return std::strerror(error);
}

}  // namespace ombrivote::console::output_system
