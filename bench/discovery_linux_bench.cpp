// Through real system calls, on hidraw nodes served by FUSE:
// - discovery among 32 nodes, one of them the base (first, middle, last);
// - one full poll (GetVotes) through the base's node, with and without a
//   vote, and the requests it makes of the node, by kind (each one a
//   system call on the node: the program's write and presence test, the
//   reader's polls and reads).
// Needs FUSE (root here); without it, says so and exits 0.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "link/api_usb_linux.h"
#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "sim/simulated_base.h"
#include "tests/support/fuse_hidraw.h"
#include "tests/support/hid_descriptors.h"
#include "tests/support/real_time_pump.h"

namespace ombrivote {
namespace {

using testing::FuseHidraw;

constexpr unsigned NodeCount = 32;

// 32 nodes hidraw0..hidraw31: keyboards and mice, and the base at `baseAt`.
std::vector<FuseHidraw::Node> Nodes(unsigned baseAt, sim::SimulatedBase& base)
{
    std::vector<FuseHidraw::Node> nodes;
    for (unsigned n = 0; n < NodeCount; ++n) {
        FuseHidraw::Node node;
        node.number = n;
        if (n == baseAt) {
            node.vendorID = sim::SimulatedBase::VendorID;
            node.productID = sim::SimulatedBase::ProductID;
            node.descriptor = testing::descriptors::Base();
            node.base = &base;
        } else {
            node.vendorID = 0x046D;
            node.productID = static_cast<std::uint16_t>(0xC300 + n);
            node.descriptor =
                n % 2 ? testing::descriptors::BootKeyboard() : testing::descriptors::CompositeWithReportIDs();
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void SetPerIteration(benchmark::State& state, const FuseHidraw::Counts& counts)
{
    const auto perIteration = [](std::size_t n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["node_calls"] = perIteration(counts.Total());
    state.counters["opens"] = perIteration(counts.opens);
    state.counters["closes"] = perIteration(counts.releases);
    state.counters["ioctls"] = perIteration(counts.ioctls);
    state.counters["writes"] = perIteration(counts.writes);
    state.counters["reads"] = perIteration(counts.reads);
    state.counters["polls"] = perIteration(counts.polls);
}

void BM_DiscoveryAmong32Nodes(benchmark::State& state)
{
    const auto baseAt = static_cast<unsigned>(state.range(0));
    sim::SimulatedBase base;
    std::string whyNot;
    auto fixture = FuseHidraw::Mount(Nodes(baseAt, base), whyNot);
    if (!fixture) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    testing::RealTimePump pump;
    USB_Microchip link(backend, pump);

    fixture->ResetCounts();
    for (auto _ : state) {
        // A repeated discovery also closes the handles it replaces.
        if (!link.OpenBaseDevice()) {
            state.SkipWithError("the base was not found");
            return;
        }
    }
    SetPerIteration(state, fixture->AllCounts());
}
BENCHMARK(BM_DiscoveryAmong32Nodes)->ArgName("base_at")->Arg(0)->Arg(15)->Arg(31)->Unit(benchmark::kMicrosecond);

void BM_OnePollThroughNode(benchmark::State& state)
{
    const bool withVote = state.range(0) != 0;
    sim::SimulatedBase base;
    std::string whyNot;
    auto fixture = FuseHidraw::Mount(Nodes(7, base), whyNot);
    if (!fixture) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    testing::RealTimePump pump;
    BaseStack stack(backend, pump);
    if (!stack.api.FindBase()) {
        state.SkipWithError("the base was not found");
        return;
    }
    stack.api.StartPolling();
    stack.api.GetVotes();  // drains what start-up left queued

    std::uint32_t remote = 0x100000;
    fixture->ResetCounts();
    for (auto _ : state) {
        if (withVote)
            base.Press(remote++, 'b');
        benchmark::DoNotOptimize(stack.api.GetVotes());
        stack.comms.Votes.VoteCount = 0;
    }
    SetPerIteration(state, fixture->AllCounts());
}
BENCHMARK(BM_OnePollThroughNode)->ArgName("vote")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrivote

int main(int argc, char** argv)
{
    std::string whyNot;
    if (!ombrivote::testing::FuseAvailable(whyNot)) {
        std::printf("discovery_linux_bench: not run: %s\n", whyNot.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
