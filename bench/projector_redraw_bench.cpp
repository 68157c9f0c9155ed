// The projector view's chart redrawn full screen, as Qt draws it at every
// change of the counts: laid out and painted into an image of 1920 x 944
// (the chart's part of a full-HD screen) and of 3840 x 1888 (a 4K one), 200
// times each with other counts every time. Plain program (offscreen):
// prints the median and the 99th percentile per redraw.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "ui/framework/answer_chart.h"
#include "ui/qt/qt_answer_chart.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* screen;
        int width, height;
    } sizes[] = {{"full HD", 1920, 944}, {"4K", 3840, 1888}};
    for (const auto& size : sizes) {
        QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> ms;
        for (int k = 0; k < 200; ++k) {
            const ombrivote::chart::ChartCounts counts{{k % 31, 300 - k, k / 2, 7, k % 5, 1}, 0b100010};
            const auto start = Clock::now();
            {
                QPainter painter(&image);
                ombrivote::PaintAnswerChart(painter, ombrivote::chart::LayOutChart(counts, size.width, size.height),
                                            size.width, size.height);
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("projector chart redraw, Qt, %s (%d x %d): median %.2f ms, p99 %.2f ms over %zu\n", size.screen,
                    size.width, size.height, ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.size());
    }
    return 0;
}
