// JSON strings for the JSON Lines output.
#pragma once

#include <string>
#include <string_view>

namespace ombrivote::console {

// Appends `text` to `out` as a JSON string, quotes included: '"' and '\'
// escaped, control characters as \b \f \n \r \t or \u00XX. Valid UTF-8 is
// kept as it is; a byte that starts no valid UTF-8 sequence becomes U+FFFD,
// so the line is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace ombrivote::console
