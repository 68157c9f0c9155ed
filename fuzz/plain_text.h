// What the fuzz targets check of a text that a message carries: UTF-8
// without control characters (C0, DEL, C1), so that it cannot move a
// terminal.
#pragma once

#include <string_view>

#include "protocol/utf8.h"

namespace ombrivote::fuzz {

inline bool Plain(std::string_view text)
{
    if (!IsValidUtf8(text))
        return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            return false;
    }
    return true;
}

}  // namespace ombrivote::fuzz
