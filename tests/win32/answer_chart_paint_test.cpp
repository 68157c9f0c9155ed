// The answer chart as GDI draws it, through the memory bitmap the window
// uses, read back from a 32-bit DIB section.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/answer_chart_checks.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/longest_question.h"
#include "ui/answer_chart.h"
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

// The longest question on the chart's area of a 1024 x 768 projector and of
// a 4K one, as a sheet and as bars labelled with its options, drawn as the
// window draws them and checked against the layout measured on the canvas.
TEST(Win32AnswerChart, DrawsTheLongestQuestionAndItsOptionsAsLaidOut)
{
    for (const testing::ChartArea& area : testing::ProjectorChartAreas) {
        SCOPED_TRACE(area.width);
        chart::ChartCounts counts = testing::LongestQuestionRevealed();
        testing::DibCanvas canvas(area.width, area.height);
        ASSERT_TRUE(canvas.Made());
        const fit::Measure measure = TextMeasure(canvas.Dc());
        const testing::PixelAt pixel = [&](int x, int y) { return canvas.Pixel(x, y); };

        counts.sheet = true;
        const chart::QuestionSheet sheet = chart::LayOutSheet(counts, area.width, area.height, measure);
        EXPECT_FALSE(sheet.cut);
        EXPECT_GE(sheet.pixels, chart::SmallestSheetPixels(area.height));
        canvas.Fill(0xFF0000);
        ASSERT_TRUE(PaintAnswerChartBuffered(canvas.Dc(), RECT{0, 0, area.width, area.height}, counts));
        GdiFlush();
        testing::ExpectSheetDrawn(sheet, area.width, area.height, pixel);

        counts.sheet = false;
        const chart::AnswerChart chart = chart::LayOutChart(counts, area.width, area.height, measure);
        canvas.Fill(0xFF0000);
        ASSERT_TRUE(PaintAnswerChartBuffered(canvas.Dc(), RECT{0, 0, area.width, area.height}, counts));
        GdiFlush();
        testing::ExpectDrawnAsLaidOut(chart, pixel);
        testing::ExpectOptionsDrawn(chart, area.height, pixel);
    }
}

}  // namespace
}  // namespace ombrivote::win32
