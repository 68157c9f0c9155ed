// A text as a font can show it, for either toolkit. The faces of older
// systems, Wine's stand-ins and some fixed-pitch faces lack marks of the
// program's texts (the tick of a correct answer, the cross of a wrong one,
// the ellipsis, the dash of no answer), which would show as a box or be
// drawn from a font of another width: each such mark has stand-ins, tried
// in order, the last plain ASCII. Texts of UTF-16 units (Windows' wide
// characters, Qt's); every mark is one unit.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ombrivote {

struct MarkStandIns {
    char16_t mark;
    std::initializer_list<std::u16string_view> texts;
};

// The tick: the square root sign of the WGL4 faces (Tahoma, Segoe UI,
// Microsoft Sans Serif, Courier New), else "OK"; the ellipsis: three dots;
// the cross: the multiplication sign, else "x"; the dash: a hyphen. The
// cross and the dash keep their width, for the columns of a fixed-pitch
// table.
inline const std::array<MarkStandIns, 4>& ShownMarks()
{
    static const std::array<MarkStandIns, 4> marks{{
        {u'\u2713', {u"\u221A", u"OK"}},
        {u'\u2026', {u"..."}},
        {u'\u2717', {u"\u00D7", u"x"}},
        {u'\u2013', {u"-"}},
    }};
    return marks;
}

// `text` with every mark that `fontHas` lacks replaced by its first stand-in
// that the font has (the last one when it has none of them).
template <typename Char>
std::basic_string<Char> TextAFontShows(std::basic_string_view<Char> text, const std::function<bool(Char)>& fontHas)
{
    std::basic_string<Char> shown;
    shown.reserve(text.size());
    for (const Char c : text) {
        const auto& marks = ShownMarks();
        const auto mark = std::find_if(marks.begin(), marks.end(),
                                       [c](const MarkStandIns& m) { return static_cast<char16_t>(c) == m.mark; });
        if (mark == marks.end() || fontHas(c)) {
            shown += c;
            continue;
        }
        const auto has = [&fontHas](char16_t unit) { return fontHas(static_cast<Char>(unit)); };
        std::u16string_view chosen = *(mark->texts.end() - 1);
        for (const std::u16string_view standIn : mark->texts)
            if (std::all_of(standIn.begin(), standIn.end(), has)) {
                chosen = standIn;
                break;
            }
        for (const char16_t unit : chosen)
            shown += static_cast<Char>(unit);
    }
    return shown;
}

}  // namespace ombrivote
