// The answer chart as Qt draws it, read back from an image.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/support/answer_chart_checks.h"
#include "tests/support/longest_question.h"
#include "ui/answer_chart.h"
#include "ui/qt/qt_answer_chart.h"

namespace ombrivote {
namespace {

TEST(QtAnswerChart, DrawsTheBarsTheirColoursHatchesAndTicks)
{
    const int width = 900, height = 600;
    const chart::AnswerChart chart = chart::LayOutChart({{12, 6, 0, 3, 1, 9}, 0b100010}, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);  // anything the painter leaves out shows
    {
        QPainter painter(&image);
        PaintAnswerChart(painter, chart, width, height);
    }
    testing::ExpectDrawnAsLaidOut(chart, [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; });
}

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
        const testing::PixelAt pixel = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
        testing::ExpectSheetDrawn(sheet, area.width, area.height, pixel);

        const chart::AnswerChart chart = chart::LayOutChart(counts, area.width, area.height, measure);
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
