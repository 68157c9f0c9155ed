// The lines of standard input, read on a thread of their own so that the
// lesson polls the base while nobody types. A line is taken when the poll
// loop asks; the end of the input is seen once every line has been taken.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace ombrivote::classroom {

class CommandLines {
public:
    // Starts reading `in` at once. The reader is left to end with the
    // program when it is still waiting for input at destruction, so `in`
    // must live as long as the process (std::cin) or be at its end.
    explicit CommandLines(std::istream& in);
    ~CommandLines();
    CommandLines(const CommandLines&) = delete;
    CommandLines& operator=(const CommandLines&) = delete;

    // The next line read, without its line end, or nothing.
    std::optional<std::string> Take();
    // True when the input has ended and every line has been taken.
    bool Ended();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace ombrivote::classroom
