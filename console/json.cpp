/*
 * Appends to the caller's string in one pass over the text. The index is moved on in two ways: the
 * loop steps over an ASCII byte itself, while AppendValidSequence has to move it past whatever it
 * took, or the loop would never end.
 */
#include "console/json.h"

#include <cstdint>

#include "protocol/utf8.h"

namespace ombrivote::console {

void AppendJsonString(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // Made unsigned first: where char is signed, 0xC3 would be negative and miss the test
        // below.
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 0x80) {
            AppendValidSequence(out, text, i);
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out.append("\\u00");
                out.push_back(Hex[c >> 4]);
                out.push_back(Hex[c & 0xF]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

}  // namespace ombrivote::console
