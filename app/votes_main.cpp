// ombrivote-votes: prints every vote that the base collects, as it arrives,
// as CSV or JSON lines. See ombrivote-votes(1).

#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include "votelog/exit_status.h"
#include "votelog/standard_descriptors.h"
#include "votelog/system_console.h"
#include "votelog/votes_program.h"

int main(int argc, char** argv)
{
    using namespace ombrivote::votelog;

    // Before anything is opened, so that nothing opened takes the number
    // of a closed standard descriptor.
    if (!OpenClosedStandardDescriptors())
        return ExitStatus::FileError;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    SystemConsole console;
    const ProgramSystem system{console, MakeSystemHidBackend,
                               [] { return LocalTimestamp(std::chrono::system_clock::now()); }, SystemConsoleKeys()};
    return RunVotesProgram(arguments, system, std::cout, std::cerr);
}
