/*
 * Checks the conversion of UTF-8 text to LCD bytes, first for single code points and then for
 * whole lines, which come out as sixteen Windows-1252 bytes whatever the input.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/lcd_text.h"

namespace ombrivote {
namespace {

TEST(Windows1252Byte, MapsEachCharacterOrGivesAQuestionMark)
{
    struct Case {
        char32_t codePoint;
        std::uint8_t byte;
    };
    // A code point and a byte of the same value can differ: U+20AC gives byte 0x80, while code
    // point 0x80 gives a question mark, since passing it through would show a euro sign.
    const Case cases[] = {
        {U'A', 0x41},      {U' ', 0x20},      {U'~', 0x7E},         {0x7F, 0x7F},      {U'\u20AC', 0x80},
        {U'\u201A', 0x82}, {U'\u2122', 0x99}, {U'\u0178', 0x9F},    {U'\u017D', 0x8E}, {0x00A0, 0xA0},
        {U'\u00E9', 0xE9}, {U'\u00FF', 0xFF}, {0x0081, 0x81},       {0x009D, 0x9D},  // unassigned in the code page,
                                                                                     // kept as Windows does
        {0x0080, '?'},     {0x0099, '?'},  // C1 controls whose bytes hold other characters
        {U'\u0100', '?'},  {U'\u65E5', '?'},  {U'\U0001F600', '?'}, {0xFFFD, '?'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Windows1252Byte(c.codePoint), c.byte) << std::hex << static_cast<std::uint32_t>(c.codePoint);
}

TEST(EncodeLcdLine, CountsCharactersNotBytes)
{
    struct Case {
        std::string text;
        std::string line;
    };
    // The long case is sixteen two-byte letters and an X, so the cut falls after 32 bytes of
    // input. A valid character with no mapping gives one question mark, a malformed sequence one
    // for each byte. The literal with \x80 is split because a hex escape would take the following
    // b as another digit.
    const Case cases[] = {
        {"", std::string(16, ' ')},
        {"Vote w/ Clicker", "Vote w/ Clicker "},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
         "\xA9\xC3\xA9\xC3\xA9X",
         std::string(16, '\xE9')},
        {"\xF0\x9F\x98\x80 smile", "? smile         "},
        // Malformed UTF-8: a lone continuation byte, a cut sequence, an overlong slash.
        {"a\x80"
         "b",
         "a?b             "},
        {"ab\xE2\x82", "ab??            "},
        {"\xC0\xAFz", "??z             "},
    };
    for (const Case& c : cases) {
        const LcdLineBytes bytes = EncodeLcdLine(c.text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.line) << c.text;
    }
}

}  // namespace
}  // namespace ombrivote
