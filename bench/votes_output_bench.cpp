// ombrivote-votes: the cost of printing. One poll of 770 votes (55 vote
// packets of 14 records, the most one collection takes) collected from the
// simulated base and printed as CSV and as JSON lines, with and without a
// roster; the lines go to a stream that drops them, so the terminal's own
// cost is left out. Target: under 200 us per poll.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "program/remote_id_code.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/sim_rig.h"
#include "votelog/vote_log.h"
#include "votelog/vote_record.h"

namespace ombrivote {
namespace {

// Each pass queues ready-made packets on the simulated base, lets CollectVotes bring them into the
// store and has VoteLog print that store into a buffer that keeps nothing. PrintPoll holds the
// whole path, and the BM_ functions only choose the format, the roster and whether collecting is
// timed too. The base, the stack and the log live through all passes, so the packet count is set
// back before each collection.
class DroppingBuffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    // Single characters come here, as the buffer has no put area. The base class would return eof,
    // which marks the stream bad and makes later output stop early, so the cost of formatting
    // would be lost from the figure.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// Both event calls return at once, so the console adds no waiting of its own to the timed path.
class ConsoleOnPump final : public console::ConsoleEvents {
public:
    void ProcessPendingEvents() override {}
    void WaitForEvents(double) override {}
    bool StopRequested() const override { return false; }
    bool TakeCountRequest() override { return false; }
};

// Gives every vote a remote of its own: packet k, record j has offset k * 14 + j, so k = 2, j = 3
// gives 31. With 55 packets the offsets run from 0 to 769. The first argument is 1 for all packets
// but the last, which has 0.
std::vector<sim::Report> Packets()
{
    std::vector<sim::Report> packets;
    for (int k = 0; k < BaseCommunications::CollectAttempts; ++k) {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> records;
        for (int j = 0; j < 14; ++j)
            records.emplace_back(static_cast<std::uint8_t>('a' + j % 6), 0x100000 + k * 14 + j);
        packets.push_back(testing::VotePacketReport(k + 1 < BaseCommunications::CollectAttempts ? 1 : 0,
                                                    static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k + 1),
                                                    records));
    }
    return packets;
}

void PrintPoll(benchmark::State& state, bool json, bool withRoster, bool collect)
{
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);
    ConsoleOnPump console;
    SteadyClock clock;
    BaseStack stack(bus, console, clock);
    stack.link.OpenBaseDevice();

    // Half the class on the roster.
    std::string rosterText;
    // Only even offsets are listed, 385 names, so lookups both hit and miss.
    for (int k = 0; k < 770; k += 2)
        rosterText += IdCodeText(0x100000 + k) + ",Pupil number " + std::to_string(k) + "\n";
    // Declared before the log, which is given a pointer to it, and so destroyed after it.
    const roster::Roster roster = *roster::Roster::Parse(rosterText).roster;

    votelog::VotesOptions options;
    options.json = json;
    DroppingBuffer dropping;
    std::ostream outStream(&dropping), err(&dropping);
    votelog::StreamOutput out(outStream);
    // The time stamp is a fixed text, which keeps reading and formatting the local time out of the
    // figure.
    votelog::VoteLog log(options, withRoster ? &roster : nullptr,
                         {stack.link, stack.comms, stack.api, console, clock,
                          [] { return std::string("2026-12-22T09:15:02.345+01:00"); }},
                         out, err, false);
    const std::vector<sim::Report> packets = Packets();

    std::int64_t printed = 0;
    for (auto _ : state) {
        // Without `collect` only PrintStore is timed; with it, queueing the packets counts as well
        // as collecting them.
        if (!collect)
            state.PauseTiming();
        for (const sim::Report& packet : packets)
            base.QueueRawReport(packet);
        // The same packets, numbered from 0, come again in every pass, so the expected number has
        // to start from 0 too.
        stack.comms.ExpectedPacket = 0;
        stack.comms.CollectVotes();
        if (!collect)
            state.ResumeTiming();
        log.PrintStore(false);
    }
    // Guards the figures against votes lost or printed twice: 100 passes must give exactly 77,000.
    printed = log.VotesPrinted();
    if (printed != 770 * static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a poll did not print 770 votes");
    state.counters["votes/poll"] = 770;
}

void BM_PrintCsv(benchmark::State& state)
{
    PrintPoll(state, false, false, false);
}
void BM_PrintJson(benchmark::State& state)
{
    PrintPoll(state, true, false, false);
}
void BM_PrintCsvWithRoster(benchmark::State& state)
{
    PrintPoll(state, false, true, false);
}
void BM_PrintJsonWithRoster(benchmark::State& state)
{
    PrintPoll(state, true, true, false);
}
// Never pauses the timer, so set against BM_PrintCsv it shows what queueing and collecting add.
void BM_CollectAndPrintCsv(benchmark::State& state)
{
    PrintPoll(state, false, false, true);
}
void BM_CollectAndPrintJson(benchmark::State& state)
{
    PrintPoll(state, true, false, true);
}

// Microseconds, the unit of the target, so the figures compare with it directly.
BENCHMARK(BM_PrintCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintCsvWithRoster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintJsonWithRoster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectAndPrintCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectAndPrintJson)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrivote

BENCHMARK_MAIN();
