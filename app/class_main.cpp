// ombrivote-class: runs a lesson with the base, in the teacher's window
// (started without a command) or from a terminal, and exports its results
// for a gradebook. See ombrivote-class(1).

#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_options.h"
#include "classroom/class_tool.h"
#include "console/exit_status.h"
#include "console/system_console.h"
#include "console/system_io.h"
#include "program/command_line_arguments.h"
#include "program/parent_console.h"
#include "ui/lesson/class_window.h"

int main(int argc, char** argv)
{
    using namespace ombrivote;

    const std::vector<std::string> utf8 = CommandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
    console::SystemConsole console;
    const classroom::ClassSystem system{
        console, console::MakeSystemHidBackend,
        [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        },
        [&console] { console.EndAtOnceOnStop(false); }};
    // No command, only the options of a lesson: the window.
    const bool window =
        arguments.empty()
        || (arguments.front().starts_with("--") && arguments.front() != "--help" && arguments.front() != "--version");
    if (!window) {
        // Until a lesson's outside files are read nothing has been made and
        // nothing has reached the base, and an export changes nothing until
        // it is made: a stop ends the program at once, whatever holds an
        // open or a write (a FIFO nobody reads).
        console.EndAtOnceOnStop(true, console::ExitStatus::Stopped);
        // Output that a reader which does not read cannot make hold Ctrl-C;
        // on Windows a console in UTF-16.
        UseParentConsoleForOutput();
        console::StandardStreams streams;
        return classroom::RunClassProgram(arguments, system, std::cin, streams.Out(), streams.Err());
    }
    std::vector<std::string_view> run{"run"};
    run.insert(run.end(), arguments.begin(), arguments.end());
    const classroom::ParsedClassCommandLine parsed = classroom::ParseClassCommandLine(run);
    if (parsed.action != classroom::ParsedClassCommandLine::Action::Run) {
        UseParentConsoleForOutput();
        console::StandardStreams streams;
        const int status = classroom::RunClassProgram(run, system, std::cin, streams.Out(), streams.Err());
        // Started from a menu entry or a shortcut, the window that cannot
        // start says why where the teacher sees it.
        if (parsed.action == classroom::ParsedClassCommandLine::Action::UsageError && !ErrorsReachSomeone())
            SayRefusedOptions(parsed.error);
        return status;
    }
    // No option at all: the start window first.
    console::StandardStreams streams;
    return RunLessonWindow(parsed.options, system, streams.Err(), arguments.empty());
}
