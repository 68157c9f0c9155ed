/*
 * Builds the ID code from a number by writing it as hex, turning that text back into three bytes
 * and appending their exclusive-or. The parser pads short text itself, so the code can keep its
 * leading zeros off until display. Both directions share one digit table.
 */
#include "program/remote_id_code.h"

#include <array>
#include <cctype>
#include <stdexcept>

namespace ombrivote {

namespace {

constexpr std::string_view DigitTable = "0123456789ABCDEF";
constexpr std::size_t HexTextLength = 6;

std::string HexText(std::uint32_t value)
{
    // The loop below would give an empty text for zero.
    if (value == 0)
        return "0";
    std::string text;
    for (; value != 0; value >>= 4)
        text.insert(text.begin(), DigitTable[value & 0xF]);
    return text;
}

int DigitValue(char c)
{
    // The cast matters because toupper is undefined for negative char values other than EOF.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t position = DigitTable.find(upper);
    return position == std::string_view::npos ? 0 : static_cast<int>(position);
}

}  // namespace

std::string Dec2HexCode(std::int32_t remoteID)
{
    std::array<std::uint8_t, 4> bytes{};
    // A negative number is written as its 32-bit two's complement.
    const std::string hexText = HexText(static_cast<std::uint32_t>(remoteID));
    // 0x12AB gives bytes 00, 12, AB and check B9, so the code is "12ABB9". Hex text over six
    // digits leaves the zeroed bytes alone, which makes the check "00".
    Hex2Bytes(hexText, bytes);
    const std::uint8_t check = bytes[1] ^ bytes[2] ^ bytes[3];
    return hexText + DigitTable[check >> 4] + DigitTable[check & 0xF];
}

void Hex2Bytes(std::string_view remoteID, std::span<std::uint8_t> buffer)
{
    const std::size_t first = remoteID.find_first_not_of(' ');
    std::string copy;
    if (first != std::string_view::npos)
        copy = remoteID.substr(first, remoteID.find_last_not_of(' ') - first + 1);
    if (copy.size() < HexTextLength)
        copy.insert(0, HexTextLength - copy.size(), '0');
    if (copy.size() != HexTextLength)
        return;

    std::array<int, HexTextLength> digits{};
    for (std::size_t p = 0; p < HexTextLength; ++p)
        digits[p] = DigitValue(copy[p]);
    // Byte i comes from digits 2i-2 and 2i-1; index 0 is never written.
    for (std::size_t i = 1; i <= 3; ++i) {
        if (i >= buffer.size())
            throw std::out_of_range("Hex2Bytes: the buffer has no index " + std::to_string(i));
        buffer[i] = static_cast<std::uint8_t>(digits[2 * i - 2] * 16 + digits[2 * i - 1]);
    }
}

std::string IdCodeText(std::int32_t remoteID)
{
    constexpr std::size_t Length = 8;
    std::string code = Dec2HexCode(remoteID);
    // Padding goes in front of the finished code, so "12ABB9" becomes "0012ABB9"; longer codes are
    // not cut.
    if (code.size() < Length)
        code.insert(0, Length - code.size(), '0');
    return code;
}

}  // namespace ombrivote
