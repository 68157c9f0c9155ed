#include "link/system_error_words_windows.h"

#include <windows.h>

#include "link/wide_text_windows.h"

namespace ombrivote::win32 {

namespace {

std::wstring MessageIn(DWORD error, DWORD language)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", buffer != nullptr ? length : 0);
    LocalFree(buffer);
    return text;
}

}  // namespace

std::string SystemErrorWords(unsigned long error)
{
    // The program's own sentences are English; a Windows without English
    // texts gives them in the user's language rather than none.
    std::wstring text = MessageIn(error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (text.empty())
        text = MessageIn(error, 0);
    while (!text.empty()
           && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'\t'
               || text.back() == L'.'))
        text.pop_back();
    return Narrow(text);
}

}  // namespace ombrivote::win32
