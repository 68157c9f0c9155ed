// The Linux side of the console: signals through a self-pipe (an eventfd)
// that a wait polls, local time from localtime_r, the hidraw backend.
#include "votelog/system_console.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "link/api_usb_linux.h"

namespace ombrivote::votelog {

namespace {

// Written by the handlers, so plain lock-free atomics and a descriptor.
std::atomic<bool> g_stopRequested{false};
std::atomic<int> g_countRequests{0};
int g_wakeFd = -1;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void Wake()
{
    const std::uint64_t one = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(g_wakeFd, &one, sizeof one);
    errno = saved;
}

void OnStopSignal(int)
{
    g_stopRequested = true;
    Wake();
}

void OnCountSignal(int)
{
    ++g_countRequests;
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
    Install(SIGINT, SIG_DFL);
    Install(SIGTERM, SIG_DFL);
    Install(SIGUSR1, SIG_DFL);
    Install(SIGPIPE, SIG_DFL);
    ::close(g_wakeFd);
    g_wakeFd = -1;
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

bool SystemConsole::StopRequested() const
{
    return g_stopRequested;
}

bool SystemConsole::TakeCountRequest()
{
    int pending = g_countRequests.load();
    while (pending > 0) {
        if (g_countRequests.compare_exchange_weak(pending, pending - 1))
            return true;
    }
    return false;
}

std::string LocalTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const int milliseconds = static_cast<int>(duration_cast<std::chrono::milliseconds>(sinceEpoch - wholeSeconds).count());
    const std::time_t t = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    ::localtime_r(&t, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds,
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::unique_ptr<API_USB::Backend> MakeSystemHidBackend()
{
    return std::make_unique<API_USB::LinuxHidraw>();
}

}  // namespace ombrivote::votelog
