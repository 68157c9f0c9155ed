/*
 * Paints one six-count chart through a toolkit's driver, then compares its pixels with the
 * toolkit-free layout; the two lists hand that scenario to each toolkit's test program.
 */
#include "tests/bindings/answer_chart_scenarios.h"

#include <gtest/gtest.h>

namespace ombrivote::testing::bindings {
namespace {

// Two correct letters among six, one of them without a vote.
void DrawsTheBarsTheirColoursHatchesAndTicks(AnswerChartDriver& d)
{
    const int width = 900, height = 600;
    const chart::ChartCounts counts{{12, 6, 0, 3, 1, 9}, 0b100010};
    // A fatal failure inside Paint leaves only Paint, so without this wrapper the comparison would
    // go on to read a picture that was never finished.
    ASSERT_NO_FATAL_FAILURE(d.Paint(counts, width, height));
    ExpectDrawnAsLaidOut(chart::LayOutChart(counts, width, height), [&](int x, int y) { return d.Pixel(x, y); });
}

}  // namespace

const std::vector<Scenario<AnswerChartDriver>>& AnswerChartScenarios()
{
    static const std::vector<Scenario<AnswerChartDriver>> list = {
        {"DrawsTheBarsTheirColoursHatchesAndTicks", &DrawsTheBarsTheirColoursHatchesAndTicks},
    };
    return list;
}

const std::vector<ToolkitOnly>& AnswerChartToolkitOnly()
{
    static const std::vector<ToolkitOnly> list;
    return list;
}

}  // namespace ombrivote::testing::bindings
