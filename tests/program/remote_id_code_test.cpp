#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "program/remote_id_code.h"

namespace ombrivote {
namespace {

// The window's completion of a code: "0" in front until 8 characters.
std::string PaddedIdCode(std::string code)
{
    while (code.size() < 8)
        code.insert(code.begin(), '0');
    return code;
}

struct CodeCase {
    std::int32_t remoteID;
    const char* code;   // Dec2HexCode
    const char* shown;  // after the window's padding
};

TEST(Dec2HexCode, GivesHexTextAndCheckDigits)
{
    const CodeCase cases[] = {
        {0x12ABCD, "12ABCD74", "12ABCD74"},
        {0x102031, "10203101", "10203101"},
        {0x0A1B2C, "A1B2C3D", "0A1B2C3D"},
        {0x010203, "1020300", "01020300"},
        {0x00000F, "F0F", "00000F0F"},
        {0, "000", "00000000"},
        {0xFFFFFF, "FFFFFFFF", "FFFFFFFF"},
        {0x100000, "10000010", "10000010"},
        {0x0000FF, "FFFF", "0000FFFF"},
        // Outside 24 bits: 7 or 8 hex digits, the buffer stays zero, check 00.
        {0x1000000, "100000000", "100000000"},
        {0x7FFFFFFF, "7FFFFFFF00", "7FFFFFFF00"},
        {-1, "FFFFFFFF00", "FFFFFFFF00"},
        {INT32_MIN, "8000000000", "8000000000"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.remoteID);
        const std::string code = Dec2HexCode(c.remoteID);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(PaddedIdCode(code), c.shown);
    }
}

TEST(Dec2HexCode, CheckDigitsAreTheXorOfTheThreeBytes)
{
    // Every byte value in every position, against the check computed here.
    for (int shift = 0; shift < 24; shift += 8) {
        for (int byte = 1; byte < 256; ++byte) {
            const std::int32_t remoteID = (byte << shift) | 0x5A0000;
            const int check = (remoteID >> 16 & 0xFF) ^ (remoteID >> 8 & 0xFF) ^ (remoteID & 0xFF);
            char expected[16];
            std::snprintf(expected, sizeof expected, "%06X%02X", remoteID, check);
            ASSERT_EQ(Dec2HexCode(remoteID), expected) << remoteID;
        }
    }
}

constexpr std::uint8_t Untouched = 0xEE;

struct BytesCase {
    const char* text;
    bool writes;
    std::array<std::uint8_t, 3> bytes;  // elements 1..3 when it writes
};

TEST(Hex2Bytes, WritesElementsOneToThreeOnly)
{
    const BytesCase cases[] = {
        {"12ABCD", true, {0x12, 0xAB, 0xCD}},
        {" 12abcd ", true, {0x12, 0xAB, 0xCD}},  // lower case, surrounding spaces
        {"   F", true, {0x00, 0x00, 0x0F}},
        {"12G4", true, {0x00, 0x12, 0x04}},  // G counts 0
        {"12 4", true, {0x00, 0x12, 0x04}},  // an inner space counts 0
        {"", true, {0x00, 0x00, 0x00}},
        {"      ", true, {0x00, 0x00, 0x00}},
        {"\t12345", true, {0x01, 0x23, 0x45}},  // only U+0020 is trimmed
        {"zzzzzz", true, {0x00, 0x00, 0x00}},
        {"1234567", false, {}},  // too long: untouched
        {" 1234567 ", false, {}},
        {"ABCDEF ", true, {0xAB, 0xCD, 0xEF}},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<std::uint8_t, 8> buffer;
        buffer.fill(Untouched);
        const std::string text = c.text;
        Hex2Bytes(text, buffer);
        EXPECT_EQ(buffer[0], Untouched);
        for (std::size_t i = 1; i <= 3; ++i)
            EXPECT_EQ(buffer[i], c.writes ? c.bytes[i - 1] : Untouched) << "element " << i;
        for (std::size_t i = 4; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], Untouched) << "element " << i;
        EXPECT_EQ(text, c.text);
    }
}

TEST(Hex2Bytes, ShortBufferStopsAtTheFirstMissingIndex)
{
    // The buffer is the front of a larger array, so a write past its end
    // would show in the element behind it.
    for (std::size_t length = 0; length <= 3; ++length) {
        SCOPED_TRACE(length);
        std::array<std::uint8_t, 5> storage;
        storage.fill(Untouched);
        EXPECT_THROW(Hex2Bytes("12ABCD", std::span<std::uint8_t>(storage.data(), length)), std::out_of_range);
        const std::uint8_t written[] = {Untouched, 0x12, 0xAB, 0xCD};
        for (std::size_t i = 0; i < storage.size(); ++i)
            EXPECT_EQ(storage[i], i >= 1 && i < length ? written[i] : Untouched) << "element " << i;
    }
}

TEST(Hex2Bytes, ShortBufferIsNotTouchedByATooLongText)
{
    std::array<std::uint8_t, 1> buffer{Untouched};
    EXPECT_NO_THROW(Hex2Bytes("1234567", buffer));
    EXPECT_EQ(buffer[0], Untouched);
}

TEST(IdCodeText, PadsAsTheIdWindowDoes)
{
    EXPECT_EQ(IdCodeText(0x12ABCD), "12ABCD74");
    EXPECT_EQ(IdCodeText(0x0A1B2C), "0A1B2C3D");
    EXPECT_EQ(IdCodeText(0x00000F), "00000F0F");
    EXPECT_EQ(IdCodeText(0), "00000000");
    // Outside 24 bits the code is longer and left whole.
    EXPECT_EQ(IdCodeText(0x1000000), "100000000");
}

}  // namespace
}  // namespace ombrivote
