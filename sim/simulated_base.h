// A device-side model of the base, for tests, benchmarks and the demo.
//
// The bytes the program sends and the vote packet layout are the base's
// protocol; what the model makes of each command beyond its bytes (which
// commands start or stop polling, when it answers, how it numbers and
// re-sends packets) is this model's own reading, not the base's firmware.
//
// Model:
// - Every output report received is kept, in order, report ID included.
// - Awaited commands (0x10, 0x11, 0x16, 0x17 03, 0x17 05) are answered with
//   one input report 00 02 <code> 00 ...; the program only counts it.
// - 0x11 starts polling, 0x16 stops it; 0x17 03 restarts packet numbering
//   and forgets the votes not yet delivered; 0x10 sets the frequency pair;
//   0x13 / 0x14 write LCD line 1 / 2 (16 Windows-1252 bytes).
// - A remote's press is taken while the base polls and stays pending until
//   delivered. A vote request 01 17 01 nn 04 confirms the packets of the last
//   answer up to the one whose next number is nn, then answers with packets
//   numbered from nn, each naming the next number, at most 14 records each,
//   the more-packets flag 1 on all but the last. With nothing pending it
//   answers with one empty packet nn -> nn, flag 0. A packet the program
//   did not take is therefore sent again.
// - The input queue holds at most 256 reports, oldest first; reports that
//   arrive while it is full are dropped and counted.
//
// Thread-safe: the FUSE-served node takes reports from its own thread.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ombrivote::sim {

using Report = std::vector<std::uint8_t>;

class SimulatedBase {
public:
    static constexpr std::uint16_t VendorID = 0x1881;
    static constexpr std::uint16_t ProductID = 0x0150;
    // Report lengths, report ID byte included (64 data bytes each way).
    static constexpr std::uint16_t InputReportByteLength = 65;
    static constexpr std::uint16_t OutputReportByteLength = 65;
    static constexpr std::size_t QueueCapacity = 256;
    static constexpr std::size_t RecordsPerPacket = 14;

    // ---- the device's side of the wire ----

    // One output report from the program; data[0] is the report ID.
    // Dropped while unplugged.
    void ReceiveOutputReport(const std::uint8_t* data, std::size_t length);
    // Takes the oldest queued input report (report ID at index 0). Nothing
    // while unplugged.
    std::optional<Report> TakeInputReport();
    // Whether the device answers (false from Unplug to Replug).
    bool Plugged() const;
    // Counts replugs, so that handles opened before an unplug stay dead.
    unsigned Generation() const;

    // Called, outside the lock, each time a report joins the input queue.
    void SetInputListener(std::function<void()> listener);

    // ---- what a test looks at ----

    std::vector<Report> OutputReports() const;
    void ClearOutputReports();
    std::array<std::string, 2> LcdLines() const;                  // 16 bytes each, as received
    std::pair<std::uint8_t, std::uint8_t> FrequencyPair() const;  // frame bytes 2, 3
    bool Polling() const;
    std::size_t QueuedReports() const;
    std::size_t DroppedReports() const;
    std::size_t PendingVotes() const;

    // ---- virtual remotes ----

    // Remote `remoteID` answers `answer` ('a'..'f'). False, and nothing
    // queued, while the base is not polling.
    bool Press(std::uint32_t remoteID, char answer);

    // ---- faults on demand ----

    void Unplug();  // queue emptied, presence fails, writes dropped
    void Replug();
    // Queues any input report as it stands (stray reports, bursts, vote
    // packets made by hand). Padded or cut to the input length.
    void QueueRawReport(Report report);
    // Added to the number and next number of every vote packet sent.
    void SetPacketNumberOffset(int offset);
    // Replaces the more-packets flag of every vote packet sent.
    void SetMoreFlagOverride(std::optional<std::uint8_t> flag);
    // Replaces the record count byte of every vote packet sent.
    void SetRecordCountOverride(std::optional<std::uint8_t> count);
    // The next `count` vote packets are lost on the way.
    void LoseNextVotePackets(int count);

private:
    struct Vote {
        std::uint32_t remoteID;
        std::uint8_t answer;
    };
    struct SentPacket {
        std::uint8_t next;
        std::size_t votes;
    };

    void HandleCommand(const std::uint8_t* frame, std::size_t length);
    void AnswerVoteRequest(std::uint8_t number);
    Report MakeVotePacket(std::uint8_t number, std::uint8_t next, bool more, std::size_t first,
                          std::size_t count) const;
    void Acknowledge(std::uint8_t code);
    // Returns true when the report joined the queue.
    bool Enqueue(Report report);

    mutable std::mutex m_mutex;
    std::function<void()> m_listener;
    bool m_notify = false;  // a listener call is owed once the lock is released

    std::vector<Report> m_outputReports;
    std::deque<Report> m_inputQueue;
    std::size_t m_droppedReports = 0;
    std::array<std::string, 2> m_lcd{std::string(16, ' '), std::string(16, ' ')};
    std::pair<std::uint8_t, std::uint8_t> m_frequency{0, 0};
    bool m_polling = false;
    bool m_plugged = true;
    unsigned m_generation = 0;

    std::deque<Vote> m_pending;
    std::vector<SentPacket> m_lastAnswer;

    int m_packetNumberOffset = 0;
    std::optional<std::uint8_t> m_moreFlagOverride;
    std::optional<std::uint8_t> m_recordCountOverride;
    int m_packetsToLose = 0;
};

}  // namespace ombrivote::sim
