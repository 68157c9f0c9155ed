// A path of the build machine as a Windows test gives it to a program it
// starts: under Wine the build machine's tree is reached through drive Z:.
#pragma once

#include <string>

namespace ombrivote::testing {

inline std::string WindowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
    return path;
}

}  // namespace ombrivote::testing
