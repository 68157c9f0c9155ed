// The Linux side of the console: signals through a self-pipe (an eventfd)
// that a wait polls, local time from localtime_r, the hidraw backend.
#include "votelog/system_console.h"
#include "votelog/console_requests.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include "link/api_usb_linux.h"

namespace ombrivote::votelog {

namespace {

// Written to by the handlers.
int g_wakeFd = -1;

// Runs inside a signal handler, so it keeps to write, which is async-signal-safe, and puts errno
// back for the code it interrupted. An eventfd takes 8 bytes at a time; a write refused because
// the counter is full loses nothing, as the descriptor is readable already.
void Wake()
{
    const std::uint64_t one = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(g_wakeFd, &one, sizeof one);
    errno = saved;
}

void OnStopSignal(int)
{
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
    Install(SIGINT, OnStopSignal);
    Install(SIGTERM, OnStopSignal);
    Install(SIGUSR1, OnCountSignal);
    Install(SIGPIPE, SIG_IGN);
}

SystemConsole::~SystemConsole()
{
    // The handlers go before the descriptor is closed, so that a late signal does not write to a
    // closed or reused one.
    Install(SIGINT, SIG_DFL);
    Install(SIGTERM, SIG_DFL);
    Install(SIGUSR1, SIG_DFL);
    Install(SIGPIPE, SIG_DFL);
    ::close(g_wakeFd);
    g_wakeFd = -1;
}

void SystemConsole::ProcessPendingEvents()
{
    // One read takes the whole counter and sets it to zero, so several signals collapse into one
    // wake; with none pending the read returns at once.
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t taken = ::read(g_wakeFd, &wakes, sizeof wakes);
}

void SystemConsole::WaitForEvents(double timeoutMs)
{
    // Written as a negation so that NaN returns too.
    if (!(timeoutMs > 0))
        return;
    // Split for timespec: 1234.5 ms gives 1 s and 234,500,000 ns.
    const double seconds = std::floor(timeoutMs / 1000);
    const timespec timeout{static_cast<time_t>(seconds), static_cast<long>((timeoutMs - seconds * 1000) * 1e6)};
    pollfd wake{g_wakeFd, POLLIN, 0};
    ::ppoll(&wake, 1, &timeout, nullptr);
}

LocalTime LocalTimeOf(std::time_t t)
{
    LocalTime local;
    ::localtime_r(&t, &local.fields);
    // Seconds east of UTC become minutes: 3600 gives 60, -12600 gives -210.
    local.offsetMinutes = local.fields.tm_gmtoff / 60;
    return local;
}

SystemKeys SystemConsoleKeys()
{
    return {"SIGUSR1"};
}

std::unique_ptr<API_USB::Backend> MakeSystemHidBackend()
{
    return std::make_unique<API_USB::LinuxHidraw>();
}

}  // namespace ombrivote::votelog
