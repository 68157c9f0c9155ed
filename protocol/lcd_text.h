// The bytes of one LCD line as the base takes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrivote {

inline constexpr std::size_t LcdLineLength = 16;
using LcdLineBytes = std::array<std::uint8_t, LcdLineLength>;

// Each character of the UTF-8 `text` becomes its Windows-1252 byte; a
// character with no byte there (or a malformed sequence) becomes '?'. The
// line is cut after its 16th character and padded with spaces to 16.
LcdLineBytes EncodeLcdLine(std::string_view text);

// The Windows-1252 byte of a Unicode code point, or '?' when it has none.
std::uint8_t Windows1252Byte(char32_t codePoint);
// The Unicode code point of a Windows-1252 byte; the five bytes the code
// page leaves unassigned give the C1 controls of the same value.
char32_t Windows1252CodePoint(std::uint8_t byte);
// The Windows-1252 bytes of the UTF-8 `text` (a file written back in the
// code page it was read in), or nothing when a character has none there.
std::optional<std::string> Windows1252Text(std::string_view text);

}  // namespace ombrivote
