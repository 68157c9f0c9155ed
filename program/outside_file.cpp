// What the outside files' reader does alike on every system: the bounded
// read, the encoding, the quoting. Opening is in outside_file_<system>.cpp.
#include "program/outside_file.h"

#include <cstdio>

#include "protocol/lcd_text.h"
#include "protocol/utf8.h"

namespace ombrivote {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";

// How many bytes of the beginning show a UTF-16 text without a mark.
constexpr std::size_t Utf16Sample = 512;

// Decodes the sequence at text[pos] and moves past it; `stray` when the
// byte there starts no valid sequence (a U+FFFD written out is valid).
char32_t Next(std::string_view text, std::size_t& pos, bool& stray)
{
    const std::size_t start = pos;
    const char32_t c = NextCodePoint(text, pos);
    // A written-out U+FFFD takes three bytes (EF BF BD), so the length moved tells it from the
    // decoder's replacement. This relies on a bad sequence never being skipped three bytes at a
    // time.
    stray = c == 0xFFFD && pos - start != 3;
    return c;
}

// UTF-16 without a mark: in the first line (or the sample), most code units
// have a zero high byte and hardly any a zero low byte.
std::optional<OutsideEncoding> Utf16WithoutMark(std::string_view bytes)
{
    // Halving drops an odd last byte, so 2 * k + 1 below stays in range.
    const std::size_t units = std::min(bytes.size(), Utf16Sample) / 2;
    std::size_t zeroEven = 0, zeroOdd = 0, counted = 0;
    for (std::size_t k = 0; k < units; ++k) {
        const char even = bytes[2 * k], odd = bytes[2 * k + 1];
        // The first line end, in either order, ends the sample.
        if ((even == '\n' && odd == 0) || (even == 0 && odd == '\n'))
            break;
        ++counted;
        zeroEven += even == 0;
        zeroOdd += odd == 0;
    }
    // A single unit before the line end is too little evidence for either byte order.
    if (counted < 2)
        return std::nullopt;
    // At least three quarters zero on one side and under an eighth on the other: of 16 units, 12
    // or more zero high bytes and at most one zero low byte.
    if (zeroOdd * 4 >= counted * 3 && zeroEven * 8 < counted)
        return OutsideEncoding::Utf16LE;
    if (zeroEven * 4 >= counted * 3 && zeroOdd * 8 < counted)
        return OutsideEncoding::Utf16BE;
    return std::nullopt;
}

}  // namespace

OutsideFileRead ReadOutsideFile(const std::string& path, const OutsideFileLimits& limits)
{
    OutsideFileRead read;
    if (std::string why = NotARegularFile(path); !why.empty()) {
        read.error = std::move(why);
        return read;
    }
    const std::unique_ptr<OutsideFile> file = OutsideFile::Open(path, read.error);
    if (!file)
        return read;
    const std::uint64_t size = file->Size();
    // A file of exactly maxBytes passes. Refusing here also bounds the reservation below.
    if (size > limits.maxBytes) {
        read.error = limits.tooLarge;
        return read;
    }
    // Up to one byte beyond the bound, whatever the size said: a file that
    // grows while it is read stays bounded too.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    // A stop already requested at this point is ignored for the whole read; only one that comes
    // later ends it.
    const bool stoppedBefore = limits.stopped && limits.stopped();
    for (;;) {
        if (!stoppedBefore && limits.stopped && limits.stopped()) {
            read.error = StoppedReading;
            return read;
        }
        const std::int64_t got = file->Read(chunk, sizeof chunk, read.error);
        if (got < 0)
            return read;
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        // Size() gives 0 when its query fails and may be outdated, so this check is what enforces
        // the limit.
        if (bytes.size() > limits.maxBytes) {
            read.error = limits.tooLarge;
            return read;
        }
    }
    // Set only on success: an empty file gives an empty string, while a failure leaves no value.
    read.bytes = std::move(bytes);
    return read;
}

