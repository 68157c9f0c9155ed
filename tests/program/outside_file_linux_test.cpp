// The outside files' reader on Linux: what no regular file is, each opened
// in a child process, so that an open that waits fails the test instead of
// holding it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "program/outside_file.h"
#include "tests/support/forked_child.h"

namespace ombrivote {
namespace {

namespace fs = std::filesystem;

// Runs `refused` in a child and expects it to end, at once and with true.
template <typename Refused>
void ExpectRefusedInAChild(const std::string& what, Refused refused)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0)
        ::_exit(refused() ? 0 : 1);
    const int status = testing::WaitForChild(pid, std::chrono::seconds(10));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " was not refused as it should be";
}

TEST(OutsideFileOnLinux, RefusesWhatIsNoRegularFileWithoutWaitingInItsOpen)
{
    const fs::path dir = fs::temp_directory_path() / ("ombrivote-outside-linux-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string socket = (dir / "socket").string();
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string linkToZero = (dir / "zero.csv").string();
    fs::create_symlink("/dev/zero", linkToZero);

    const struct {
        std::string path;
        std::string cause;
    } cases[] = {
        {fifo, "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {linkToZero, "not a regular file (a character device)"},
        {"/dev/tty", "not a regular file (a character device)"},
        {socket, "not a regular file (a socket)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NotARegularFile(c.path), c.cause) << c.path;
        // The open itself, as when the path is replaced after it was looked at.
        ExpectRefusedInAChild("the open of " + c.path, [&c] {
            std::string why;
            return !OutsideFile::Open(c.path, why) && why == c.cause;
        });
        ExpectRefusedInAChild("the read of " + c.path, [&c] {
            const OutsideFileRead read = ReadOutsideFile(c.path);
            return !read.bytes && read.error == c.cause;
        });
    }
    ::close(listening);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ombrivote
