/*
 * Plays the device's end of the report exchange. An output report is logged, read as a command
 * frame and answered through a bounded queue of input reports, which TakeInputReport drains one at
 * a time. Votes wait in m_pending until the number in a later request confirms the packets that
 * carried them; m_lastAnswer holds what that match needs. Public methods take m_mutex, private
 * helpers rely on the caller holding it, and the listener runs only after its release.
 */
#include "sim/simulated_base.h"

#include <algorithm>

namespace ombrivote::sim {

namespace {

constexpr std::uint8_t FromComputer = 0x01;
constexpr std::uint8_t ToComputer = 0x02;
constexpr std::uint8_t VotePacketCode = 0x18;

}  // namespace

// ---- device side ----

void SimulatedBase::ReceiveOutputReport(const std::uint8_t* data, std::size_t length)
{
    // The listener is copied under the lock and called after it, because the mutex is not
    // recursive and a listener that takes the report would block on it. One call covers all the
    // packets a command queued.
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged)
            return;
        m_outputReports.emplace_back(data, data + length);
        // Enqueue sets this again if the command leads to a queued report.
        m_notify = false;
        // data[0] is the report ID; the frame follows.
        if (length > 1)
            HandleCommand(data + 1, length - 1);
        if (m_notify)
            listener = m_listener;
    }
    if (listener)
        listener();
}

std::optional<Report> SimulatedBase::TakeInputReport()
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged || m_inputQueue.empty())
        return std::nullopt;
    Report report = std::move(m_inputQueue.front());
    m_inputQueue.pop_front();
    return report;
}

