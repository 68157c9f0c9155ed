// The projector view's chart redrawn full screen, as Qt draws it at every
// change of the counts: laid out and painted into an image of 1920 x 944
// (the chart's part of a full-HD screen) and of 3840 x 1888 (a 4K one), 200
// times each with other counts every time: the bars alone, the bars
// labelled with the longest question's options, and that question with its
// options fitted in the chart's place (drawn once, then copied). Plain
// program (offscreen): prints the median and the 99th percentile per
// redraw, and the sheet's first drawing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "tests/support/longest_question.h"
#include "ui/framework/answer_chart.h"
#include "ui/qt/qt_answer_chart.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;
    namespace chart = ombrivote::chart;
    const struct {
        const char* screen;
        int width, height;
    } sizes[] = {{"full HD", 1920, 944}, {"4K", 3840, 1888}};
    for (const auto& drawing : ombrivote::testing::RedrawDrawings) {
        for (const auto& size : sizes) {
            QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
            std::vector<double> ms;
            ombrivote::QtSheetPainter sheet;
            double first = 0;
            for (int k = 0; k < 200; ++k) {
                const chart::ChartCounts counts = ombrivote::testing::RedrawCounts(k, drawing.texts, drawing.sheet);
                const auto start = Clock::now();
                {
                    // As QtAnswerChart::paintEvent draws.
                    QPainter painter(&image);
                    if (counts.sheet)
                        sheet.Paint(painter, counts, size.width, size.height);
                    else
                        ombrivote::PaintAnswerChart(
                            painter, chart::LayOutChart(counts, size.width, size.height, ombrivote::QtTextMeasure()),
                            size.width, size.height);
                }
                const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // The sheet's first drawing lays it out and draws its type;
                // the redraws at each vote copy it.
                if (k == 0 && drawing.sheet)
                    first = took;
                else
                    ms.push_back(took);
            }
            std::sort(ms.begin(), ms.end());
            std::printf("projector redraw, Qt, %s, %s (%d x %d): median %.2f ms, p99 %.2f ms over %zu", drawing.what,
                        size.screen, size.width, size.height, ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.size());
            if (drawing.sheet)
                std::printf("; first drawing %.1f ms", first);
            std::printf("\n");
        }
    }
    return 0;
}
