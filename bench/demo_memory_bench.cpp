// Peak resident memory of the demo while it polls: starts ombrivote-demo on
// Qt's offscreen platform, lets it poll the simulated base for 60 s (or the
// seconds given as the one argument), and prints its VmHWM, VmRSS and CPU
// time along the way. Plain program; the demo is ended with SIGTERM.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A "VmHWM:" / "VmRSS:" line of /proc/<pid>/status, in kB; -1 if missing.
long StatusKb(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
}

// User plus system CPU time of the process, in seconds.
double CpuSeconds(pid_t pid)
{
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string field; fields >> field;)
        f.push_back(field);
    if (f.size() < 13)
        return -1;
    // utime and stime are fields 14 and 15 of the whole line: 12 and 13 here.
    const double ticks = std::stod(f[11]) + std::stod(f[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(OMBRIVOTE_DEMO_PATH, "ombrivote-demo", static_cast<char*>(nullptr));
        std::perror("exec " OMBRIVOTE_DEMO_PATH);
        _exit(127);
    }

    std::printf("ombrivote-demo, offscreen, polling the simulated base for %d s\n", seconds);
    std::printf("%6s  %10s  %10s  %12s\n", "t (s)", "VmHWM (kB)", "VmRSS (kB)", "CPU time (s)");
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (int t = 1; t <= seconds; ++t) {
        std::this_thread::sleep_until(start + std::chrono::seconds(t));
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::printf("the demo ended early (status %d)\n", status);
            return 1;
        }
        if (t == 1 || t == 5 || t % 10 == 0 || t == seconds)
            std::printf("%6d  %10ld  %10ld  %12.2f\n", t, StatusKb(pid, "VmHWM"), StatusKb(pid, "VmRSS"),
                        CpuSeconds(pid));
        std::fflush(stdout);
    }
    std::printf("peak resident memory after %d s of polling: %ld kB\n", seconds, StatusKb(pid, "VmHWM"));
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return 0;
}
