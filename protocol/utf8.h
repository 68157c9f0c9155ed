// Reading UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ombrivote {

// Decodes the UTF-8 sequence at text[pos] and moves pos past it. A malformed,
// overlong or cut-off sequence, a surrogate or a value above U+10FFFF yields
// U+FFFD and moves pos by one byte only. pos must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Appends the UTF-8 sequence at text[pos] to `out` as it is and moves pos
// past it; a byte that starts no valid sequence becomes U+FFFD. pos must be
// below text.size().
void AppendValidSequence(std::string& out, std::string_view text, std::size_t& pos);

// `text` with every byte that starts no valid UTF-8 sequence replaced by
// U+FFFD, so that the result is always valid UTF-8.
std::string ValidUtf8(std::string_view text);

// Whether every sequence of `text` is well-formed UTF-8 (a U+FFFD written
// out counts as well-formed).
bool IsValidUtf8(std::string_view text);

// `text` with the letters A to Z made lower case, every other byte as it
// is: for names of columns, options and formats, which are ASCII.
std::string AsciiLower(std::string_view text);

// Appends the UTF-8 bytes of `codePoint` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace ombrivote
