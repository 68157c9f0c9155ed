// The answer chart's paint, for the Qt and the Win32 drawing
// (tests/qt/answer_chart_paint_test.cpp,
// tests/win32/answer_chart_paint_test.cpp).
#pragma once

#include <vector>

#include "tests/bindings/scenarios.h"
#include "tests/support/answer_chart_checks.h"
#include "ui/framework/answer_chart.h"

namespace ombrivote::testing::bindings {

// What a toolkit's drawing of the chart gives the scenarios.
class AnswerChartDriver {
public:
    using Base = AnswerChartDriver;
    virtual ~AnswerChartDriver() = default;
    // Draws the chart of `counts` into a picture of `width` by `height`
    // filled with red first (anything left undrawn shows), and reads it
    // back; fatal failures inside.
    virtual void Paint(const chart::ChartCounts& counts, int width, int height) = 0;
    // 0xRRGGBB of the picture's pixel at x, y.
    virtual std::uint32_t Pixel(int x, int y) const = 0;
};

const std::vector<Scenario<AnswerChartDriver>>& AnswerChartScenarios();
const std::vector<ToolkitOnly>& AnswerChartToolkitOnly();

}  // namespace ombrivote::testing::bindings
