// ombrivote-class's path as the build gave it (OMBRIVOTE_CLASS_PATH), for a
// Windows test that starts it; under Wine a path of the build machine is
// reached through drive Z:.
#pragma once

#include <string>

namespace ombrivote::testing {

inline std::string ClassProgramPath()
{
    std::string path = OMBRIVOTE_CLASS_PATH;
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
    return path;
}

}  // namespace ombrivote::testing
