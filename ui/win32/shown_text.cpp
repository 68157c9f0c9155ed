#include "ui/win32/shown_text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace ombrivote::win32 {

namespace {

struct StandIns {
    wchar_t mark;
    std::initializer_list<std::wstring_view> texts;
};

// The tick: the square root sign of the WGL4 faces (Tahoma, Segoe UI,
// Microsoft Sans Serif), else "OK"; the ellipsis: three dots.
const std::array<StandIns, 2> Marks{{
    {L'\u2713', {L"\u221A", L"OK"}},
    {L'\u2026', {L"..."}},
}};

}  // namespace

std::wstring TextAFontShows(std::wstring_view text, const std::function<bool(wchar_t)>& fontHas)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (const wchar_t c : text) {
        const auto mark = std::find_if(Marks.begin(), Marks.end(), [c](const StandIns& m) { return m.mark == c; });
        if (mark == Marks.end() || fontHas(c)) {
            shown += c;
            continue;
        }
        std::wstring_view chosen = *(mark->texts.end() - 1);
        for (const std::wstring_view standIn : mark->texts)
            if (std::all_of(standIn.begin(), standIn.end(), fontHas)) {
                chosen = standIn;
                break;
            }
        shown += chosen;
    }
    return shown;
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
