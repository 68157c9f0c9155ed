#include "protocol/base_communications.h"

#include <algorithm>

namespace ombrivote {

namespace {

constexpr double BeforeBeginMs = 50;
constexpr double AfterBeginMs = 100;
constexpr double BeforeCollectMs = 50;

}  // namespace

BaseCommunications::BaseCommunications(USB_Microchip& link, EventPump& pump, MonotonicClock& clock)
    : m_link(link), m_pump(pump), m_clock(clock)
{
}

void BaseCommunications::Pause(double ms)
{
    // Events are delivered between readings of the clock, as a busy wait
    // would; in between, the pump sleeps until the next event or the
    // deadline instead of spinning. A NaN duration ends at once too.
    const double start = m_clock.NowMs();
    for (;;) {
        if (!(m_clock.NowMs() - start < ms))
            return;
        m_pump.ProcessPendingEvents();
        const double remaining = ms - (m_clock.NowMs() - start);
        if (remaining > 0)
            m_pump.WaitForEvents(remaining);
    }
}

void BaseCommunications::FlushReports()
{
    ReportBuffer dropped{};
    while (m_link.ReadInputReport(dropped) > 0) {
    }
}

void BaseCommunications::RequestVotes()
{
    FlushReports();
    ReportBuffer frame = NewCommandFrame(Frame::Voting);
    frame[2] = Frame::VotingRequest;
    frame[3] = ExpectedPacket;
    frame[4] = Frame::VotingRequestTail;
    m_link.SendCommand(frame);
}

void BaseCommunications::ResetVoting()
{
    FlushReports();
    ReportBuffer frame = NewCommandFrame(Frame::Voting);
    frame[2] = Frame::VotingReset;
    m_link.SendCommandAwaitReply(frame);
    ExpectedPacket = 0;
}

void BaseCommunications::BeginPolling()
{
    ResetVoting();
    Pause(BeforeBeginMs);
    ReportBuffer frame = NewCommandFrame(Frame::Voting);
    frame[2] = Frame::VotingBegin;
    m_link.SendCommandAwaitReply(frame);
    Pause(AfterBeginMs);
    // The buffer is not cleared: it holds the shifted 01 17 05 report, so
    // frame byte 3 still carries 0x05 in the start command.
    frame[0] = Frame::FromComputer;
    frame[1] = Frame::StartPolling;
    frame[2] = 0x00;
    m_link.SendCommandAwaitReply(frame);
    ExpectedPacket = 0;
}

void BaseCommunications::CollectVotes()
{
    bool morePackets = true;
    for (int attempt = 0; attempt < CollectAttempts; ++attempt) {
        ReportBuffer packet{};
        if (m_link.ReadInputReport(packet) <= 0)
            continue;
        if (packet[VotePacket::Marker] != VotePacket::MarkerValue || packet[VotePacket::Code] != VotePacket::CodeValue)
            continue;
        ++VotePacketsSeen;
        morePackets = packet[VotePacket::MoreFlag] == 1;
        if (packet[VotePacket::Number] != ExpectedPacket)
            continue;
        ExpectedPacket = packet[VotePacket::NextNumber];
        StoreRecords(packet);
        if (!morePackets)
            return;
    }
    if (morePackets)
        FlushReports();
}

void BaseCommunications::StoreRecords(const ReportBuffer& packet)
{
    // A count above 14 would run past the report; only the records that fit
    // into bytes 8..63 are read.
    const std::uint8_t count = std::min(packet[VotePacket::RecordCount], VotePacket::MaxRecords);
    for (std::uint8_t j = 0; j < count; ++j) {
        const std::size_t at = VotePacket::FirstRecord + VotePacket::RecordSize * j;
        const std::uint8_t answer = packet[at];
        const std::int32_t remoteID = packet[at + 1] << 16 | packet[at + 2] << 8 | packet[at + 3];
        if (answer >= VotePacket::FirstAnswer && answer <= VotePacket::LastAnswer && remoteID != 0)
            Votes.Append(remoteID, static_cast<std::int16_t>(answer - (VotePacket::FirstAnswer - 1)));
    }
}

void BaseCommunications::StopPolling()
{
    ReportBuffer frame = NewCommandFrame(Frame::StopPolling);
    m_link.SendCommandAwaitReply(frame);
    Pause(BeforeCollectMs);
    for (int pass = 0; pass < 2; ++pass) {
        RequestVotes();
        Pause(BeforeCollectMs);
        CollectVotes();
    }
}

}  // namespace ombrivote
