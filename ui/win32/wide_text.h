// The windows' texts are UTF-8 in the program and UTF-16 in Win32's W calls.
#pragma once

#include <string>
#include <string_view>

namespace ombrivote::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace ombrivote::win32
