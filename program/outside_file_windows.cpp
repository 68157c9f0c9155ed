// Outside files on Windows: a device name (CON, NUL, COM1, ... with any
// extension, or a path in \\.\) is refused by its name, before anything is
// opened, since opening a serial port or the console takes it; what opens
// is kept only when its type is a disk file. Others may keep the file open
// for writing (a spreadsheet that has saved it) or delete it meanwhile.
#include "program/outside_file.h"

#include <windows.h>

#include "link/wide_text_windows.h"
#include "program/windows_device_names.h"

namespace ombrivote {

namespace {

constexpr const char* NotRegularDevice = "not a regular file (a device)";

// The cause of a failed call, in the words the Linux build uses where they
// mean the same; a file open in Excel is the common case of a sharing
// violation.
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

}  // namespace

std::string NotARegularFile(const std::string& path)
{
    const std::wstring wide = win32::Widen(path);
    if (!WindowsDeviceName(path).empty())
        return NotRegularDevice;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Reason(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return OutsideFileIsAFolder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return NotRegularDevice;
    return {};
}

std::unique_ptr<OutsideFile> OutsideFile::Open(const std::string& path, std::string& why)
{
    const std::wstring wide = win32::Widen(path);
    if (!WindowsDeviceName(path).empty()) {
        why = NotRegularDevice;
        return nullptr;
    }
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS (it would
    // say "access denied").
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = OutsideFileIsAFolder;
        return nullptr;
    }
    const HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = Reason(GetLastError());
        return nullptr;
    }
    std::unique_ptr<OutsideFile> file(new OutsideFile(reinterpret_cast<std::intptr_t>(handle)));
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return file;
    case FILE_TYPE_PIPE:
        why = "not a regular file (a pipe)";
        return nullptr;
    default:
        why = NotRegularDevice;
        return nullptr;
    }
}

OutsideFile::~OutsideFile()
{
    CloseHandle(reinterpret_cast<HANDLE>(m_native));
}

std::uint64_t OutsideFile::Size() const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(m_native), &size))
        return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::int64_t OutsideFile::Read(char* into, std::size_t size, std::string& why)
{
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(m_native), into, static_cast<DWORD>(size), &got, nullptr)) {
        why = Reason(GetLastError());
        return -1;
    }
    return got;
}

}  // namespace ombrivote
