// The answer chart as GDI draws it, through the memory bitmap the window
// uses, read back from a 32-bit DIB section.
#include <gtest/gtest.h>

#include <cstdint>

#include <windows.h>

#include "tests/support/answer_chart_checks.h"
#include "ui/answer_chart.h"
#include "ui/win32/win32_answer_chart.h"

namespace ombrivote::win32 {
namespace {

TEST(Win32AnswerChart, DrawsTheBarsTheirColoursHatchesAndTicks)
{
    const int width = 900, height = 600;
    const chart::ChartCounts counts{{12, 6, 0, 3, 1, 9}, 0b100010};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int k = 0; k < width * height; ++k) {
        const_cast<std::uint32_t*>(pixels)[k] = 0xFF0000;  // anything left undrawn shows
    }

    ASSERT_TRUE(PaintAnswerChartBuffered(dc, RECT{0, 0, width, height}, counts));
    GdiFlush();
    testing::ExpectDrawnAsLaidOut(chart::LayOutChart(counts, width, height),
                                  [&](int x, int y) { return pixels[y * width + x] & 0xFFFFFFu; });

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
}  // namespace ombrivote::win32
