// The projector view's chart redrawn full screen, as the Win32 view draws
// it at every change of the counts (WM_DRAWITEM: laid out and painted into
// a memory bitmap, then copied in one BitBlt), onto a 32-bit DIB of
// 1920 x 944 (the chart's part of a full-HD screen) and of 3840 x 1888 (a
// 4K one), 200 times each with other counts every time: the bars alone,
// the bars labelled with the longest question's options, and that question
// with its options fitted in the chart's place. Plain program (run under
// Wine or on Windows): prints the median and the 99th percentile per
// redraw.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/support/dib_canvas.h"
#include "tests/support/longest_question.h"
#include "ui/framework/answer_chart.h"
#include "ui/win32/win32_answer_chart.h"

int main()
{
    using Clock = std::chrono::steady_clock;
    namespace chart = ombrivote::chart;
    const struct {
        const char* screen;
        int width, height;
    } sizes[] = {{"full HD", 1920, 944}, {"4K", 3840, 1888}};
    for (const auto& drawing : ombrivote::testing::RedrawDrawings) {
        for (const auto& size : sizes) {
            ombrivote::testing::DibCanvas canvas(size.width, size.height);
            if (!canvas.Made()) {
                std::printf("no %d x %d bitmap\n", size.width, size.height);
                return 1;
            }
            std::vector<double> ms;
            for (int k = 0; k < 200; ++k) {
                const chart::ChartCounts counts = ombrivote::testing::RedrawCounts(k, drawing.texts, drawing.sheet);
                const auto start = Clock::now();
                ombrivote::win32::PaintAnswerChartBuffered(canvas.Dc(), RECT{0, 0, size.width, size.height}, counts);
                GdiFlush();
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            std::sort(ms.begin(), ms.end());
            std::printf("projector redraw, GDI, %s, %s (%d x %d): median %.2f ms, p99 %.2f ms over %zu\n", drawing.what,
                        size.screen, size.width, size.height, ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.size());
        }
    }
    return 0;
}
