// The answer chart as GDI draws it, through the memory bitmap the window
// uses, read back from a 32-bit DIB section: the shared scenarios
// (tests/bindings/answer_chart_scenarios.h).
#include <gtest/gtest.h>

#include <memory>

#include <windows.h>

#include "tests/bindings/answer_chart_scenarios.h"
#include "tests/support/dib_canvas.h"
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

}  // namespace
}  // namespace ombrivote::win32
