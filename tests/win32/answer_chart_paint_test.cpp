// The answer chart as GDI draws it, through the memory bitmap the window
// uses, read back from a 32-bit DIB section: the shared scenarios
// (tests/bindings/answer_chart_scenarios.h).
#include <gtest/gtest.h>

#include <memory>

#include <windows.h>

#include "tests/bindings/answer_chart_scenarios.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/longest_question.h"
#include "ui/framework/answer_chart.h"
#include "ui/win32/win32_answer_chart.h"

namespace ombrivote::win32 {
namespace {

class Win32ChartDriver final : public testing::bindings::AnswerChartDriver {
public:
    void Paint(const chart::ChartCounts& counts, int width, int height) override
    {
        m_canvas = std::make_unique<testing::DibCanvas>(width, height);
        ASSERT_TRUE(m_canvas->Made());
        m_canvas->Fill(0xFF0000);
        ASSERT_TRUE(PaintAnswerChartBuffered(m_canvas->Dc(), RECT{0, 0, width, height}, counts));
        GdiFlush();
    }
    std::uint32_t Pixel(int x, int y) const override { return m_canvas->Pixel(x, y); }

private:
    std::unique_ptr<testing::DibCanvas> m_canvas;
};

OMBRIVOTE_RUN_SCENARIOS(Win32, AnswerChartPaint, Win32ChartDriver, testing::bindings::AnswerChartScenarios,
                        testing::bindings::AnswerChartToolkitOnly)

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
