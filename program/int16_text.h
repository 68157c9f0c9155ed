// A text read as a signed 16-bit number, the way the test panel reads its
// frequency boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ombrivote {

// Accepts a decimal number with surrounding spaces, an optional sign and an
// optional fractional part after a '.', which is rounded to the nearest
// integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4). The
// rounding works on the digits as written, so no binary fraction tips a
// half either way. Nothing for an empty text, anything that is not such a
// number (no exponent, no grouping, no hex), or a result outside
// -32768..32767.
std::optional<std::int16_t> TextToInt16(std::string_view text);

}  // namespace ombrivote
