// What every binding's drawing of the answer chart must show, read back
// pixel by pixel: each bar as long as the chart's numbers say, mostly in
// its colour, the correct ones hatched and ticked, the wrong ones neither,
// the count and share above each bar, the letter below, a white ground.
#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "ui/framework/answer_chart.h"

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
            if (bar.correct) {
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

}  // namespace ombrivote::testing
