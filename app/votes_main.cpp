// ombrivote-votes: prints every vote that the base collects, as it arrives,
// as CSV or JSON lines. See ombrivote-votes(1).

#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include "votelog/system_console.h"
#include "votelog/votes_program.h"

int main(int argc, char** argv)
{
    using namespace ombrivote::votelog;

    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    SystemConsole console;
    // Until the files are open nothing has reached the base, and Ctrl-C may
    // end the program at once, whatever holds an open.
    console.EndAtOnceOnStop(true);
    const ProgramSystem system{console, MakeSystemHidBackend,
                               [] { return LocalTimestamp(std::chrono::system_clock::now()); }, SystemConsoleKeys(),
                               [&console] { console.EndAtOnceOnStop(false); }};
    return RunVotesProgram(arguments, system, std::cout, std::cerr);
}
