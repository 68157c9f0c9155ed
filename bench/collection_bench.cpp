// One full collection: 55 queued vote packets of 14 records (770 votes)
// taken from the simulated base and stored. Target: under 20 us each.
#include <benchmark/benchmark.h>

#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/real_time_pump.h"

namespace ombrivote {
namespace {

// Builds one report per collect attempt. Each is zero-filled at the input report's full length,
// then given a header in bytes 1 to 7 and 14 four-byte records from byte 8, the last ending at
// byte 63.
std::vector<sim::Report> Packets()
{
    std::vector<sim::Report> packets;
    for (int k = 0; k < BaseCommunications::CollectAttempts; ++k) {
        sim::Report packet(sim::SimulatedBase::InputReportByteLength, 0);
        packet[1] = 0x02, packet[2] = 0x18;
        // 1 on each packet but the last, which carries 0.
        packet[3] = k + 1 < BaseCommunications::CollectAttempts ? 1 : 0;
        // Bytes 5 and 6 hold this packet's index and the next one's: 0 and 1 in the first packet.
        packet[5] = static_cast<std::uint8_t>(k);
        packet[6] = static_cast<std::uint8_t>(k + 1);
        packet[7] = 14;
        for (int j = 0; j < 14; ++j) {
            // k * 14 + j differs for each record, so no remote repeats within a collection. For k
            // = 1, j = 2 it is 0x100010, stored high byte first as 10 00 10 after the key 'c'.
            const int remote = 0x100000 + k * 14 + j;
            packet[8 + 4 * j] = static_cast<std::uint8_t>('a' + j % 6);
            packet[9 + 4 * j] = static_cast<std::uint8_t>(remote >> 16);
            packet[10 + 4 * j] = static_cast<std::uint8_t>(remote >> 8);
            packet[11 + 4 * j] = static_cast<std::uint8_t>(remote);
        }
        packets.push_back(std::move(packet));
    }
    return packets;
}

void BM_CollectVotes55x14(benchmark::State& state)
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    testing::RealTimePump pump;  // a collection never waits
    BaseStack stack(bus, pump);
    stack.link.OpenBaseDevice();
    const std::vector<sim::Report> packets = Packets();

    for (auto _ : state) {
        // Queueing and resetting stay outside the timed part, which is CollectVotes alone.
        state.PauseTiming();
        for (const sim::Report& packet : packets)
            base.QueueRawReport(packet);
        stack.comms.Votes.VoteCount = 0;
        // Back to 0 to match the index in byte 5 of the first packet, since the same packets are
        // queued again in each iteration.
        stack.comms.ExpectedPacket = 0;
        state.ResumeTiming();

        stack.comms.CollectVotes();
        benchmark::DoNotOptimize(stack.comms.Votes.VoteCount);
    }
    // The count is reset in each iteration, so this checks the last collection only: 55 * 14 =
    // 770.
    if (stack.comms.Votes.VoteCount != 770)
        state.SkipWithError("the collection did not store 770 votes");
    state.counters["votes"] = stack.comms.Votes.VoteCount;
    // kIsRate divides the votes of all iterations by the measured time.
    state.counters["votes_per_s"] = benchmark::Counter(770.0 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CollectVotes55x14)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrivote

BENCHMARK_MAIN();
