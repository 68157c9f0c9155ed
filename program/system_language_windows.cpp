#include <windows.h>

#include "program/catalogue.h"

namespace ombrivote {

std::string SystemLanguage()
{
    // The language of the user's menus and dialogs, as its ISO 639 name.
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    wchar_t name[16] = {};
    if (GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, name, 16) <= 0)
        return "en";
    std::string ascii;
    for (const wchar_t* c = name; *c; ++c)
        ascii += static_cast<char>(*c < 128 ? *c : '?');
    return LanguageOfLocale(ascii);
}

}  // namespace ombrivote
