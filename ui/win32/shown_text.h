// A text as a control's font can show it: the marks that the font lacks
// replaced by their stand-ins (ui/framework/shown_marks.h).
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
