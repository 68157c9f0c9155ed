// A text as a control's font can show it. The faces of older systems and
// Wine's stand-ins lack some marks of the program's texts (the tick of a
// correct answer; the ellipsis in some faces), which would show as a box:
// each such mark has stand-ins, tried in order, the last plain ASCII.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace ombrivote::win32 {

// `text` with every mark that `fontHas` lacks replaced by its first stand-in
// that the font has (the last one when it has none of them).
std::wstring TextAFontShows(std::wstring_view text, const std::function<bool(wchar_t)>& fontHas);

// The same for a font of the system, by its glyphs.
std::wstring TextTheFontShows(HFONT font, std::wstring_view text);

}  // namespace ombrivote::win32
