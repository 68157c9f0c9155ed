#include "lesson/lesson_files.h"
#include "program/path_text.h"

#include <windows.h>
#include <cstdlib>

#include "lesson/lesson_folder.h"
#include "link/system_error_words_windows.h"
#include "program/outside_file.h"

namespace ombrivote::lesson {

namespace {

// The lock is a byte range far beyond any data, so that it stands in the
// way of no read or write, SQLite's own included.
constexpr DWORD LockOffsetHigh = 0x7FFFFFF0;

class RangeLock final : public FileLock {
public:
    explicit RangeLock(std::unique_ptr<OutsideFile> file) : m_file(std::move(file)) {}

private:
    std::unique_ptr<OutsideFile> m_file;
};

}  // namespace

std::string SystemErrorText(int error)
{
    const std::string words = win32::SystemErrorWords(static_cast<DWORD>(error));
    return words.empty() ? "system error " + std::to_string(error) : words;
}

NewFile CreateOwnerOnlyFile(const std::filesystem::path& file, std::string& why)
{
    // The file takes the access rules of the user's own folder it is made in.
    const HANDLE handle =
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            why = "it exists already";
            return NewFile::Taken;
        }
        why = SystemErrorText(static_cast<int>(error));
        return NewFile::Failed;
    }
    ::CloseHandle(handle);
    return NewFile::Made;
}

std::unique_ptr<FileLock> FileLock::Take(const std::filesystem::path& file, Outcome& outcome, std::string& why)
{
    // Through the outside files' reader: a device or a pipe given as the
    // lesson is refused, never opened.
    std::unique_ptr<OutsideFile> opened = OutsideFile::Open(Shown(file), why);
    if (!opened) {
        outcome = Outcome::Failed;
        return nullptr;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(opened->Native());
    OVERLAPPED at{};
    at.Offset = 0;
    at.OffsetHigh = LockOffsetHigh;
    if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        outcome = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Outcome::HeldElsewhere : Outcome::Failed;
        why = SystemErrorText(static_cast<int>(error));
        return nullptr;
    }
    outcome = Outcome::Taken;
    return std::make_unique<RangeLock>(std::move(opened));
}

std::tm LocalTimeOf(UnixMs time)
{
    const std::time_t seconds = static_cast<std::time_t>(time / 1000);
    std::tm local{};
    ::localtime_s(&local, &seconds);
    return local;
}

bool MakeLessonFolder(const std::filesystem::path& folder, std::string& why)
{
    // Below %LOCALAPPDATA% a new folder inherits the user's own access rules.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        why = "cannot make the folder " + QuotedFileName(Shown(folder)) + ": " + error.message();
        return false;
    }
    return true;
}

std::filesystem::path DefaultLessonFolder()
{
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    if (local && *local)
        return std::filesystem::path(local) / L"Ombrivote" / L"lessons";
    return {};
}

}  // namespace ombrivote::lesson
