// The command frames the program sends to the base: frame byte 0 is 0x01,
// byte 1 the command code, then its arguments; all other bytes 0.
#pragma once

#include <cstdint>

#include "link/report_buffer.h"

namespace ombrivote {

namespace Frame {
inline constexpr std::uint8_t FromComputer = 0x01;
inline constexpr std::uint8_t SetFrequency = 0x10;
inline constexpr std::uint8_t StartPolling = 0x11;
inline constexpr std::uint8_t WriteLCD1 = 0x13;
inline constexpr std::uint8_t WriteLCD2 = 0x14;
inline constexpr std::uint8_t StopPolling = 0x16;
inline constexpr std::uint8_t Voting = 0x17;
// Sub-commands of Voting, in frame byte 2.
inline constexpr std::uint8_t VotingRequest = 0x01;
inline constexpr std::uint8_t VotingReset = 0x03;
inline constexpr std::uint8_t VotingBegin = 0x05;
// Frame byte 4 of a vote request.
inline constexpr std::uint8_t VotingRequestTail = 0x04;
}  // namespace Frame

// A fresh, zero-filled buffer holding 01 <command>.
inline ReportBuffer NewCommandFrame(std::uint8_t command)
{
    ReportBuffer frame{};
    frame[0] = Frame::FromComputer;
    frame[1] = command;
    return frame;
}

}  // namespace ombrivote
