// Text is UTF-8 in the program and UTF-16 in the W calls of Windows (window
// texts, file names, the command line, the console).
#pragma once

#include <string>
#include <string_view>

namespace ombrivote::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace ombrivote::win32
