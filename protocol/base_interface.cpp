/*
 * Turns calls for frequency, display and votes into traffic with the base. Writers build a
 * zero-filled command frame, place their arguments from byte 2 on and hand it to the link. Reading
 * votes is a two-step affair: GetVotes fills the store held by the shared BaseCommunications
 * object, and GetVote and GetRemoteID then look up single votes in it.
 */
#include "protocol/base_interface.h"

#include <limits>

#include "protocol/lcd_text.h"

namespace ombrivote {

namespace {

constexpr double BeforeFrequencyMs = 50;
constexpr double AfterLcdLineMs = 30;
constexpr double BeforeCollectMs = 50;
constexpr std::uint8_t FirstFrequencyBase = 0x21;
constexpr std::uint8_t SecondFrequencyBase = 0x41;

}  // namespace

BaseInterface::BaseInterface(USB_Microchip& link, BaseCommunications& comms) : m_link(link), m_comms(comms) {}

bool BaseInterface::FindBase()
{
    return m_link.OpenBaseDevice();
}

std::optional<API_USB::UnopenedDevice> BaseInterface::UnopenedBase()
{
    return m_link.UnopenedBase();
}

void BaseInterface::StartPolling()
{
    m_comms.BeginPolling();
}

void BaseInterface::SetFrequency(std::int16_t f1, std::int16_t f2)
{
    m_comms.Pause(BeforeFrequencyMs);
    ReportBuffer frame = NewCommandFrame(Frame::SetFrequency);
    // Codes 2 and 3 give the bytes 0x23 and 0x44.
    frame[2] = static_cast<std::uint8_t>(FirstFrequencyBase + f1);
    frame[3] = static_cast<std::uint8_t>(SecondFrequencyBase + f2);
    m_link.SendCommandAwaitReply(frame);
}

void BaseInterface::WriteLCD1(std::string_view text)
{
    WriteLCDLine(Frame::WriteLCD1, text);
}

void BaseInterface::WriteLCD2(std::string_view text)
{
    WriteLCDLine(Frame::WriteLCD2, text);
}

void BaseInterface::WriteLCDLine(std::uint8_t command, std::string_view text)
{
    ReportBuffer frame = NewCommandFrame(command);
    const LcdLineBytes line = EncodeLcdLine(text);
    // The 16 characters fill frame bytes 2 to 17.
    std::copy(line.begin(), line.end(), frame.begin() + 2);
    m_link.SendCommand(frame);
    m_comms.Pause(AfterLcdLineMs);
}

std::optional<std::int16_t> BaseInterface::GetVotes()
{
    // RequestVotes drops every waiting report before it sends, so collecting must come after it.
    m_comms.RequestVotes();
    m_comms.Pause(BeforeCollectMs);
    m_comms.CollectVotes();
    const std::int32_t count = m_comms.Votes.VoteCount;
    // The count is the store's running total, which can reach 99999, while 16 bits end at 32767.
    if (count > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(count);
}

std::int16_t BaseInterface::GetVote(std::int32_t n) const
{
    return m_comms.Votes.VoteCode(n);
}

std::int32_t BaseInterface::GetRemoteID(std::int32_t n) const
{
    return m_comms.Votes.RemoteID(n);
}

}  // namespace ombrivote
