/*
 * Converts between UTF-8 text and Windows-1252 bytes, reading the text through NextCodePoint. Both
 * directions share one table for bytes 0x80 to 0x9F; elsewhere byte and code point are equal.
 * EncodeLcdLine puts '?' for a character without a byte, while Windows1252Text gives up at the
 * first one.
 */
#include "protocol/lcd_text.h"

#include "protocol/utf8.h"

namespace ombrivote {

namespace {

constexpr std::uint8_t NoByte = '?';

// Code points of Windows-1252 bytes 0x80..0x9F. The five bytes the code page
// leaves unassigned map to the C1 controls of the same value, as Windows
// itself converts them.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::uint8_t Windows1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<std::uint8_t>(codePoint);
    // The index in the table is the byte's offset from 0x80: U+20AC at index 0 gives 0x80, U+0178
    // at index 31 gives 0x9F.
    for (std::uint8_t i = 0; i < 32; ++i) {
        if (HighControls[i] == codePoint)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return NoByte;
}

char32_t Windows1252CodePoint(std::uint8_t byte)
{
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : byte;
}

LcdLineBytes EncodeLcdLine(std::string_view text)
{
    LcdLineBytes line;
    line.fill(' ');
    std::size_t pos = 0;
    // n counts characters and pos counts bytes, so a three-byte euro sign fills one cell.
    for (std::size_t n = 0; n < LcdLineLength && pos < text.size(); ++n)
        line[n] = Windows1252Byte(NextCodePoint(text, pos));
    return line;
}

std::optional<std::string> Windows1252Text(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t codePoint = NextCodePoint(text, pos);
        const std::uint8_t byte = Windows1252Byte(codePoint);
        // A '?' typed in the text is kept; a malformed sequence arrives as U+FFFD, which has no
        // byte, and ends the conversion.
        if (byte == '?' && codePoint != U'?')
            return std::nullopt;
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

}  // namespace ombrivote
