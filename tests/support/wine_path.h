// Paths of the build machine as a test's program under Wine reaches them.
#pragma once

#include <string>

namespace ombrivote::testing {

// An absolute path of the build machine through Wine's drive Z: (the root),
// with backslashes; any other path as it is, as on Windows itself.
inline std::string WinePath(std::string path)
{
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
    return path;
}

}  // namespace ombrivote::testing
