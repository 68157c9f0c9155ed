// Text laid out to fit an area: wrapped at spaces (a word wider than the
// line broken between characters, a '\n' always breaking), cut to a number
// of lines with an ellipsis, and the largest font size that lets it fit.
// Toolkit-free: the widths come from a measuring function that each binding
// gives with its own fonts, and the lines it returns are drawn as they are.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::fit {

// The width in pixels of `text` drawn on one line in the projector's font
// at a height of `pixels`, bold or not.
using Measure = std::function<int(std::string_view text, int pixels, bool bold)>;

// One line as a binding draws it: `text` in the font of `pixels`, from
// (left, top), within `width` (centred there when `centred`) and
// `height` (centred vertically).
struct TextLine {
    std::string text;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int pixels = 0;
    bool bold = false;
    bool centred = false;

    bool operator==(const TextLine&) const = default;
};

// `text` wrapped to lines no wider than `width`. Spaces at the ends of a
// line are dropped; an empty text gives no line.
std::vector<std::string> Wrap(std::string_view text, int width, int pixels, bool bold, const Measure& measure);

// `lines` cut to `most` lines, the last one then ending in an ellipsis and
// shortened until it fits `width`.
std::vector<std::string> CutTo(std::vector<std::string> lines, std::size_t most, int width, int pixels, bool bold,
                               const Measure& measure);

// The largest size from `smallest` to `largest` for which `fits` holds,
// assuming that whatever fits at a size fits at every smaller one;
// `smallest` when none does.
int LargestFitting(int smallest, int largest, const std::function<bool(int pixels)>& fits);

}  // namespace ombrivote::fit
