// The Linux side of the console: signals through a self-pipe (an eventfd)
// that a wait polls, local time from localtime_r, the hidraw backend.
#include "console/console_requests.h"
#include "console/system_console.h"
#include "console/writable_wait_linux.h"

#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include "link/api_usb_linux.h"

namespace ombrivote::console {

namespace {

// Written to by the handlers; -1 once the console is gone.
volatile sig_atomic_t g_wakeFd = -1;
// Set by SIGINT, the signal of Ctrl-C in a terminal.
volatile sig_atomic_t g_interrupted = 0;

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// How long output waits for a reader once a stop was requested.
constexpr int StopGraceMs = 1000;

void Wake()
{
    const int fd = g_wakeFd;
    if (fd < 0)
        return;
    const std::uint64_t one = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
    errno = saved;
}

void OnStopSignal(int signal)
{
    if (EndsAtOnceOnStop())
        ::_exit(EndAtOnceStatus());
    if (signal == SIGINT)
        g_interrupted = 1;
    RequestStop();
    Wake();
}

void OnCountSignal(int)
{
    RequestCount();
    Wake();
}

void Install(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

SystemConsole::SystemConsole()
{
    g_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (g_wakeFd < 0)
        throw std::runtime_error("eventfd failed");
    for (const int signal : StopSignals)
        Install(signal, OnStopSignal);
    Install(SIGUSR1, OnCountSignal);
    Install(SIGPIPE, SIG_IGN);
}

// The handlers stay; only the wake goes, with the signals held meanwhile so
// that no handler writes to a descriptor that is being closed.
SystemConsole::~SystemConsole()
{
    sigset_t held, before;
    sigemptyset(&held);
    for (const int signal : StopSignals)
        sigaddset(&held, signal);
    sigaddset(&held, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &held, &before);
    const int fd = g_wakeFd;
    g_wakeFd = -1;
    ::close(fd);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool SystemConsole::StoppedMidLine() const
{
    // The terminal's line discipline echoes ^C where the cursor stands;
    // every line of the program ends before a poll, so after ^C the cursor
    // is mid-line.
    return g_interrupted && ::isatty(STDERR_FILENO);
}

void SystemConsole::ProcessPendingEvents()
{
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t taken = ::read(g_wakeFd, &wakes, sizeof wakes);
}

void SystemConsole::WaitForEvents(double timeoutMs)
{
    if (!(timeoutMs > 0))
        return;
    const double seconds = std::floor(timeoutMs / 1000);
    const timespec timeout{static_cast<time_t>(seconds), static_cast<long>((timeoutMs - seconds * 1000) * 1e6)};
    pollfd wake{g_wakeFd, POLLIN, 0};
    ::ppoll(&wake, 1, &timeout, nullptr);
}

std::int64_t WriteUnlessStopped(int descriptor, const char* data, std::size_t size)
{
    struct stat status {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    while (!regular) {
        // After a stop the output is still written to while it takes more
        // (the last votes, the tally), waiting a second at most.
        const int wakeFd = g_wakeFd;
        pollfd fds[2] = {{descriptor, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        const bool stopped = StopWasRequested();
        const int ready = ::poll(fds, wakeFd >= 0 && !stopped ? 2 : 1, stopped ? StopGraceMs : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[0].revents != 0)
            break;
        if (stopped) {
            errno = EINTR;
            return -1;
        }
        // Woken by a request: a stop is seen at the next turn; the wake of
        // a count request is taken here, the request stays for the loop.
        if (!StopWasRequested()) {
            std::uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t taken = ::read(wakeFd, &wakes, sizeof wakes);
        }
    }
    // Once writable, a pipe takes PIPE_BUF bytes without blocking.
    ssize_t n;
    do
        n = ::write(descriptor, data, regular ? size : std::min<std::size_t>(size, PIPE_BUF));
    while (n < 0 && errno == EINTR);
    return n;
}

LocalTime LocalTimeOf(std::time_t t)
{
    LocalTime local;
    ::localtime_r(&t, &local.fields);
    local.offsetMinutes = local.fields.tm_gmtoff / 60;
    return local;
}

SystemKeys SystemConsoleKeys()
{
    return {"SIGUSR1", ""};
}

std::unique_ptr<API_USB::Backend> MakeSystemHidBackend()
{
    return std::make_unique<API_USB::LinuxHidraw>();
}

}  // namespace ombrivote::console
