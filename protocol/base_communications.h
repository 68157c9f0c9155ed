// BaseCommunications: command frames, the event-pumping pause, polling and
// vote collection. Knows nothing of the window toolkit: waits go through the
// EventPump that the user interface provides.
#pragma once

#include <cstdint>

#include "link/event_pump.h"
#include "link/report_buffer.h"
#include "link/usb_microchip.h"
#include "protocol/command_frame.h"
#include "protocol/monotonic_clock.h"
#include "protocol/vote_store.h"

namespace ombrivote {

// Offsets of a vote packet in the input report (index 0 is the report ID).
namespace VotePacket {
inline constexpr std::size_t Marker = 1;    // 0x02
inline constexpr std::size_t Code = 2;      // 0x18
inline constexpr std::size_t MoreFlag = 3;  // 1: more packets follow
inline constexpr std::size_t Number = 5;
inline constexpr std::size_t NextNumber = 6;
inline constexpr std::size_t RecordCount = 7;
inline constexpr std::size_t FirstRecord = 8;  // 4 bytes each: answer, ID (MSB first)
inline constexpr std::size_t RecordSize = 4;
inline constexpr std::uint8_t MarkerValue = 0x02;
inline constexpr std::uint8_t CodeValue = 0x18;
// Records that fit into bytes 8..63.
inline constexpr std::uint8_t MaxRecords = 14;
inline constexpr std::uint8_t FirstAnswer = 0x61;  // 'a'
inline constexpr std::uint8_t LastAnswer = 0x66;   // 'f'
}  // namespace VotePacket

class BaseCommunications {
public:
    // Reads taken by one collection.
    static constexpr int CollectAttempts = 55;

    BaseCommunications(USB_Microchip& link, EventPump& pump, MonotonicClock& clock);

    // Waits `ms` milliseconds of the monotonic clock, delivering pending
    // events between readings and sleeping in the pump until the next event
    // or the deadline. 0 or less returns at once without delivering any.
    void Pause(double ms);

    // Takes and drops input reports until none is waiting.
    void FlushReports();
    // Flushes, then sends 01 17 01 nn 04 with nn = ExpectedPacket.
    void RequestVotes();
    // Flushes, sends 01 17 03 (awaited) and sets ExpectedPacket to 0.
    void ResetVoting();
    // ResetVoting, Pause(50), 01 17 05, Pause(100), 01 11 00 05; ExpectedPacket 0.
    void BeginPolling();
    // Reads up to 55 input reports, accepting the vote packets that carry
    // ExpectedPacket and appending their records to the store.
    void CollectVotes();
    // Sends 01 16 (awaited), Pause(50), then two request-and-collect passes.
    void StopPolling();

    // The packet number that the next vote packet must carry.
    std::uint8_t ExpectedPacket = 0;
    VoteStore Votes;
    // Vote packets read so far, accepted or not: a base that answers vote
    // requests leaves this growing, even with no votes.
    std::uint32_t VotePacketsSeen = 0;

private:
    // Appends the valid records of an accepted packet to the store.
    void StoreRecords(const ReportBuffer& packet);

    USB_Microchip& m_link;
    EventPump& m_pump;
    MonotonicClock& m_clock;
};

}  // namespace ombrivote
