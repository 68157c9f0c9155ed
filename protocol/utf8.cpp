/*
 * Decodes, checks, repairs and writes UTF-8. NextCodePoint does the decoding, and
 * AppendValidSequence and IsValidUtf8 build on it: as a malformed byte and a written-out U+FFFD
 * return the same value, they tell them apart by how far pos moved.
 */
#include "protocol/utf8.h"

namespace ombrivote {

char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the last byte needed: with extra 2 at pos 0, a text of 2 bytes
    // is cut off.
    if (pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return value;
}

void AppendValidSequence(std::string& out, std::string_view text, std::size_t& pos)
{
    // A valid sequence other than ASCII is two bytes or more; a byte read
    // alone is none.
    const std::size_t start = pos;
    const char32_t value = NextCodePoint(text, pos);
    if (pos - start == 1 && value >= 0x80)
        out.append("\xEF\xBF\xBD");
    else
        out.append(text.substr(start, pos - start));
}

std::string ValidUtf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    // Each call moves pos by at least one byte, so the loop ends. The result can outgrow the
    // reserved size, since one bad byte becomes three.
    for (std::size_t pos = 0; pos < text.size();)
        AppendValidSequence(valid, text, pos);
    return valid;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // A malformed sequence moves by one byte only; every valid one of
        // more than one byte moves further.
        if (NextCodePoint(text, pos) == 0xFFFD && pos - start == 1)
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // The lead byte takes the top bits and each later byte six more: U+20AC gives E2 82 AC.
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    // Bytes of multi-byte sequences are 0x80 or above, outside A to Z, so UTF-8 text stays intact
    // and the locale plays no part.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace ombrivote