bool SimulatedBase::Plugged() const
{
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

unsigned SimulatedBase::Generation() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void SimulatedBase::SetInputListener(std::function<void()> listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

// ---- commands ----

void SimulatedBase::HandleCommand(const std::uint8_t* frame, std::size_t length)
{
    // A frame refused here is already in the output log.
    if (length < 2 || frame[0] != FromComputer)
        return;
    const std::uint8_t code = frame[1];
    // Arguments beyond the received length read as 0, so a short frame acts as if padded with
    // zeros.
    const auto arg = [&](std::size_t i) -> std::uint8_t { return i < length ? frame[i] : 0; };
    switch (code) {
    case 0x10:
        m_frequency = {arg(2), arg(3)};
        Acknowledge(code);
        break;
    case 0x11:
        m_polling = true;
        Acknowledge(code);
        break;
    case 0x13:
    case 0x14:
        for (std::size_t i = 0; i < 16; ++i)
            m_lcd[code - 0x13][i] = static_cast<char>(arg(2 + i));
        break;
    case 0x16:
        m_polling = false;
        Acknowledge(code);
        break;
    case 0x17:
        if (arg(2) == 0x01) {
            AnswerVoteRequest(arg(3));
        } else if (arg(2) == 0x03) {
            // The counts in m_lastAnswer refer to the front of m_pending, so both must be emptied
            // together; a later match would otherwise erase votes that are not there.
            m_pending.clear();
            m_lastAnswer.clear();
            Acknowledge(code);
        } else if (arg(2) == 0x05) {
            Acknowledge(code);
        }
        break;
    default:
        break;
    }
}

void SimulatedBase::AnswerVoteRequest(std::uint8_t number)
{
    // The request's number confirms every packet of the last answer up to the
    // one that named it as next.
    std::size_t confirmed = 0;
    // With 20 votes pending, request 5 is answered by packets 5 -> 6 (14 votes) and 6 -> 7 (6
    // votes). Request 6 then erases 14 votes, request 7 erases all 20, and a repeated request 5
    // matches nothing, so everything is sent again.
    for (const SentPacket& packet : m_lastAnswer) {
        confirmed += packet.votes;
        if (packet.next == number) {
            m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(confirmed));
            break;
        }
    }
    m_lastAnswer.clear();

    if (m_pending.empty()) {
        // Naming itself as next keeps the requester at the same number. It carries no votes, so
        // m_lastAnswer needs no entry.
        Enqueue(MakeVotePacket(number, number, false, 0, 0));
        return;
    }
    // Rounds up: 20 votes give (20 + 13) / 14 = 2 packets.
    const std::size_t packets = (m_pending.size() + RecordsPerPacket - 1) / RecordsPerPacket;
    for (std::size_t k = 0; k < packets; ++k) {
        // Numbers wrap in 8 bits, so 255 is followed by 0.
        const auto packetNumber = static_cast<std::uint8_t>(number + k);
        const auto next = static_cast<std::uint8_t>(packetNumber + 1);
        const std::size_t first = k * RecordsPerPacket;
        const std::size_t count = std::min(RecordsPerPacket, m_pending.size() - first);
        // Recorded before the loss check: a lost packet counts as sent, and its votes stay pending
        // until a request confirms them.
        m_lastAnswer.push_back({next, count});
        if (m_packetsToLose > 0) {
            --m_packetsToLose;
            continue;
        }
        Enqueue(MakeVotePacket(packetNumber, next, k + 1 < packets, first, count));
    }
}

Report SimulatedBase::MakeVotePacket(std::uint8_t number, std::uint8_t next, bool more, std::size_t first,
                                     std::size_t count) const
{
    Report packet(InputReportByteLength, 0);
    packet[1] = ToComputer;
    packet[2] = VotePacketCode;
    packet[3] = m_moreFlagOverride.value_or(more ? 1 : 0);
    // The offset and overrides touch only the bytes sent; m_lastAnswer keeps the unshifted numbers
    // and true counts, and confirmation goes by those.
    packet[5] = static_cast<std::uint8_t>(number + m_packetNumberOffset);
    packet[6] = static_cast<std::uint8_t>(next + m_packetNumberOffset);
    packet[7] = m_recordCountOverride.value_or(static_cast<std::uint8_t>(count));
    for (std::size_t j = 0; j < count; ++j) {
        const Vote& vote = m_pending[first + j];
        // The 14th record starts at 8 + 4 * 13 = 60 and ends at byte 63, inside the 65-byte
        // report.
        const std::size_t at = 8 + 4 * j;
        packet[at] = vote.answer;
        // ID 0x012345 is sent as 01 23 45.
        packet[at + 1] = static_cast<std::uint8_t>(vote.remoteID >> 16);
        packet[at + 2] = static_cast<std::uint8_t>(vote.remoteID >> 8);
        packet[at + 3] = static_cast<std::uint8_t>(vote.remoteID);
    }
    return packet;
}

void SimulatedBase::Acknowledge(std::uint8_t code)
{
    Report ack(InputReportByteLength, 0);
    ack[1] = ToComputer;
    ack[2] = code;
    Enqueue(std::move(ack));
}

bool SimulatedBase::Enqueue(Report report)
{
    report.resize(InputReportByteLength, 0);
    // A full queue refuses the newcomer, keeps the older reports and leaves m_notify alone, so a
    // dropped report alone causes no listener call.
    if (m_inputQueue.size() >= QueueCapacity) {
        ++m_droppedReports;
        return false;
    }
    m_inputQueue.push_back(std::move(report));
    m_notify = true;
    return true;
}

// ---- observation ----

std::vector<Report> SimulatedBase::OutputReports() const
{
    std::lock_guard lock(m_mutex);
    return m_outputReports;
}

void SimulatedBase::ClearOutputReports()
{
    std::lock_guard lock(m_mutex);
    m_outputReports.clear();
}

std::array<std::string, 2> SimulatedBase::LcdLines() const
{
    std::lock_guard lock(m_mutex);
    return m_lcd;
}

std::pair<std::uint8_t, std::uint8_t> SimulatedBase::FrequencyPair() const
{
    std::lock_guard lock(m_mutex);
    return m_frequency;
}

bool SimulatedBase::Polling() const
{
    std::lock_guard lock(m_mutex);
    return m_polling;
}

std::size_t SimulatedBase::QueuedReports() const
{
    std::lock_guard lock(m_mutex);
    return m_inputQueue.size();
}

std::size_t SimulatedBase::DroppedReports() const
{
    std::lock_guard lock(m_mutex);
    return m_droppedReports;
}

std::size_t SimulatedBase::PendingVotes() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

// ---- remotes and faults ----

bool SimulatedBase::Press(std::uint32_t remoteID, char answer)
{
    std::lock_guard lock(m_mutex);
    if (!m_plugged || !m_polling)
        return false;
    // A packet has three bytes for the ID, so higher bits are cut here: 0x1234567 becomes
    // 0x234567.
    m_pending.push_back({remoteID & 0xFFFFFF, static_cast<std::uint8_t>(answer)});
    return true;
}

void SimulatedBase::Unplug()
{
    std::lock_guard lock(m_mutex);
    m_plugged = false;
    // After Replug, presses are refused until another 0x11 arrives. The LCD text, frequency pair,
    // output log and fault settings survive.
    m_polling = false;
    m_inputQueue.clear();
    m_pending.clear();
    m_lastAnswer.clear();
}

void SimulatedBase::Replug()
{
    std::lock_guard lock(m_mutex);
    // A second Replug must not raise the generation, or handles opened since the first would go
    // dead.
    if (m_plugged)
        return;
    m_plugged = true;
    ++m_generation;
}

void SimulatedBase::QueueRawReport(Report report)
{
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        if (!m_plugged)
            return;
        m_notify = false;
        Enqueue(std::move(report));
        if (m_notify)
            listener = m_listener;
    }
    if (listener)
        listener();
}

void SimulatedBase::SetPacketNumberOffset(int offset)
{
    std::lock_guard lock(m_mutex);
    m_packetNumberOffset = offset;
}

void SimulatedBase::SetMoreFlagOverride(std::optional<std::uint8_t> flag)
{
    std::lock_guard lock(m_mutex);
    m_moreFlagOverride = flag;
}

void SimulatedBase::SetRecordCountOverride(std::optional<std::uint8_t> count)
{
    std::lock_guard lock(m_mutex);
    m_recordCountOverride = count;
}

void SimulatedBase::LoseNextVotePackets(int count)
{
    std::lock_guard lock(m_mutex);
    // Replaces what is left of an earlier call; 0 or less loses nothing.
    m_packetsToLose = count;
}

}  // namespace ombrivote::sim
