// The answer chart as Qt draws it, read back from an image: each bar as
// long as the chart's numbers say, in its colour, the correct ones hatched
// and ticked, the others neither.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ui/answer_chart.h"
#include "ui/qt/qt_answer_chart.h"

namespace ombrivote {
namespace {

QImage Drawn(const chart::AnswerChart& chart, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);  // anything the painter leaves out shows
    QPainter painter(&image);
    PaintAnswerChart(painter, chart, width, height);
    return image;
}

bool IsWhite(QRgb pixel)
{
    return pixel == qRgb(255, 255, 255);
}

// Pixels drawn upward from the axis in the bar's middle column.
int DrawnLength(const QImage& image, const chart::ChartBar& bar, int axisTop)
{
    const int x = bar.bar.left + bar.bar.width / 2 + 1;  // beside a hatch line's start
    int length = 0;
    for (int y = axisTop - 1; y >= 0 && !IsWhite(image.pixel(x, y)); --y) {
        ++length;
    }
    return length;
}

TEST(QtAnswerChart, DrawsTheBarsTheirColoursHatchesAndTicks)
{
    const int width = 900, height = 600;
    const chart::AnswerChart chart = chart::LayOutChart({{12, 6, 0, 3, 1, 9}, 0b100010}, width, height);
    const QImage image = Drawn(chart, width, height);

    for (const chart::ChartBar& bar : chart.bars) {
        SCOPED_TRACE(bar.letter);
        EXPECT_EQ(DrawnLength(image, bar, chart.baseline.top), bar.bar.height);

        int coloured = 0, black = 0, inside = 0;
        const QRgb colour = qRgb(bar.colour.red, bar.colour.green, bar.colour.blue);
        for (int y = bar.bar.top + 1; y < bar.bar.top + bar.bar.height - 1; ++y) {
            for (int x = bar.bar.left + 1; x < bar.bar.left + bar.bar.width - 1; ++x) {
                const QRgb p = image.pixel(x, y);
                ++inside;
                coloured += p == colour;
                black += p == qRgb(0, 0, 0);
            }
        }
        if (bar.bar.height > 2) {
            EXPECT_GT(coloured, inside / 2) << "mostly the bar's colour";
            if (bar.correct) {
                EXPECT_GT(black, inside / 20) << "hatched";
            } else {
                EXPECT_EQ(black, 0) << "solid";
            }
        }

        // The tick's corner, and nothing at that place for a wrong answer.
        const QRgb corner = image.pixel(bar.correct ? bar.tick[1].x : bar.letterBox.left + bar.letterBox.width * 7 / 8,
                                        bar.correct ? bar.tick[1].y - 1 : bar.letterBox.top + bar.letterBox.height / 2);
        EXPECT_EQ(corner == qRgb(0, 0, 0), bar.correct);

        // The count and share stand above the bar, the letter below.
        bool labelInk = false, letterInk = false;
        for (int y = bar.labelBox.top; y < bar.labelBox.top + bar.labelBox.height; ++y) {
            for (int x = bar.labelBox.left; x < bar.labelBox.left + bar.labelBox.width; ++x) {
                labelInk |= !IsWhite(image.pixel(x, y));
            }
        }
        for (int y = bar.letterBox.top; y < bar.letterBox.top + bar.letterBox.height; ++y) {
            for (int x = bar.letterBox.left; x < bar.letterBox.left + bar.letterBox.width / 2 + 4; ++x) {
                letterInk |= !IsWhite(image.pixel(x, y));
            }
        }
        EXPECT_TRUE(labelInk);
        EXPECT_TRUE(letterInk);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "the ground is white, not left undrawn";
}

}  // namespace
}  // namespace ombrivote
