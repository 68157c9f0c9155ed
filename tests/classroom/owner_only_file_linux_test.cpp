// An export's file is never open to other users, not even for the moment
// between its creation and its first byte: an open made in that moment
// keeps its access when the rights are narrowed later. fanotify holds every
// open of a file in the folder until the test has looked at the file's
// rights as they are at that open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "classroom/owner_only_file.h"
#include "tests/support/file_text.h"
#include "tests/support/forked_child.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;

class RightsAtEveryOpen {
public:
    explicit RightsAtEveryOpen(const fs::path& folder)
    {
        m_fd = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (m_fd >= 0
            && ::fanotify_mark(m_fd, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd < 0)
            m_why = std::strerror(errno);
    }
    ~RightsAtEveryOpen() { Stop(); }

    bool Watching() const { return m_fd >= 0; }
    const std::string& Why() const { return m_why; }

    // Answers the opens (each allowed, its file's rights kept) until `done`
    // or 10 s have passed.
    void AnswerUntil(const std::atomic<bool>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            pollfd readable{m_fd, POLLIN, 0};
            if (::poll(&readable, 1, 50) <= 0)
                continue;
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                struct stat info {};
                if (::fstat(event->fd, &info) == 0)
                    rights.push_back(info.st_mode & 07777);
                const fanotify_response allow{event->fd, FAN_ALLOW};
                EXPECT_EQ(::write(m_fd, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
                ::close(event->fd);
            }
        }
        EXPECT_TRUE(done) << "the file was not written within 10 s";
    }
    // Closing the group lets every open still held go on.
    void Stop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    std::vector<mode_t> rights;

private:
    int m_fd = -1;
    std::string m_why;
};

TEST(ExportFile, IsTheOwnersOnlyFromItsCreation)
{
    const fs::path folder = fs::temp_directory_path() / ("ombrivote-export-rights-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path file = folder / "scores.csv";
    // With no umask, what the file is made with is what others get.
    const mode_t umaskBefore = ::umask(0);
    {
        RightsAtEveryOpen watch(folder);
        if (!watch.Watching()) {
            ::umask(umaskBefore);
            fs::remove_all(folder);
            GTEST_SKIP() << "fanotify is not available here (needs root): " << watch.Why();
        }
        std::atomic<bool> done = false;
        std::string error = "not written";
        std::thread writer([&] {
            error = WriteOwnerOnlyFile(file, "name,points\nAnn,3\n");
            done = true;
        });
        watch.AnswerUntil(done);
        watch.Stop();
        writer.join();
        ::umask(umaskBefore);
        EXPECT_EQ(error, "");
        ASSERT_FALSE(watch.rights.empty()) << "no open of the file was seen";
        for (const mode_t rights : watch.rights)
            EXPECT_EQ(rights, 0600u) << "an open found the file with rights 0" << std::oct << rights;
    }
    EXPECT_EQ(testing::FileText(file), "name,points\nAnn,3\n");
    fs::remove_all(folder);
}

// A file that is there already is replaced only once the new one is whole;
// a write that fails (here: over the file size limit) leaves it as it was.
TEST(ExportFile, AnExistingFileIsReplacedOnlyWhole)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ombrivote-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "gradebook.csv";
    {
        std::ofstream(file) << "Student,SIS User ID\nAnn,1001\n";
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteOwnerOnlyFile(file, std::string(4096, 'x')).empty() ? 0 : 1);
    }
    const int status = testing::WaitForChild(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the failed write was reported as done";
    EXPECT_EQ(testing::FileText(file), "Student,SIS User ID\nAnn,1001\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "gradebook.csv.part"));

    EXPECT_EQ(WriteOwnerOnlyFile(file, "Student,SIS User ID,Lesson\nAnn,1001,3\n"), "");
    EXPECT_EQ(testing::FileText(file), "Student,SIS User ID,Lesson\nAnn,1001,3\n");
    std::filesystem::remove_all(folder);
}

// A file that may not be replaced (chattr +i, which needs root): the cause
// told is the rename's, not that of clearing away what was written beside.
TEST(ExportFile, AFileThatMayNotBeReplacedIsToldWithItsCause)
{
    const fs::path folder = fs::temp_directory_path() / ("ombrivote-export-fixed-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path file = folder / "scores.csv";
    std::ofstream(file) << "name,points\n";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                       && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    const std::string why = std::strerror(errno);
    if (!fixed) {
        ::close(fd);
        fs::remove_all(folder);
        GTEST_SKIP() << "the file cannot be made immutable here: " << why;
    }

    const std::string error = WriteOwnerOnlyFile(file, "name,points\nAnn,3\n");
    const std::string after = testing::FileText(file);
    const bool leftover = fs::exists(folder / "scores.csv.part");
    flags &= ~FS_IMMUTABLE_FL;
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
    fs::remove_all(folder);

    EXPECT_EQ(error, std::strerror(EPERM));
    EXPECT_EQ(after, "name,points\n");
    EXPECT_FALSE(leftover);
}

}  // namespace
}  // namespace ombrivote::classroom
