// The answer chart as GDI draws it, through the memory bitmap the window
// uses, read back from a 32-bit DIB section.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/answer_chart_checks.h"
#include "tests/support/dib_canvas.h"
#include "ui/framework/answer_chart.h"
#include "ui/win32/win32_answer_chart.h"

namespace ombrivote::win32 {
namespace {

TEST(Win32AnswerChart, DrawsTheBarsTheirColoursHatchesAndTicks)
{
    const int width = 900, height = 600;
    const chart::ChartCounts counts{{12, 6, 0, 3, 1, 9}, 0b100010};

    testing::DibCanvas canvas(width, height);
    ASSERT_TRUE(canvas.Made());
    canvas.Fill(0xFF0000);  // anything left undrawn shows

    ASSERT_TRUE(PaintAnswerChartBuffered(canvas.Dc(), RECT{0, 0, width, height}, counts));
    GdiFlush();
    testing::ExpectDrawnAsLaidOut(chart::LayOutChart(counts, width, height),
                                  [&](int x, int y) { return canvas.Pixel(x, y); });
}

}  // namespace
}  // namespace ombrivote::win32
