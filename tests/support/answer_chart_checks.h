// What every binding's drawing of the answer chart must show, read back
// pixel by pixel: each bar as long as the chart's numbers say, mostly in
// its colour, the correct ones hatched and ticked, the wrong ones neither,
// the count and share above each bar, the letter below, a white ground.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/framework/answer_chart.h"
#include "ui/framework/question_sheet.h"

namespace ombrivote::testing {

// 0xRRGGBB of the pixel at x, y.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

inline void ExpectDrawnAsLaidOut(const chart::AnswerChart& chart, const PixelAt& pixel)
{
    constexpr std::uint32_t White = 0xFFFFFF, Black = 0x000000;
    EXPECT_EQ(pixel(0, 0), White) << "the ground is white, not left undrawn";

    for (const chart::ChartBar& bar : chart.bars) {
        SCOPED_TRACE(bar.letter);
        // Drawn upward from the axis in the bar's middle column.
        const int x = bar.bar.left + bar.bar.width / 2 + 1;
        int length = 0;
        for (int y = chart.baseline.top - 1; y >= 0 && pixel(x, y) != White; --y) {
            ++length;
        }
        EXPECT_EQ(length, bar.bar.height);

        const std::uint32_t colour = (bar.colour.red << 16) | (bar.colour.green << 8) | bar.colour.blue;
        int coloured = 0, black = 0, inside = 0;
        for (int y = bar.bar.top + 1; y < bar.bar.top + bar.bar.height - 1; ++y) {
            for (int x = bar.bar.left + 1; x < bar.bar.left + bar.bar.width - 1; ++x) {
                const std::uint32_t p = pixel(x, y);
                ++inside;
                coloured += p == colour;
                black += p == Black;
            }
        }
        if (bar.bar.height > 2) {
            EXPECT_GT(coloured, inside / 2) << "mostly the bar's colour";
            if (bar.fill == chart::BarFill::Hatched) {
                EXPECT_GT(black, inside / 20) << "hatched";
            } else {
                EXPECT_EQ(black, 0) << "solid";
            }
        }

        // The tick's corner; nothing at that place beside a wrong answer's letter.
        const std::uint32_t corner = bar.correct ? pixel(bar.tick[1].x, bar.tick[1].y - 1)
                                                 : pixel(bar.letterBox.left + bar.letterBox.width * 7 / 8,
                                                         bar.letterBox.top + bar.letterBox.height / 2);
        EXPECT_EQ(corner == Black, bar.correct) << "tick";

        bool labelInk = false, letterInk = false;
        for (int y = bar.labelBox.top; y < bar.labelBox.top + bar.labelBox.height; ++y) {
            for (int x = bar.labelBox.left; x < bar.labelBox.left + bar.labelBox.width; ++x) {
                labelInk |= pixel(x, y) != White;
            }
        }
        for (int y = bar.letterBox.top; y < bar.letterBox.top + bar.letterBox.height; ++y) {
            for (int x = bar.letterBox.left; x < bar.letterBox.left + bar.letterBox.width / 2 + 4; ++x) {
                letterInk |= pixel(x, y) != White;
            }
        }
        EXPECT_TRUE(labelInk) << "count and share";
        EXPECT_TRUE(letterInk) << "letter";
    }
}

// Ink within each line's place (where its text starts), and for a sheet
// none outside its lines: the whole question lies inside the area.
inline bool InkIn(const fit::TextLine& line, const PixelAt& pixel)
{
    for (int y = line.top; y < line.top + line.height; ++y)
        for (int x = line.left; x < line.left + std::min(line.width, 3 * line.pixels); ++x)
            if (pixel(x, y) != 0xFFFFFFu)
                return true;
    return false;
}

inline void ExpectSheetDrawn(const chart::QuestionSheet& sheet, int width, int height, const PixelAt& pixel)
{
    ASSERT_FALSE(sheet.lines.empty());
    // A glyph's antialiased edge may lie a pixel beyond its advance.
    constexpr int Overhang = 2;
    std::vector<bool> inLine(static_cast<std::size_t>(width) * height);
    for (const fit::TextLine& line : sheet.lines) {
        EXPECT_TRUE(InkIn(line, pixel)) << line.text;
        for (int y = std::max(line.top, 0); y < std::min(line.top + line.height, height); ++y)
            for (int x = std::max(line.left - Overhang, 0); x < std::min(line.left + line.width + Overhang, width); ++x)
                inLine[static_cast<std::size_t>(y) * width + x] = true;
    }
    int stray = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            stray += !inLine[static_cast<std::size_t>(y) * width + x] && pixel(x, y) != 0xFFFFFFu;
    EXPECT_EQ(stray, 0) << "ink outside the lines laid out";
}

// Each option's text drawn under its letter; nothing under a letter
// without one.
inline void ExpectOptionsDrawn(const chart::AnswerChart& chart, int height, const PixelAt& pixel)
{
    for (const chart::ChartBar& bar : chart.bars) {
        SCOPED_TRACE(bar.letter);
        for (const fit::TextLine& line : bar.option) {
            bool ink = false;
            for (int y = line.top; y < line.top + line.height; ++y)
                for (int x = line.left; x < line.left + line.width; ++x)
                    ink |= pixel(x, y) != 0xFFFFFFu;
            EXPECT_TRUE(ink) << line.text;
        }
        if (bar.option.empty()) {
            int ink = 0;
            for (int y = bar.letterBox.top + bar.letterBox.height; y < height; ++y)
                for (int x = bar.letterBox.left; x < bar.letterBox.left + bar.letterBox.width; ++x)
                    ink += pixel(x, y) != 0xFFFFFFu;
            EXPECT_EQ(ink, 0) << "only the letter";
        }
    }
}

}  // namespace ombrivote::testing
