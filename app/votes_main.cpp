// ombrivote-votes: prints every vote that the base collects, as it arrives,
// as CSV or JSON lines. See ombrivote-votes(1).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/exit_status.h"
#include "console/standard_descriptors.h"
#include "console/system_console.h"
#include "console/system_io.h"
#include "program/command_line_arguments.h"
#include "votelog/vote_log_tool.h"

int main(int argc, char** argv)
{
    using namespace ombrivote::console;
    using namespace ombrivote::votelog;

    // Before anything is opened, so that nothing opened takes the number
    // of a closed standard descriptor.
    if (!OpenClosedStandardDescriptors())
        return ExitStatus::FileError;
    const std::vector<std::string> words = ombrivote::CommandLineArguments(argc, argv);
    StandardStreams streams;
    if (words.empty() && ExplainWhenStartedAlone(streams.Out()))
        return 0;
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    SystemConsole console;
    // Until the files are open nothing has reached the base, and Ctrl-C may
    // end the program at once, whatever holds an open.
    console.EndAtOnceOnStop(true);
    const ProgramSystem system{console, MakeSystemHidBackend,
                               [] { return LocalTimestamp(std::chrono::system_clock::now()); }, SystemConsoleKeys(),
                               [&console] { console.EndAtOnceOnStop(false); }};
    return RunVotesProgram(arguments, system, streams.Out(), streams.Err());
}
