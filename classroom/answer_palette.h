// The colours of the answers A..F wherever a chart shows them (the windows,
// the projector, the printed reports): a palette that viewers with any
// common colour-vision deficiency tell apart (Okabe and Ito).
#pragma once

#include <array>
#include <cstdint>

namespace ombrivote::classroom {

struct PaletteColour {
    std::uint8_t red, green, blue;
};

inline constexpr std::array<PaletteColour, 6> AnswerPalette{{
    {230, 159, 0},   // orange
    {86, 180, 233},  // sky blue
    {0, 158, 115},   // bluish green
    {240, 228, 66},  // yellow
    {0, 114, 178},   // blue
    {213, 94, 0},    // vermilion
}};

}  // namespace ombrivote::classroom
