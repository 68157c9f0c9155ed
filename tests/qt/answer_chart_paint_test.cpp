// The answer chart as Qt draws it, read back from an image.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/support/answer_chart_checks.h"
#include "ui/framework/answer_chart.h"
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

}  // namespace
}  // namespace ombrivote
