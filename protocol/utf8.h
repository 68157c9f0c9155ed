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

// Whether every sequence of `text` is well-formed UTF-8 (a U+FFFD written
// out counts as well-formed).
bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 bytes of `codePoint` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace ombrivote
