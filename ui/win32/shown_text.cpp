#include "ui/win32/shown_text.h"

#include <algorithm>

#include "ui/framework/shown_marks.h"

namespace ombrivote::win32 {

std::wstring TextAFontShows(std::wstring_view text, const std::function<bool(wchar_t)>& fontHas)
{
    return ombrivote::TextAFontShows<wchar_t>(text, fontHas);
}

std::wstring TextTheFontShows(HFONT font, std::wstring_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
    if (plain || !font)
        return std::wstring(text);
    HDC dc = GetDC(nullptr);
    if (!dc)
        return std::wstring(text);
    const HGDIOBJ before = SelectObject(dc, font);
    // A glyph the font lacks has the index 0xFFFF. (The Unicode ranges of a
    // bitmap face such as "MS Sans Serif" are empty, though it draws Latin.)
    const auto fontHas = [dc](wchar_t c) {
        WORD index = 0;
        return GetGlyphIndicesW(dc, &c, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
    };
    std::wstring shown = TextAFontShows(text, fontHas);
    SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
    return shown;
}

}  // namespace ombrivote::win32
