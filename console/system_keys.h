// What the keys and signals of the system running a console program are
// called in texts for the user (SystemConsoleKeys gives this system's).
#pragma once

#include <string_view>

namespace ombrivote::console {

struct SystemKeys {
    std::string_view count;       // the request for the count of remotes seen
    std::string_view helpSwitch;  // what the system's programs take for --help besides it ("/?"), or empty
};

}  // namespace ombrivote::console
