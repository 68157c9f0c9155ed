// The ID code: Dec2HexCode against a formatting of its own, its round trip
// through Hex2Bytes, and Hex2Bytes on any text.
//
// Input: bytes 0..3 are a remote number (little-endian, missing bytes 0);
// the bytes after them are a text for Hex2Bytes.
//
// Properties:
// - Dec2HexCode(n) is printf's "%X" of n's 32 bits followed by "%02X" of the
//   exclusive-or of its three bytes, or of 0 outside 0..0xFFFFFF;
// - for 0..0xFFFFFF, the code padded with "0" to 8 characters gives back,
//   through Hex2Bytes, the three bytes of n in its first six and their
//   check value in its last two; the short hex text gives the same bytes;
// - Hex2Bytes writes what a reading of the text by other means gives
//   (spaces trimmed at both ends, zeros in front up to 6, a character that
//   is not a hex digit as 0, a longer text not at all), only into elements
//   1..3, and a buffer shorter than 4 gets std::out_of_range after the
//   elements that it has were written.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "program/remote_id_code.h"

namespace {

using namespace ombrivote;

constexpr std::uint8_t Untouched = 0xA5;

std::string Printf(const char* format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The three bytes a text stands for, or nothing when it is too long.
std::optional<std::vector<std::uint8_t>> ReadHexText(const std::string& text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    if (last - first > 6)
        return std::nullopt;
    const std::string digits = std::string(6 - (last - first), '0') + text.substr(first, last - first);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < 6; i += 2) {
        unsigned value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const unsigned char c = static_cast<unsigned char>(digits[k]);
            const unsigned digit = std::isxdigit(c) ? std::stoul(std::string(1, static_cast<char>(c)), nullptr, 16) : 0;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Hex2Bytes into a buffer of `size` elements, against ReadHexText.
void CheckHex2Bytes(const std::string& text, std::size_t size)
{
    std::vector<std::uint8_t> buffer(size, Untouched);
    const auto expected = ReadHexText(text);
    bool outOfRange = false;
    try {
        Hex2Bytes(text, buffer);
    } catch (const std::out_of_range&) {
        outOfRange = true;
    }
    FUZZ_CHECK(outOfRange == (expected && size < 4));
    for (std::size_t i = 0; i < size; ++i) {
        const bool written = expected && i >= 1 && i <= 3;
        FUZZ_CHECK(buffer[i] == (written ? (*expected)[i - 1] : Untouched));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4 && i < size; ++i)
        bits |= std::uint32_t{data[i]} << (8 * i);
    const auto number = static_cast<std::int32_t>(bits);
    const bool remoteID = number >= 0 && number <= 0xFFFFFF;

    const std::string code = Dec2HexCode(number);
    const unsigned check = remoteID ? ((bits >> 16) ^ (bits >> 8) ^ bits) & 0xFF : 0;
    FUZZ_CHECK(code == Printf("%X", bits) + Printf("%02X", check));

    if (remoteID) {
        const std::string padded = std::string(code.size() < 8 ? 8 - code.size() : 0, '0') + code;
        FUZZ_CHECK(padded.size() == 8);
        std::vector<std::uint8_t> buffer(4, Untouched);
        Hex2Bytes(padded.substr(0, 6), buffer);
        FUZZ_CHECK(buffer[0] == Untouched);
        FUZZ_CHECK(buffer[1] == ((bits >> 16) & 0xFF) && buffer[2] == ((bits >> 8) & 0xFF)
                   && buffer[3] == (bits & 0xFF));
        FUZZ_CHECK(std::stoul(padded.substr(6), nullptr, 16) == unsigned(buffer[1] ^ buffer[2] ^ buffer[3]));
        std::vector<std::uint8_t> fromShort(4, Untouched);
        Hex2Bytes(code.substr(0, code.size() - 2), fromShort);
        FUZZ_CHECK(fromShort == buffer);
    }

    const std::string text(reinterpret_cast<const char*>(data) + (size < 4 ? size : 4), size < 4 ? 0 : size - 4);
    for (std::size_t bufferSize : {0, 1, 2, 3, 4, 8})
        CheckHex2Bytes(text, bufferSize);
    return 0;
}
