// A 32-bit top-down DIB section selected into a memory DC: what the Win32
// tests and benchmarks draw into, read back pixel by pixel.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ombrivote::testing {

class DibCanvas {
public:
    DibCanvas(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        if (m_dc)
            m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        if (m_bitmap)
            m_old = SelectObject(m_dc, m_bitmap);
    }
    ~DibCanvas()
    {
        if (m_bitmap) {
            SelectObject(m_dc, m_old);
            DeleteObject(m_bitmap);
        }
        if (m_dc)
            DeleteDC(m_dc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    // Whether the DC and the bitmap were made.
    bool Made() const { return m_bitmap != nullptr; }
    HDC Dc() const { return m_dc; }
    // Every pixel 0xRRGGBB, so that whatever a drawing leaves out shows.
    void Fill(std::uint32_t rgb)
    {
        auto* pixels = static_cast<std::uint32_t*>(m_bits);
        for (int k = 0; k < m_width * m_height; ++k)
            pixels[k] = rgb;
    }
    // 0xRRGGBB at x, y, once GDI has drawn (GdiFlush).
    std::uint32_t Pixel(int x, int y) const
    {
        return static_cast<const std::uint32_t*>(m_bits)[y * m_width + x] & 0xFFFFFFu;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

}  // namespace ombrivote::testing
