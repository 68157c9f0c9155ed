// The answer chart's numbers, which every binding draws as they are.
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "ui/framework/answer_chart.h"

namespace ombrivote::chart {
namespace {

bool Inside(const PixelRect& inner, int width, int height)
{
    return inner.left >= 0 && inner.top >= 0 && inner.width >= 0 && inner.height >= 0
           && inner.left + inner.width <= width && inner.top + inner.height <= height;
}

bool Inside(const PixelPoint& p, const PixelRect& r)
{
    return p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top && p.y <= r.top + r.height;
}

TEST(AnswerChart, BarsGrowInProportionToTheLongestOnACommonBaseline)
{
    const AnswerChart chart = LayOutChart({{12, 6, 0, 3, 1, 2}, 0}, 900, 600);
    const int full = chart.bars[0].bar.height;
    ASSERT_GT(full, 100);
    EXPECT_EQ(chart.answers, 24);
    EXPECT_EQ(chart.bars[1].bar.height, (full + 1) / 2);
    EXPECT_EQ(chart.bars[2].bar.height, 0);
    EXPECT_NEAR(chart.bars[3].bar.height, full / 4.0, 1);
    for (const ChartBar& bar : chart.bars) {
        SCOPED_TRACE(bar.letter);
        EXPECT_EQ(bar.bar.top + bar.bar.height, chart.baseline.top);
        EXPECT_LE(bar.labelBox.top + bar.labelBox.height, bar.bar.top) << "the label stands on its bar";
        EXPECT_GE(bar.letterBox.top, chart.baseline.top + chart.baseline.height) << "the letter under the axis";
    }
}

// Shares are whole per cents, each the nearest to its count's share, so
// that equal counts show equal shares (a teacher compares them), written
// with the count; no answers at all gives zeros, not a division by zero.
TEST(AnswerChart, LabelsCarryCountAndNearestShare)
{
    struct Case {
        std::array<int, Answers> votes;
        std::array<const char*, Answers> labels;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, {"1 (33%)", "1 (33%)", "1 (33%)", "0 (0%)", "0 (0%)", "0 (0%)"}},
        {{2, 1, 0, 0, 0, 0}, {"2 (67%)", "1 (33%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)"}},
        {{1, 1, 17, 3, 1, 0}, {"1 (4%)", "1 (4%)", "17 (74%)", "3 (13%)", "1 (4%)", "0 (0%)"}},
        {{1, 1, 1, 1, 1, 1}, {"1 (17%)", "1 (17%)", "1 (17%)", "1 (17%)", "1 (17%)", "1 (17%)"}},
        {{1, 7, 0, 0, 0, 0}, {"1 (13%)", "7 (88%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)"}},  // halves up
        {{0, 0, 0, 0, 0, 0}, {"0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)"}},
        {{0, 0, 0, 0, 0, 30}, {"0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "0 (0%)", "30 (100%)"}},
    };
    for (const Case& c : cases) {
        const AnswerChart chart = LayOutChart({c.votes, 0}, 600, 400);
        for (int k = 0; k < Answers; ++k) {
            EXPECT_EQ(chart.bars[k].label, c.labels[k]) << "letter " << chart.bars[k].letter;
        }
    }
}

// A correct answer is marked three ways: colour, hatch and a tick beside
// its letter; a wrong one by colour only. Colours differ for every letter.
TEST(AnswerChart, CorrectLettersAreHatchedAndTicked)
{
    const std::uint8_t bAndD = 0b001010;
    const AnswerChart chart = LayOutChart({{3, 9, 1, 4, 0, 0}, bAndD}, 800, 500);
    std::set<std::tuple<int, int, int>> colours;
    for (const ChartBar& bar : chart.bars) {
        SCOPED_TRACE(bar.letter);
        const bool correct = bar.letter == 'B' || bar.letter == 'D';
        EXPECT_EQ(bar.correct, correct);
        EXPECT_EQ(bar.fill, correct ? BarFill::Hatched : BarFill::Solid);
        EXPECT_EQ(bar.tickWidth > 0, correct);
        if (correct) {
            for (const PixelPoint& p : bar.tick) {
                EXPECT_TRUE(Inside(p, bar.letterBox)) << p.x << "," << p.y;
            }
            EXPECT_GT(bar.tick[2].x, bar.letterBox.left + bar.letterBox.width / 2) << "right of the letter";
        }
        colours.insert({bar.colour.red, bar.colour.green, bar.colour.blue});
    }
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(Answers));
}

// From a small pane to a projector: everything stays inside the area,
// slots do not overlap, and the text grows with the area.
// Revealed to the class: the correct bars solid in their own colour, the
// wrong ones dimmed (lighter than their colour in every channel), the
// bars' sizes and the ticks as before.
TEST(AnswerChart, ARevealedAnswerDimsTheWrongBars)
{
    const ChartCounts hidden{{3, 9, 1, 4, 0, 0}, 0b001010};
    ChartCounts revealed = hidden;
    revealed.revealed = true;
    const AnswerChart before = LayOutChart(hidden, 800, 500);
    const AnswerChart after = LayOutChart(revealed, 800, 500);
    for (int k = 0; k < Answers; ++k) {
        const ChartBar& bar = after.bars[k];
        SCOPED_TRACE(bar.letter);
        const Rgb own = AnswerColours()[k];
        EXPECT_EQ(bar.fill, BarFill::Solid);
        EXPECT_EQ(bar.bar, before.bars[k].bar);
        EXPECT_EQ(bar.tickWidth, before.bars[k].tickWidth);
        if (bar.correct) {
            EXPECT_EQ(bar.colour, own);
        } else {
            EXPECT_GT(bar.colour.red + bar.colour.green + bar.colour.blue, own.red + own.green + own.blue + 200);
            EXPECT_GE(bar.colour.red, own.red);
            EXPECT_GE(bar.colour.green, own.green);
            EXPECT_GE(bar.colour.blue, own.blue);
        }
    }
}

TEST(AnswerChart, FitsAndScalesWithTheArea)
{
    const std::pair<int, int> areas[] = {{300, 200}, {640, 360}, {1920, 1080}, {3840, 2160}, {120, 80}};
    int lastText = 0;
    for (auto [width, height] : areas) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const AnswerChart chart = LayOutChart({{5, 30, 1, 0, 7, 2}, 0b100000}, width, height);
        for (int k = 0; k < Answers; ++k) {
            const ChartBar& bar = chart.bars[k];
            EXPECT_TRUE(Inside(bar.bar, width, height));
            EXPECT_TRUE(Inside(bar.labelBox, width, height));
            EXPECT_TRUE(Inside(bar.letterBox, width, height));
            if (k > 0) {
                EXPECT_GE(bar.letterBox.left, chart.bars[k - 1].letterBox.left + chart.bars[k - 1].letterBox.width);
            }
        }
        if (width >= 640) {
            EXPECT_GT(chart.textHeight, lastText);
        }
        lastText = chart.textHeight;
    }
}

}  // namespace
}  // namespace ombrivote::chart
