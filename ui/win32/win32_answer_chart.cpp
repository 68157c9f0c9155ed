/*
 * Turns laid-out charts and question sheets into GDI calls. The buffered painter makes a memory DC
 * with a bitmap, has the layout measure its texts on that DC, paints the sheet or the chart there
 * and copies the result to the target. Measuring and drawing both take their fonts from ChartFont,
 * which keeps the measured widths true to what is drawn. Objects made while painting are deleted
 * after the step that uses them, whereas a measure keeps its fonts until its last copy goes.
 */
#include "ui/win32/win32_answer_chart.h"

#include <map>
#include <memory>
#include <utility>

#include "link/wide_text_windows.h"

namespace ombrivote::win32 {

namespace {

RECT ToRect(const chart::PixelRect& r)
{
    // GDI's right and bottom edges are exclusive: left 5 and width 10 give right 15, and pixels 5
    // to 14 are covered.
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

// A GDI object deleted when it goes out of scope, selected into a DC for
// as long as the selection lives.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_old(object ? SelectObject(dc, object) : nullptr) {}
    // The old object goes back first, since an object must not be deleted while it is selected
    // into a DC. A null object was never selected and leaves nothing to undo.
    ~Selected()
    {
        if (m_object) {
            SelectObject(m_dc, m_old);
            DeleteObject(m_object);
        }
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old;
};

// Takes over `brush` and deletes it after use, so a caller can pass one it has just made; a null
// brush fills nothing.
void Fill(HDC dc, const RECT& rect, HBRUSH brush)
{
    if (brush) {
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
}

HFONT ChartFont(int pixels, bool bold)
{
    // A negative height asks for the character height; a positive one would mean the whole cell,
    // internal leading included, and give smaller letters.
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS,
                       L"Arial");
}

void DrawTextIn(HDC dc, const chart::PixelRect& box, const std::wstring& text, UINT format)
{
    RECT rect = ToRect(box);
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, and DT_NOPREFIX keeps an &
    // in a text from turning into an underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawLines(HDC dc, const std::vector<fit::TextLine>& lines)
{
    for (const fit::TextLine& line : lines) {
        Selected font(dc, ChartFont(line.pixels, line.bold));
        DrawTextIn(dc, {line.left, line.top, line.width, line.height}, Widen(line.text),
                   (line.centred ? DT_CENTER : DT_LEFT) | DT_VCENTER);
    }
}

// The fonts a measure has made, deleted with it.
struct MeasureFonts {
    HDC dc;
    std::map<std::pair<int, bool>, HFONT> fonts;
    ~MeasureFonts()
    {
        for (const auto& [key, font] : fonts)
            if (font)
                DeleteObject(font);
    }
};

}  // namespace

// Makes a font on first use for each pair of size and weight; copies of the returned function
// share them. A font that could not be made is remembered as null, and its texts are measured in
// whatever font the DC holds.
fit::Measure TextMeasure(HDC dc)
{
    auto fonts = std::make_shared<MeasureFonts>();
    fonts->dc = dc;
    return [fonts](std::string_view text, int pixels, bool bold) {
        auto found = fonts->fonts.find({pixels, bold});
        if (found == fonts->fonts.end())
            found = fonts->fonts.emplace(std::pair{pixels, bold}, ChartFont(pixels, bold)).first;
        const HGDIOBJ old = found->second ? SelectObject(fonts->dc, found->second) : nullptr;
        const std::wstring wide = Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(fonts->dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        if (old)
            SelectObject(fonts->dc, old);
        return static_cast<int>(size.cx);
    };
}

void PaintQuestionSheet(HDC dc, const chart::QuestionSheet& sheet, int width, int height)
{
    const RECT all{0, 0, width, height};
    Fill(dc, all, CreateSolidBrush(RGB(255, 255, 255)));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    DrawLines(dc, sheet.lines);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

void PaintAnswerChart(HDC dc, const chart::AnswerChart& chart, int width, int height)
{
    const RECT all{0, 0, width, height};
    Fill(dc, all, CreateSolidBrush(RGB(255, 255, 255)));
    Fill(dc, ToRect(chart.baseline), CreateSolidBrush(RGB(0, 0, 0)));

    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    for (const chart::ChartBar& bar : chart.bars) {
        const RECT place = ToRect(bar.bar);
        // A bar of no height gets neither fill nor outline, yet its label and letter are still
        // drawn.
        if (bar.bar.height > 0) {
            Fill(dc, place, CreateSolidBrush(RGB(bar.colour.red, bar.colour.green, bar.colour.blue)));
            // Goes over the colour just filled: in the TRANSPARENT mode set above, the gaps
            // between the hatch lines leave it visible.
            if (bar.fill == chart::BarFill::Hatched) {
                Fill(dc, place, CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0)));
            }
            // FrameRect draws on the bar's edge pixels: the bar keeps its length.
            HBRUSH outline = CreateSolidBrush(RGB(0, 0, 0));
            if (outline) {
                FrameRect(dc, &place, outline);
                DeleteObject(outline);
            }
        }
        {
            Selected font(dc, ChartFont(chart.textHeight, false));
            DrawTextIn(dc, bar.labelBox, Widen(bar.label), DT_CENTER | DT_BOTTOM);
        }
        {
            Selected font(dc, ChartFont(chart.textHeight, true));
            DrawTextIn(dc, bar.letterBox, std::wstring(1, static_cast<wchar_t>(bar.letter)), DT_CENTER | DT_VCENTER);
        }
        if (bar.tickWidth > 0) {
            LOGBRUSH ink{BS_SOLID, RGB(0, 0, 0), 0};
            // A geometric pen takes the width, cap and join given here; one Polyline through the
            // three points makes the tick's two strokes meet in a mitred corner.
            Selected pen(dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                                          static_cast<DWORD>(bar.tickWidth), &ink, 0, nullptr));
            const POINT points[] = {
                {bar.tick[0].x, bar.tick[0].y}, {bar.tick[1].x, bar.tick[1].y}, {bar.tick[2].x, bar.tick[2].y}};
            Polyline(dc, points, 3);
        }
        DrawLines(dc, bar.option);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

bool PaintAnswerChartBuffered(HDC dc, const RECT& area, const chart::ChartCounts& counts)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // An area without pixels counts as drawn, not as a failure.
    if (width <= 0 || height <= 0) {
        return true;
    }
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
        return false;
    }
    // Made to match `dc`, not `memory`: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!bitmap) {
        DeleteDC(memory);
        return false;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        // Lives only in this block, so its fonts are deleted while the memory DC still exists.
        const fit::Measure measure = TextMeasure(memory);
        if (counts.sheet)
            PaintQuestionSheet(memory, chart::LayOutSheet(counts, width, height, measure), width, height);
        else
            PaintAnswerChart(memory, chart::LayOutChart(counts, width, height, measure), width, height);
    }
    BitBlt(dc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return true;
}

}  // namespace ombrivote::win32
