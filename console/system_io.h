// The standard streams as each system gives them, with UTF-8 inside the
// program on every system: one implementation file per system
// (system_io_linux.cpp, system_io_windows.cpp). The arguments come in UTF-8
// from app/command_line_arguments.h; files are opened by their UTF-16 names
// on Windows in program/outside_file_windows.cpp and output_system_windows.cpp.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace ombrivote::console {

// Standard output and standard error. On Windows, a stream that is a
// console gets UTF-16 (WriteConsoleW) and one that is a file or a pipe gets
// the UTF-8 bytes; on Linux both are std::cout and std::cerr.
class StandardStreams {
public:
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    std::ostream& Out();
    std::ostream& Err();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// When the program was started on a console of its own, as by a double
// click in Explorer (the console would close with it at once): says in that
// console what the program is and how to run it, waits for a key and
// returns true. Never on Linux.
bool ExplainWhenStartedAlone(std::ostream& out);

}  // namespace ombrivote::console
