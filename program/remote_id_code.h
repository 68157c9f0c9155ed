// The ID code of a remote: the six hex digits of its 24-bit remote ID and two
// hex digits of the exclusive-or of its three bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ombrivote {

// The hex text of `remoteID` (upper case, no leading zeros; a negative
// number as its 32-bit two's complement) followed by the two check digits.
// Shorter than 8 characters for remote IDs below 0x100000; 9 or 10 for
// numbers outside 0..0xFFFFFF, whose check value is 0.
std::string Dec2HexCode(std::int32_t remoteID);

// The ID code as the ID window shows it: Dec2HexCode with "0" in front up to
// 8 characters.
std::string IdCodeText(std::int32_t remoteID);

// Writes the three bytes of the hex text `remoteID` into buffer[1..3], most
// significant first. The text is trimmed of spaces (U+0020 only) at both
// ends and padded with leading zeros to 6 characters; a longer text leaves
// the buffer untouched; a character that is no hex digit counts 0. No other
// element of the buffer is touched. A buffer lacking one of the indices 1..3
// gets std::out_of_range at the first missing index, after the elements
// before it were written.
void Hex2Bytes(std::string_view remoteID, std::span<std::uint8_t> buffer);

}  // namespace ombrivote
