// Lessons: one poll of 770 votes committed to a lesson file, fsync
// included (target: under 10 ms), and the CPU of an idle lesson, a question
// open and no votes, polling every 200 ms for 10 s on the simulated base
// (target: under 1 % of a core). The lesson file is made in the folder
// given as the argument, else in the current folder: put it on a real disk,
// where fsync costs what it costs.
//   lesson_bench [FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/process_cpu.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "program/base_stack.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/base_frames.h"
#include "votelog/system_console.h"

namespace ombrivote::lesson {
namespace {

namespace fs = std::filesystem;

constexpr int VotesPerPoll = 770;
constexpr int Commits = 200;
constexpr double IdleSeconds = 10;

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

// A fresh lesson file in `folder`, removed with its -wal and -shm at the end.
struct BenchFile {
    explicit BenchFile(const fs::path& folder, const std::string& name) : path(folder / name) { Remove(); }
    ~BenchFile() { Remove(); }
    void Remove() const
    {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(fs::path(path) += suffix, ignored);
    }
    fs::path path;
};

bool CommitBench(const fs::path& folder)
{
    BenchFile file(folder, "lesson-bench-commit.lesson");
    Lesson lesson;
    lesson.className = "bench";
    LessonStore::Result made = LessonStore::Create(file.path, lesson);
    if (!made.store) {
        std::printf("commit bench: %s\n", made.error.c_str());
        return false;
    }
    std::vector<VoteRecord> poll;
    for (int k = 0; k < VotesPerPoll; ++k)
        poll.push_back({1,
                        1,
                        {1'766'570'000'000 + k, 0x100000 + k, "1000" + std::to_string(1000 + k),
                         static_cast<std::int16_t>(1 + k % 6)}});
    std::vector<double> ms;
    for (int n = 0; n < Commits; ++n) {
        const auto start = std::chrono::steady_clock::now();
        if (!made.store->CommitVotes(poll)) {
            std::printf("commit bench: %s\n", made.store->Error().c_str());
            return false;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("one poll of %d votes committed (WAL, synchronous=FULL), %d commits:\n", VotesPerPoll, Commits);
    std::printf("  median %.2f ms   p90 %.2f ms   p99 %.2f ms   max %.2f ms   (target: under 10 ms)\n",
                Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0));
    return true;
}

bool IdleBench(const fs::path& folder)
{
    BenchFile file(folder, "lesson-bench-idle.lesson");
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    votelog::SystemConsole console;
    SteadyClock clock;
    BaseStack stack(bus, console, clock);
    Lesson lesson;
    lesson.className = "bench";
    LessonStore::Result made = LessonStore::Create(file.path, lesson);
    if (!made.store) {
        std::printf("idle bench: %s\n", made.error.c_str());
        return false;
    }
    LessonEngine engine({stack.link, stack.comms, stack.api, clock,
                         [] {
                             return std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                 .count();
                         }},
                        *made.store, lesson, nullptr);
    if (!engine.Start() || !engine.OpenQuestion()) {
        std::printf("idle bench: the lesson did not start\n");
        return false;
    }
    const std::size_t requestsBefore = testing::VoteRequestsReceived(base);
    const double cpuStart = bench::ProcessCpuSeconds();
    const double wallStart = clock.NowMs();
    double next = wallStart;
    while (clock.NowMs() - wallStart < IdleSeconds * 1000) {
        next += LessonEngine::PollIntervalMs;
        // The driver's wait: events delivered, then sleep until the next poll.
        for (double left = next - clock.NowMs(); left > 0; left = next - clock.NowMs()) {
            console.ProcessPendingEvents();
            console.WaitForEvents(left);
        }
        engine.Poll();
    }
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    const double wall = (clock.NowMs() - wallStart) / 1000;
    std::printf("idle lesson, question open, no votes, %.0f s:\n", IdleSeconds);
    std::printf("  CPU %.3f %% of one core over %.2f s, %zu polls   (target: under 1 %%)\n", 100 * cpu / wall, wall,
                testing::VoteRequestsReceived(base) - requestsBefore);
    return true;
}

}  // namespace
}  // namespace ombrivote::lesson

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
    const bool ok = ombrivote::lesson::CommitBench(folder) && ombrivote::lesson::IdleBench(folder);
    return ok ? 0 : 1;
}
