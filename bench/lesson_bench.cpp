// Lessons: one poll of 770 votes committed to a lesson file, fsync
// included (target: under 10 ms), and the CPU of an idle lesson, a question
// open and no votes, polling every 200 ms for 10 s on the simulated base
// (target: under 1 % of a core). The commits are timed twice: with the
// log's checkpoint in the commit that fills it to 1000 pages, as SQLite's
// automatic checkpoint does, and with the checkpoint between polls, as the
// lesson engine does it (at a poll without votes), each counted apart. The lesson file is made in the folder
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
#include "console/system_console.h"
#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "program/base_stack.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/base_frames.h"

namespace ombrivote::lesson {
namespace {

namespace fs = std::filesystem;

constexpr int VotesPerPoll = 770;
// Enough that each p99 is 20 commits, and that the log fills some 15 times.
constexpr int Commits = 2000;
// Every tenth poll brings no votes: the engine checkpoints there.
constexpr int IdleEvery = 10;
constexpr std::size_t CheckpointFrames = 1000;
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

struct Figures {
    std::vector<double> plain;       // commits that ran no checkpoint
    std::vector<double> checkpoint;  // commits with one, or checkpoints alone
};

void Print(const char* what, const std::vector<double>& ms)
{
    if (ms.empty()) {
        std::printf("  %-34s none\n", what);
        return;
    }
    std::printf("  %-34s %5zu   median %6.2f ms   p90 %6.2f ms   p99 %6.2f ms   max %6.2f ms\n", what, ms.size(),
                Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 0.99), Percentile(ms, 1.0));
}

// `Commits` polls of votes into a fresh file; the checkpoint inside the
// commit that fills the log (`inCommit`) or at the next poll without votes.
bool TimeCommits(const fs::path& folder, bool inCommit, Figures& figures)
{
    BenchFile file(folder, "lesson-bench-commit.lesson");
    Lesson lesson;
    lesson.className = "bench";
    LessonStore::Result made = LessonStore::Create(file.path, lesson);
    if (!made.store) {
        std::printf("commit bench: %s\n", made.error.c_str());
        return false;
    }
    LessonStore& store = *made.store;
    std::vector<VoteRecord> poll;
    for (int k = 0; k < VotesPerPoll; ++k)
        poll.push_back({1,
                        1,
                        {1'766'570'000'000 + k, 0x100000 + k, "1000" + std::to_string(1000 + k),
                         static_cast<std::int16_t>(1 + k % 6)}});
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int n = 0; n < Commits; ++n) {
        if (!inCommit && n % IdleEvery == 0 && store.FramesToCheckpoint() >= CheckpointFrames) {
            const auto start = std::chrono::steady_clock::now();
            store.Checkpoint();
            figures.checkpoint.push_back(since(start));
        }
        const auto start = std::chrono::steady_clock::now();
        if (!store.CommitVotes(poll)) {
            std::printf("commit bench: %s\n", store.Error().c_str());
            return false;
        }
        const bool checkpointing = inCommit && store.FramesToCheckpoint() >= CheckpointFrames;
        if (checkpointing)
            store.Checkpoint();
        (checkpointing ? figures.checkpoint : figures.plain).push_back(since(start));
    }
    return true;
}

bool CommitBench(const fs::path& folder)
{
    Figures inCommit;
    Figures between;
    if (!TimeCommits(folder, true, inCommit) || !TimeCommits(folder, false, between))
        return false;
    std::printf("one poll of %d votes committed (WAL, synchronous=FULL), %d commits each (target: under 10 ms):\n",
                VotesPerPoll, Commits);
    std::printf(" the checkpoint in the commit that fills the log to %zu pages:\n", CheckpointFrames);
    Print("commits without a checkpoint", inCommit.plain);
    Print("commits with a checkpoint", inCommit.checkpoint);
    std::printf(" the checkpoint between polls, at a poll without votes (the lesson engine):\n");
    Print("commits", between.plain);
    Print("checkpoints, between polls", between.checkpoint);
    return true;
}

bool IdleBench(const fs::path& folder)
{
    BenchFile file(folder, "lesson-bench-idle.lesson");
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    console::SystemConsole console;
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
