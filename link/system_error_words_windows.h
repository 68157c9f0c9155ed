// The system's own words for a Win32 error, for the program's messages.
#pragma once

#include <string>

namespace ombrivote::win32 {

// The system's text for `error` in UTF-8, without the line break, spaces and
// full stop that end it, so that it fits inside a sentence of the program's;
// English where Windows has it, otherwise the user's language; "" when the
// system has no text for the number.
std::string SystemErrorWords(unsigned long error);

}  // namespace ombrivote::win32
