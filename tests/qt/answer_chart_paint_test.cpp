// The answer chart as Qt draws it, read back from an image: the shared
// scenarios (tests/bindings/answer_chart_scenarios.h).
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/bindings/answer_chart_scenarios.h"
#include "tests/support/answer_chart_checks.h"
#include "tests/support/longest_question.h"
#include "ui/framework/answer_chart.h"
#include "ui/qt/qt_answer_chart.h"

namespace ombrivote {
namespace {

// Draws into an in-memory image, so the shared scenarios can read pixels without a window. Paint
// must run before Pixel, which reads whatever the last Paint left in m_image.
class QtChartDriver final : public testing::bindings::AnswerChartDriver {
public:
    void Paint(const chart::ChartCounts& counts, int width, int height) override
    {
        m_image = QImage(width, height, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels; the fill gives each a known value, so a spot
        // the chart leaves unpainted reads back as 0xFF0000.
        m_image.fill(Qt::red);
        QPainter painter(&m_image);
        PaintAnswerChart(painter, chart::LayOutChart(counts, width, height), width, height);
    }
    // QImage::pixel sets the alpha byte to 0xFF for this format; the mask drops it, so red
    // 0xFFFF0000 becomes 0xFF0000.
    std::uint32_t Pixel(int x, int y) const override { return m_image.pixel(x, y) & 0xFFFFFFu; }

private:
    QImage m_image;
};

OMBRIVOTE_RUN_SCENARIOS(Qt, AnswerChartPaint, QtChartDriver, testing::bindings::AnswerChartScenarios,
                        testing::bindings::AnswerChartToolkitOnly)

// The longest question on the chart's area of a 1024 x 768 projector and of
// a 4K one, as a sheet and as bars labelled with its options.
TEST(QtAnswerChart, DrawsTheLongestQuestionAndItsOptionsAsLaidOut)
{
    for (const testing::ChartArea& area : testing::ProjectorChartAreas) {
        SCOPED_TRACE(area.width);
        chart::ChartCounts counts = testing::LongestQuestionRevealed();
        const fit::Measure measure = QtTextMeasure();
        const chart::QuestionSheet sheet = chart::LayOutSheet(counts, area.width, area.height, measure);
        EXPECT_FALSE(sheet.cut);
        EXPECT_GE(sheet.pixels, chart::SmallestSheetPixels(area.height));
        QImage image(area.width, area.height, QImage::Format_RGB32);
        image.fill(Qt::red);
        {
            QPainter painter(&image);
            PaintQuestionSheet(painter, sheet, area.width, area.height);
        }
        // Holds the image by reference, so the same reader sees the sheet now and the bars once
        // they are painted.
        const testing::PixelAt pixel = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
        testing::ExpectSheetDrawn(sheet, area.width, area.height, pixel);

        const chart::AnswerChart chart = chart::LayOutChart(counts, area.width, area.height, measure);
        // Wipes the sheet, so its leftover pixels cannot satisfy the checks on the bars.
        image.fill(Qt::red);
        {
            QPainter painter(&image);
            PaintAnswerChart(painter, chart, area.width, area.height);
        }
        testing::ExpectDrawnAsLaidOut(chart, pixel);
        testing::ExpectOptionsDrawn(chart, area.height, pixel);
    }
}

}  // namespace
}  // namespace ombrivote
