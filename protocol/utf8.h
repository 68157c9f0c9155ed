// Reading UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombrivote {

// Decodes the UTF-8 sequence at text[pos] and moves pos past it. A malformed,
// overlong or cut-off sequence, a surrogate or a value above U+10FFFF yields
// U+FFFD and moves pos by one byte only. pos must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace ombrivote
