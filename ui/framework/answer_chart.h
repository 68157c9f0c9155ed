// The answer chart of a question: one bar per answer A..F with its count
// and share written as text, the correct letters marked by a hatch and a
// tick as well as by colour, or once the answer is revealed by the wrong
// bars dimmed. Everything a binding draws is computed here,
// in pixels of the chart's area, so that every toolkit draws the same chart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/text_fit.h"
#include "ui/framework/window_layout.h"

namespace ombrivote::chart {

inline constexpr int Answers = 6;  // A..F

struct ChartCounts {
    std::array<int, Answers> votes{};  // counted votes per letter A..F
    std::uint8_t correct = 0;          // bit k set: letter k + 1 is in the key
    // The answer revealed to the class: the correct bars solid, the others
    // dimmed; otherwise the correct ones hatched.
    bool revealed = false;
    // The question as the class reads it on the projector: each bar is
    // labelled with its option's text, and with `sheet` the question and
    // its options are drawn in place of the bars (ui/question_sheet.h).
    // Empty in the teacher's window.
    std::string question{};
    std::array<std::string, Answers> options{};
    bool sheet = false;

    bool operator==(const ChartCounts&) const = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

enum class BarFill { Solid, Hatched };

struct ChartBar {
    char letter = 'A';
    int count = 0;
    int percent = 0;    // share of the answers, whole per cent
    std::string label;  // "12 (40%)", drawn centred in labelBox
    bool correct = false;
    Rgb colour{};  // the bar's colour; the hatch is drawn in black over it
    BarFill fill = BarFill::Solid;
    PixelRect bar;        // empty (height 0) for no votes
    PixelRect labelBox;   // just above the bar
    PixelRect letterBox;  // under the bars; the letter drawn centred
    // A tick beside the letter of a correct answer: a polyline of three
    // points, drawn `tickWidth` wide; not drawn when the answer is wrong.
    std::array<PixelPoint, 3> tick{};
    int tickWidth = 0;
    // The option's text under the letter, wrapped to the bar's slot, cut
    // with an ellipsis where it is longer; bold for a correct answer once
    // revealed. None for an option without text.
    std::vector<fit::TextLine> option;
};

struct AnswerChart {
    int answers = 0;     // the sum of the counts
    int textHeight = 0;  // pixels: the letters' and labels' font height
    std::array<ChartBar, Answers> bars{};
    PixelRect baseline;  // the axis line under the bars
};

// The chart for `counts` in an area of `width` × `height` pixels. The text
// height grows with the area (readable from the back of a room on the
// projector), the longest bar fills the height left by the texts, and each
// share is rounded to the nearest whole per cent, equal counts alike.
AnswerChart LayOutChart(const ChartCounts& counts, int width, int height);
// The same with the options' texts under the letters, measured with
// `measure`; the bars are shorter by the lines the texts take. Without
// texts, the chart above.
AnswerChart LayOutChart(const ChartCounts& counts, int width, int height, const fit::Measure& measure);

// The most lines an option's text takes under its bar.
inline constexpr std::size_t OptionLines = 3;

// The answers' palette (classroom/answer_palette.h), one colour per letter:
// viewers with any common colour-vision deficiency tell them apart.
const std::array<Rgb, Answers>& AnswerColours();

}  // namespace ombrivote::chart
