// Waiting for a child process that a test forked, within a limit of its own,
// and looking at what it waits in.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace ombrivote::testing {

// The wait status of the child `pid` once it has ended. One still running
// after `limit` is killed, and the test fails saying so; the status then
// says it was killed.
inline int WaitForChild(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0 && errno != EINTR) {
            ADD_FAILURE() << "cannot wait for the child process " << pid << ": " << std::strerror(errno);
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the child process " << pid << " was still running after " << limit.count()
                          << " ms and was killed";
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Whether the process `pid` has called `openat` and waits in it (x86-64 and
// arm64 numbers); false where the kernel does not tell.
inline bool WaitsInOpen(pid_t pid)
{
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    syscall >> number;
#if defined(__x86_64__)
    return number == 257;
#elif defined(__aarch64__)
    return number == 56;
#else
    return false;
#endif
}

}  // namespace ombrivote::testing
