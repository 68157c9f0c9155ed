#include "votelog/roster_file.h"

#include <windows.h>

#include "link/wide_text_windows.h"

namespace ombrivote::votelog {

namespace {

// The reason for a failed call, in the words the Linux build uses where
// they mean the same; a roster open in Excel is the common case of a
// sharing violation.
std::string Reason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "the file is open in another program (close it there first)";
    default:
        return "Windows error " + std::to_string(error);
    }
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

}  // namespace

RosterFileRead ReadRosterFile(const std::string& path)
{
    RosterFileRead read;
    const std::wstring widePath = win32::Widen(path);
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS (it would
    // say "access denied"); anything else is judged by what CreateFileW says.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        read.error = RosterIsAFolder;
        return read;
    }
    // Others may keep the file open for writing (a spreadsheet that has
    // saved it); a pipe or a device such as NUL opens without waiting and
    // is refused by its type.
    const FileHandle file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        read.error = Reason(GetLastError());
        return read;
    }
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        read.error = "not a regular file";
        return read;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        read.error = Reason(GetLastError());
        return read;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > MaxRosterBytes) {
        read.error = RosterTooLarge;
        return read;
    }
    // Up to one byte beyond the limit, whatever the size said.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
            read.error = Reason(GetLastError());
            return read;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
        if (bytes.size() > MaxRosterBytes) {
            read.error = RosterTooLarge;
            return read;
        }
    }
    read.bytes = std::move(bytes);
    return read;
}

}  // namespace ombrivote::votelog
