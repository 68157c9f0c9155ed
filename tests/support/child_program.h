// A program run as a child process in a mount namespace of its own, where
// the FUSE-served nodes stand at /sys and /dev, so that it finds the base
// exactly as on a machine, with its own default paths. Needs the right to
// make a mount namespace (root); without it the child exits with
// NoNamespace.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/fuse_hidraw.h"

namespace ombrivote::testing {

// The child's exit status when its namespace cannot be set up.
constexpr int NoNamespace = 125;

struct Finished {
    int status = -1;  // exit status, or -1 when it did not exit by itself
    std::string out;
    std::string err;
    double cpuSeconds = 0;  // user and system time of the child
};

inline std::string ReadAll(int fd)
{
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// What a child gets beyond the fixture's trees.
struct ChildSetup {
    // A /dev of its own that holds the fixture's nodes (as links) and the
    // null device, instead of the fixture's tree alone.
    bool withNullDevice = false;
    // Standard descriptors (0, 1, 2) closed when the program starts; the
    // output of a closed 1 or 2 is not captured.
    std::vector<int> closed;
    // Standard input a pipe that the test writes to (Write, CloseInput).
    bool withInput = false;
};

class ChildProgram {
public:
    static constexpr int LinkedNodes = 32;

    // Starts `program` with `arguments` in `workDir`, the fixture's trees
    // mounted over /sys and /dev.
    ChildProgram(const FuseHidraw& fixture, const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& workDir, const ChildSetup& setup = {})
    {
        const std::filesystem::path sysRoot =
            std::filesystem::path(fixture.SysfsClassRoot()).parent_path().parent_path();
        const std::string sys = sysRoot.string(), dev = fixture.DeviceRoot(), dir = workDir.string();
        // The links of a /dev of the child's own, from /dev/hidrawN to the
        // fixture's node (the fixture's folder cannot be listed; a link to
        // no node is never followed).
        std::vector<std::pair<std::string, std::string>> links;
        if (setup.withNullDevice) {
            for (int number = 0; number < LinkedNodes; ++number) {
                const std::string name = "hidraw" + std::to_string(number);
                links.emplace_back("/dev/" + name, dev + "/" + name);
            }
        }
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        int out[2], err[2], in[2] = {-1, -1};
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0
            || (setup.withInput && ::pipe2(in, O_CLOEXEC) != 0))
            throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here on.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(sys.c_str(), "/sys", nullptr, MS_BIND | MS_REC, nullptr) != 0)
                ::_exit(NoNamespace);
            if (setup.withNullDevice) {
                if (::mount("tmpfs", "/dev", "tmpfs", 0, "mode=755") != 0
                    || ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0)
                    ::_exit(NoNamespace);
                for (const auto& [link, node] : links) {
                    if (::symlink(node.c_str(), link.c_str()) != 0)
                        ::_exit(NoNamespace);
                }
            } else if (::mount(dev.c_str(), "/dev", nullptr, MS_BIND, nullptr) != 0) {
                ::_exit(NoNamespace);
            }
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            if (in[0] >= 0)
                ::dup2(in[0], STDIN_FILENO);
            for (const int descriptor : setup.closed)
                ::close(descriptor);
            if (::chdir(dir.c_str()) != 0)
                ::_exit(NoNamespace);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
        if (setup.withInput) {
            ::close(in[0]);
            m_in = in[1];
        }
    }

    ~ChildProgram()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        CloseInput();
    }

    void Signal(int signal) { ::kill(m_pid, signal); }
    // This end of the pipe of the child's standard output.
    int OutputDescriptor() const { return m_out; }
    pid_t Pid() const { return m_pid; }

    // Reads standard output until it holds `count` lines (or ends, or
    // `limit` passes), then closes this end of the pipe, as `| head` does.
    std::string ReadLinesAndClose(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < count
               && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{m_out, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                break;
            text.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(m_out);
        m_out = -1;
        return text;
    }

    // Writes `text` to the child's standard input (withInput).
    bool Write(const std::string& text)
    {
        std::size_t written = 0;
        while (m_in >= 0 && written < text.size()) {
            const ssize_t n = ::write(m_in, text.data() + written, text.size() - written);
            if (n <= 0)
                return false;
            written += static_cast<std::size_t>(n);
        }
        return m_in >= 0;
    }
    // Ends the child's standard input.
    void CloseInput()
    {
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
    }

    // Reads the child's standard output until it holds `text` after
    // `from`, the output ends or `limit` passes; the position just after
    // `text`, or nothing. What was read is kept for Output() and Wait().
    std::optional<std::size_t> WaitForOutput(const std::string& text, std::size_t from = 0,
                                             std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return WaitFor(m_out, m_outSoFar, text, from, limit);
    }
    // The same for the child's standard error.
    std::optional<std::size_t> WaitForError(const std::string& text, std::size_t from = 0,
                                            std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return WaitFor(m_err, m_errSoFar, text, from, limit);
    }
    const std::string& Output() const { return m_outSoFar; }

    // Waits for the end (killing the child after `limit`, which the end of
    // its standard error then says), then reads its output; the output of
    // a run here fits the pipes.
    Finished Wait(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        Finished finished;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        rusage usage{};
        bool killed = false;
        while (::wait4(m_pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::wait4(m_pid, &status, 0, &usage);
                killed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        finished.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        m_reaped = true;
        if (WIFEXITED(status))
            finished.status = WEXITSTATUS(status);
        finished.out = m_outSoFar + ReadAll(m_out);
        finished.err = m_errSoFar + ReadAll(m_err);
        if (killed)
            finished.err += "[the program ran " + std::to_string(limit.count()) + " s and was killed]\n";
        return finished;
    }

private:
    static std::optional<std::size_t> WaitFor(int fd, std::string& soFar, const std::string& text, std::size_t from,
                                              std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (const std::size_t at = soFar.find(text, from); at != std::string::npos)
                return at + text.size();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            soFar.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_out = -1, m_err = -1, m_in = -1;
    std::string m_outSoFar;  // read by WaitForOutput
    std::string m_errSoFar;  // read by WaitForError
};

}  // namespace ombrivote::testing
