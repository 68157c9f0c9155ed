// The lines of standard input, read on a thread of their own so that the
// lesson polls the base while nobody types. A line is taken when the poll
// loop asks; the end of the input is seen once every line has been taken.
//
// The input is taken as the outside files' reader takes a text
// (program/outside_file.h): UTF-8 with or without a byte order mark, UTF-16
// (PowerShell's `>` writes it) with a byte order mark or without one,
// found from the first line; a line that is not UTF-8 is read as
// Windows-1252, and the reader says so. A line longer than
// MaxCommandLineBytes (a binary file, /dev/zero) ends the input there, with
// the cause.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace ombrivote::classroom {

// Far above any command a teacher types or a script writes.
inline constexpr std::size_t MaxCommandLineBytes = 16 * 1024;

class CommandLines {
public:
    // Starts reading `in` at once. The reader is left to end with the
    // program when it is still waiting for input at destruction, so `in`
    // must live as long as the process (std::cin) or be at its end; once
    // destroyed, the line being read is the last.
    explicit CommandLines(std::istream& in);
    ~CommandLines();
    CommandLines(const CommandLines&) = delete;
    CommandLines& operator=(const CommandLines&) = delete;

    struct Line {
        std::string text;  // UTF-8, without its line end
        std::string note;  // how it was read, when it says something ("line 3: not UTF-8 ...")
    };
    // The next line read, or nothing.
    std::optional<Line> Take();
    // True when the input has ended and every line has been taken.
    bool Ended();
    // Why the input ended before its end (a line too long); empty when it
    // ended as input ends.
    std::string Failure();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace ombrivote::classroom
