// ombrivote-votes: the CPU of an idle run of 10 s (polling, no votes).
// First the vote log in this process on the simulated base with the
// system's console pump; then, where FUSE and a mount namespace can be had
// (root), the program itself as a child process against a served hidraw
// node, its CPU from the kernel's accounting. Target: under 1 % of a core.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/process_cpu.h"
#include "console/system_console.h"
#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/base_frames.h"
#include "tests/support/child_program.h"
#include "tests/support/hid_descriptors.h"
#include "votelog/vote_log.h"

namespace ombrivote {
namespace {

constexpr double RunSeconds = 10;

void InProcess()
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    console::SystemConsole console;
    SteadyClock clock;
    BaseStack stack(bus, console, clock);
    votelog::VotesOptions options;
    options.durationSeconds = RunSeconds;
    std::ostringstream outStream, err;
    votelog::StreamOutput out(outStream);
    votelog::VoteLog log(options, nullptr,
                         {stack.link, stack.comms, stack.api, console, clock,
                          [] { return console::LocalTimestamp(std::chrono::system_clock::now()); }},
                         out, err, true);
    const double cpuStart = bench::ProcessCpuSeconds();
    const double wallStart = clock.NowMs();
    log.Run();
    const double cpu = bench::ProcessCpuSeconds() - cpuStart;
    const double wall = (clock.NowMs() - wallStart) / 1000;
    std::printf("  vote log in process, simulated base          %14.3f  %8.2f  %5zu\n", 100 * cpu / wall, wall,
                testing::VoteRequestsReceived(base));
}

void AsChildProcess()
{
    sim::SimulatedBase base;
    testing::FuseHidraw::Node node;
    node.number = 0;
    node.vendorID = sim::SimulatedBase::VendorID;
    node.productID = sim::SimulatedBase::ProductID;
    node.descriptor = testing::descriptors::Base();
    node.base = &base;
    std::string whyNot;
    const auto fixture = testing::FuseHidraw::Mount({node}, whyNot);
    if (!fixture) {
        std::printf("  ombrivote-votes through hidraw: skipped, FUSE unavailable: %s\n", whyNot.c_str());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    testing::ChildProgram child(*fixture, OMBRIVOTE_VOTES_PATH, {"--duration", std::to_string(RunSeconds)},
                                std::filesystem::temp_directory_path());
    const testing::Finished finished = child.Wait();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (finished.status != 0) {
        std::printf("  ombrivote-votes through hidraw: skipped, the run failed (status %d): %s\n", finished.status,
                    finished.err.c_str());
        return;
    }
    std::printf("  ombrivote-votes through hidraw (child)       %14.3f  %8.2f  %5zu\n",
                100 * finished.cpuSeconds / wall, wall, testing::VoteRequestsReceived(base));
}

}  // namespace
}  // namespace ombrivote

int main()
{
    std::printf("idle run of %.0f s, no votes                    CPU (%% of one core)  wall (s)  polls\n",
                ombrivote::RunSeconds);
    ombrivote::InProcess();
    ombrivote::AsChildProcess();
    std::printf("  target: under 1 %% of one core\n");
    return 0;
}
