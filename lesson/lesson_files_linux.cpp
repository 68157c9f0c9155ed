#include "lesson/lesson_files.h"
#include "program/path_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "lesson/lesson_folder.h"
#include "program/outside_file.h"

namespace ombrivote::lesson {

namespace {

// The files this process holds locked, by device and inode. Closing any
// descriptor of a file lets go of every POSIX lock the process holds on it,
// SQLite's included, so no descriptor is opened on a file locked here.
using FileID = std::pair<dev_t, ino_t>;
std::mutex lockedMutex;
std::set<FileID> locked;

class FlockLock final : public FileLock {
public:
    FlockLock(std::unique_ptr<OutsideFile> file, FileID id) : m_file(std::move(file)), m_id(id) {}
    ~FlockLock() override
    {
        m_file.reset();
        const std::lock_guard<std::mutex> guard(lockedMutex);
        locked.erase(m_id);
    }

private:
    std::unique_ptr<OutsideFile> m_file;
    FileID m_id;
};

}  // namespace

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

NewFile CreateOwnerOnlyFile(const std::filesystem::path& file, std::string& why)
{
    // O_EXCL follows no link: a link to nothing takes the name too.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        if (error != EEXIST) {
            why = SystemErrorText(error);
            return NewFile::Failed;
        }
        struct stat status {};
        why = ::lstat(file.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && ::stat(file.c_str(), &status) != 0
                  ? "it is a link to a file that is not there; remove the link or give another name"
                  : "it exists already";
        return NewFile::Taken;
    }
    // The umask may have taken bits away, never added any; set it exactly.
    ::fchmod(fd, 0600);
    ::close(fd);
    return NewFile::Made;
}

std::unique_ptr<FileLock> FileLock::Take(const std::filesystem::path& file, Outcome& outcome, std::string& why)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        outcome = Outcome::Failed;
        why = SystemErrorText(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        outcome = Outcome::Failed;
        why = NotARegularFile(Shown(file));
        return nullptr;
    }
    const FileID id{status.st_dev, status.st_ino};
    const std::lock_guard<std::mutex> guard(lockedMutex);
    if (locked.count(id) != 0) {
        outcome = Outcome::HeldElsewhere;
        why = "locked";
        return nullptr;
    }
    // Through the outside files' reader: a FIFO or a device given as the
    // lesson is refused, never waited on.
    std::unique_ptr<OutsideFile> opened = OutsideFile::Open(Shown(file), why);
    if (!opened) {
        outcome = Outcome::Failed;
        return nullptr;
    }
    if (::flock(static_cast<int>(opened->Native()), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        outcome = error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        why = SystemErrorText(error);
        return nullptr;
    }
    outcome = Outcome::Taken;
    locked.insert(id);
    return std::make_unique<FlockLock>(std::move(opened), id);
}

std::tm LocalTimeOf(UnixMs time)
{
    const std::time_t seconds = static_cast<std::time_t>(time / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

bool MakeLessonFolder(const std::filesystem::path& folder, std::string& why)
{
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make the folder " + QuotedFileName(Shown(made)) + ": " + SystemErrorText(errno);
            return false;
        }
    }
    return true;
}

// An empty path means that neither variable gave a usable folder.
std::filesystem::path DefaultLessonFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative path.
    if (data && *data == '/')
        return std::filesystem::path(data) / "ombrivote" / "lessons";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ombrivote" / "lessons";
    return {};
}

}  // namespace ombrivote::lesson
