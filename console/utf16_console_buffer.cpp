/*
 * Turns UTF-8 writes into UTF-16 and passes them to the function given at construction. New bytes
 * are appended to those kept from the write before, everything up to a cut-off last character is
 * converted, and the remainder stays in m_cut for the next write. Single characters take the same
 * path.
 */
#include "console/utf16_console_buffer.h"

#include "protocol/utf8.h"

namespace ombrivote::console {

namespace {

// How many bytes the sequence that `lead` starts has; 1 for a byte that
// starts none.
std::size_t SequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Where a character cut off at the end of `text` starts; text.size() when
// none is.
std::size_t CutStart(std::string_view text)
{
    // Looks back at most three bytes, the most an unfinished four-byte character can have. For E2
    // 82, the start of a three-byte character, it passes 82, finds E2 at back = 2 and returns size
    // - 2.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) != 0x80)
            return SequenceLength(byte) > back ? text.size() - back : text.size();
    }
    return text.size();
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

Utf16ConsoleBuffer::Utf16ConsoleBuffer(std::function<bool(std::u16string_view)> write) : m_write(std::move(write)) {}

std::streamsize Utf16ConsoleBuffer::xsputn(const char* text, std::streamsize size)
{
    m_cut.append(text, static_cast<std::size_t>(size));
    const std::string_view whole(m_cut.data(), CutStart(m_cut));
    std::u16string wide;
    for (std::size_t pos = 0; pos < whole.size();)
        AppendUtf16(wide, NextCodePoint(whole, pos));
    // Erased before the write, so text that fails to show is not sent again with the next one.
    m_cut.erase(0, whole.size());
    // Nothing to show yet when only part of a character has come; its bytes still count as
    // written.
    if (!wide.empty() && !m_write(wide))
        return 0;
    return size;
}

Utf16ConsoleBuffer::int_type Utf16ConsoleBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

}  // namespace ombrivote::console
