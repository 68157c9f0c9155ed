// The arguments the program hands to QApplication.
#pragma once

namespace ombrivote {

// The program takes nothing from its command line, so QApplication gets the
// program's name alone: none of Qt's own options (-platform, -style,
// -reverse, ...) can change what the program does. The toolkit still reads
// its environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, ...) to reach
// the screen.
struct QtArguments {
    explicit QtArguments(const char* programName) : argv{const_cast<char*>(programName), nullptr} {}

    int argc = 1;
    char* argv[2];
};

}  // namespace ombrivote