FoundEncoding FindEncoding(std::string_view bytes)
{
    FoundEncoding found;
    // Unlike the UTF-16 marks, this one does not return: the text is still scanned, and a stray
    // byte turns it into Windows-1252 with the mark's length kept.
    if (bytes.starts_with(Utf8Mark)) {
        found.byteOrderMark = Utf8Mark.size();
    } else if (bytes.starts_with(Utf16LEMark)) {
        found.encoding = OutsideEncoding::Utf16LE;
        found.byteOrderMark = Utf16LEMark.size();
        return found;
    } else if (bytes.starts_with(Utf16BEMark)) {
        found.encoding = OutsideEncoding::Utf16BE;
        found.byteOrderMark = Utf16BEMark.size();
        return found;
    } else if (const std::optional<OutsideEncoding> utf16 = Utf16WithoutMark(bytes)) {
        // Must come before the scan below, because ASCII text in UTF-16 is also valid UTF-8 full
        // of zero bytes.
        found.encoding = *utf16;
        return found;
    }
    std::size_t line = 1, lineStart = found.byteOrderMark;
    for (std::size_t pos = found.byteOrderMark; pos < bytes.size();) {
        const std::size_t at = pos;
        bool stray = false;
        const char32_t c = Next(bytes, pos, stray);
        if (stray) {
            found.encoding = OutsideEncoding::Windows1252;
            found.stray = {line, at - lineStart + 1, static_cast<std::uint8_t>(bytes[at])};
            return found;
        }
        if (c == '\n') {
            ++line;
            lineStart = pos;
        }
    }
    return found;
}

std::string Utf8TextOf(std::string_view bytes, const FoundEncoding& found)
{
    // The min keeps remove_prefix defined when the text is shorter than the mark.
    bytes.remove_prefix(std::min(found.byteOrderMark, bytes.size()));
    std::string text;
    switch (found.encoding) {
    case OutsideEncoding::Utf8:
        return std::string(bytes);
    case OutsideEncoding::Windows1252:
        // An estimate only: each byte from 0x80 up grows to two or more in UTF-8.
        text.reserve(bytes.size() + bytes.size() / 8);
        for (const char c : bytes)
            AppendUtf8(text, Windows1252CodePoint(static_cast<std::uint8_t>(c)));
        return text;
    case OutsideEncoding::Utf16LE:
    case OutsideEncoding::Utf16BE:
        break;
    }
    const bool little = found.encoding == OutsideEncoding::Utf16LE;
    const auto unit = [&](std::size_t k) -> char32_t {
        // Unsigned, so that a byte such as 0xE9 is not sign-extended into the upper bits.
        const auto first = static_cast<unsigned char>(bytes[2 * k]),
                   second = static_cast<unsigned char>(bytes[2 * k + 1]);
        return little ? first | second << 8 : first << 8 | second;
    };
    const std::size_t units = bytes.size() / 2;
    text.reserve(units);
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unit(k);
        // The range test comes before unit(k + 1), which would otherwise read past the end on a
        // final high surrogate.
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of k then skips
            // the low half.
            AppendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else {
            // Replaces only this unit; the one after a lone high surrogate is decoded in its own
            // turn.
            AppendUtf8(text, u >= 0xD800 && u < 0xE000 ? char32_t{0xFFFD} : u);
        }
    }
    return text;
}

std::string Windows1252Note(const StrayByte& stray)
{
    char value[8];
    std::snprintf(value, sizeof value, "0x%02X", stray.value);
    return "not UTF-8 (byte " + std::to_string(stray.byte) + " of line " + std::to_string(stray.line) + " is " + value
           + "), read as Windows-1252";
}

std::string Utf16Cause(const FoundEncoding& found, std::string_view what, std::string_view saveAs)
{
    const char* kind = found.encoding == OutsideEncoding::Utf16BE ? "UTF-16 big-endian" : "UTF-16";
    return std::string(what) + " is " + kind + (found.byteOrderMark == 0 ? " without a byte order mark" : "")
           + " (\"Unicode Text\"); save it as " + std::string(saveAs);
}

std::string QuotedOutsideText(std::string_view text, std::size_t characters)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const auto escaped = [](std::string& quoted, unsigned value) {
        quoted += "\\x";
        // Two digits are enough, since callers pass a byte or a control character below 0xA0: 0x1B
        // gives \x1b.
        quoted.push_back(Hex[value >> 4 & 0xF]);
        quoted.push_back(Hex[value & 0xF]);
    };
    std::string quoted;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        // Tested only while text remains, so a text of exactly the permitted length gets no dots.
        // The count is of decoded characters; an escape counts as one.
        if (count == characters) {
            quoted += "...";
            break;
        }
        const std::size_t start = pos;
        bool stray = false;
        const char32_t c = Next(text, pos, stray);
        // The byte itself is written, not the U+FFFD it decoded to. A stray 0x9B and the control
        // character U+009B therefore both show as \x9b.
        if (stray)
            escaped(quoted, static_cast<unsigned char>(text[start]));
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            escaped(quoted, static_cast<unsigned>(c));
        else
            quoted.append(text.substr(start, pos - start));
    }
    return quoted;
}

std::string QuotedFileName(std::string_view path)
{
    return "'" + QuotedOutsideText(path, QuotedFileNameCharacters) + "'";
}

}  // namespace ombrivote
