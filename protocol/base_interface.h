// BaseInterface: the public base operations that the windows call.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "link/usb_microchip.h"
#include "protocol/base_communications.h"

namespace ombrivote {

class BaseInterface {
public:
    BaseInterface(USB_Microchip& link, BaseCommunications& comms);

    // Finds and opens the base; true when it was found.
    bool FindBase();
    // After FindBase returned false: the base that is plugged in but could
    // not be opened, with the reason, if the system can tell.
    std::optional<API_USB::UnopenedDevice> UnopenedBase();
    // BeginPolling, nothing else.
    void StartPolling();
    // Pause(50), then 01 10 (0x21 + f1) (0x41 + f2), awaited. The codes are
    // 0..3; the bytes wrap modulo 256 for anything else.
    void SetFrequency(std::int16_t f1, std::int16_t f2);
    // Writes a line of the LCD (cut or padded to 16 characters), then Pause(30).
    void WriteLCD1(std::string_view text);
    void WriteLCD2(std::string_view text);

    // Polls once: RequestVotes, Pause(50), CollectVotes. Returns VoteCount,
    // or nothing when it does not fit in 16 bits (what was stored stays).
    std::optional<std::int16_t> GetVotes();
    // Answer code / remote ID of vote n, or -1 when n is outside the store.
    std::int16_t GetVote(std::int32_t n) const;
    std::int32_t GetRemoteID(std::int32_t n) const;

private:
    void WriteLCDLine(std::uint8_t command, std::string_view text);

    USB_Microchip& m_link;
    BaseCommunications& m_comms;
};

}  // namespace ombrivote
