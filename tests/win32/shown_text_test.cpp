// Texts as a control's font can show them: the marks a font lacks are
// replaced by stand-ins it has. (The teacher's window with a face that
// lacks the tick: lesson_window_test.cpp.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ui/win32/shown_text.h"

namespace ombrivote::win32 {
namespace {

TEST(ShownText, MarksAFontLacksAreReplacedByTheFirstStandInItHas)
{
    struct Case {
        const wchar_t* text;
        std::wstring lacking;  // the characters the font lacks
        const wchar_t* shown;
    };
    const std::vector<Case> cases{
        {L"C \u2713", L"", L"C \u2713"},
        {L"C \u2713", L"\u2713", L"C \u221A"},
        {L"C \u2713", L"\u2713\u221A", L"C OK"},
        {L"looking for the base\u2026", L"\u2026", L"looking for the base..."},
        {L"looking for the base\u2026", L"", L"looking for the base\u2026"},
        // Other characters a font lacks are no mark of the program's: kept.
        {L"J\u00fcrgen \u015eule", L"\u015e", L"J\u00fcrgen \u015eule"},
        {L"A \u2713 B \u2713", L"\u2713\u221A", L"A OK B OK"},
        {L"", L"\u2713", L""},
        // A table's cross and dash keep their width.
        {L"C \u2717  \u2013", L"\u2717\u2013", L"C \u00D7  -"},
        {L"C \u2717", L"\u2717\u00D7", L"C x"},
        {L"C \u2717  \u2013", L"", L"C \u2717  \u2013"},
    };
    for (const Case& c : cases) {
        const std::wstring lacking = c.lacking;
        const std::wstring shown =
            TextAFontShows(c.text, [&lacking](wchar_t ch) { return lacking.find(ch) == std::wstring::npos; });
        EXPECT_EQ(shown, c.shown) << "lacking " << lacking.size() << " characters";
    }
}

}  // namespace
}  // namespace ombrivote::win32
