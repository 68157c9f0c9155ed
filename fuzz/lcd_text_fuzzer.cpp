// The LCD encoder: EncodeLcdLine against the C library's UTF-8 decoder and
// iconv's Windows-1252 table.
//
// Input: the text, as UTF-8 or anything else.
//
// Properties: the 16 bytes are, character by character, the Windows-1252
// byte of each code point that mbrtowc (C.UTF-8) decodes within Unicode
// (no surrogates, nothing above U+10FFFF), where iconv's
// CP1252 table has one (its five unassigned bytes standing for the C1
// controls of the same value, as Windows converts them), else '?'; a byte
// that starts no valid sequence is one '?'; after the 16th character the
// text is cut, before it the line is padded with spaces. Windows1252Byte
// agrees with the table for every code point met.
#include <iconv.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <map>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "protocol/lcd_text.h"

namespace {

std::map<char32_t, std::uint8_t> g_table;

std::uint8_t TableByte(char32_t codePoint)
{
    const auto it = g_table.find(codePoint);
    return it == g_table.end() ? '?' : it->second;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FUZZ_CHECK(std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    const iconv_t toUtf32 = iconv_open("UTF-32LE", "CP1252");
    FUZZ_CHECK(toUtf32 != reinterpret_cast<iconv_t>(-1));
    for (unsigned b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toUtf32, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
            g_table[b] = static_cast<std::uint8_t>(b);  // unassigned: the C1 control
            continue;
        }
        const char32_t codePoint = out[0] | out[1] << 8 | out[2] << 16 | char32_t{out[3]} << 24;
        g_table[codePoint] = static_cast<std::uint8_t>(b);
    }
    iconv_close(toUtf32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ombrivote::LcdLineBytes line = ombrivote::EncodeLcdLine(text);

    std::mbstate_t state{};
    std::size_t at = 0, n = 0;
    for (; n < ombrivote::LcdLineLength && at < size; ++n) {
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, text.data() + at, size - at, &state);
        std::uint8_t expected = '?';
        // glibc still decodes the 5- and 6-byte forms and surrogates, which
        // UTF-8 no longer has.
        const bool beyondUnicode = wide > 0x10FFFF || (wide >= 0xD800 && wide <= 0xDFFF);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || beyondUnicode) {
            state = std::mbstate_t{};
            ++at;
        } else {
            const auto codePoint = static_cast<char32_t>(wide);
            expected = TableByte(codePoint);
            FUZZ_CHECK(ombrivote::Windows1252Byte(codePoint) == expected);
            at += used == 0 ? 1 : used;
        }
        FUZZ_CHECK(line[n] == expected);
    }
    for (; n < ombrivote::LcdLineLength; ++n)
        FUZZ_CHECK(line[n] == ' ');
    return 0;
}
