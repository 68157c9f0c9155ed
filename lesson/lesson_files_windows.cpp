#include "lesson/lesson_files.h"

#include <windows.h>
#include <cstdlib>

#include "lesson/lesson_store.h"
#include "link/system_error_words_windows.h"

namespace ombrivote::lesson {

namespace {

// The lock is a byte range far beyond any data, so that it stands in the
// way of no read or write, SQLite's own included.
constexpr DWORD LockOffsetHigh = 0x7FFFFFF0;

class RangeLock final : public FileLock {
public:
    explicit RangeLock(HANDLE file) : m_file(file) {}
    ~RangeLock() override { ::CloseHandle(m_file); }

private:
    HANDLE m_file;
};

}  // namespace

std::string Shown(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path PathOfText(std::string_view utf8)
{
    // A narrow path would be read in the ANSI code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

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
    const HANDLE handle =
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        outcome = Outcome::Failed;
        why = SystemErrorText(static_cast<int>(::GetLastError()));
        return nullptr;
    }
    OVERLAPPED at{};
    at.Offset = 0;
    at.OffsetHigh = LockOffsetHigh;
    if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        outcome = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Outcome::HeldElsewhere : Outcome::Failed;
        why = SystemErrorText(static_cast<int>(error));
        return nullptr;
    }
    outcome = Outcome::Taken;
    return std::make_unique<RangeLock>(handle);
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
        why = "cannot make the folder '" + Shown(folder) + "': " + error.message();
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
