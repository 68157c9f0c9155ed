/*
 * Takes the program from its arguments to its exit status. Help, version and usage errors return
 * before any file is opened; otherwise the roster is loaded, then the output file is opened, then
 * the base is set up and a VoteLog runs over them. That order lets a bad roster or output path end
 * the program before the base is touched, and the roster's presence shapes the CSV header handed
 * to the output file.
 */
#include "votelog/vote_log_tool.h"

#include <memory>
#include <optional>

#include "console/exit_status.h"
#include "roster/roster.h"
#include "roster/roster_file.h"
#include "votelog/console_base.h"
#include "votelog/options.h"
#include "votelog/output_file.h"
#include "votelog/vote_log.h"
#include "votelog/vote_record.h"

namespace ombrivote::votelog {

using roster::LoadRosterFile;
using roster::Roster;
namespace ExitStatus = console::ExitStatus;
namespace output_system = console::output_system;

namespace {

std::ostream& Complain(std::ostream& err)
{
    return err << ProgramName << ": ";
}

}  // namespace

int RunVotesProgram(std::span<const std::string_view> arguments, const ProgramSystem& system, std::ostream& out,
                    std::ostream& err)
{
    const ParsedCommandLine parsed = ParseCommandLine(arguments, system.keys);
    switch (parsed.action) {
    case ParsedCommandLine::Action::Help:
        out << HelpText(system.keys) << std::flush;
        return ExitStatus::Ok;
    case ParsedCommandLine::Action::Version:
        out << VersionText() << std::flush;
        return ExitStatus::Ok;
    case ParsedCommandLine::Action::UsageError:
        Complain(err) << parsed.error << " (see --help)\n" << std::flush;
        return ExitStatus::Usage;
    case ParsedCommandLine::Action::Run:
        break;
    }
    const VotesOptions& options = parsed.options;

    std::optional<Roster> roster;
    if (options.rosterPath) {
        // No message is added here on failure, since the loader gets err and the program's name to
        // write its own line.
        roster = LoadRosterFile(*options.rosterPath, ProgramName, err);
        if (!roster)
            return ExitStatus::FileError;
    }

    StreamOutput standardOutput(out);
    std::unique_ptr<OutputFile> file;
    if (options.outputPath) {
        // A new file wins over overwriting, and appending is the default. The time stamp is taken
        // only for a new file.
        const OutputFile::Request request{
            *options.outputPath,
            options.newFile     ? OutputMode::New
            : options.overwrite ? OutputMode::Overwrite
                                : OutputMode::Append,
            {options.json, CsvHeader(roster.has_value())},
            options.rosterPath ? output_system::IdentityOf(*options.rosterPath) : std::nullopt,
            options.newFile ? system.timestamp() : std::string()};
        OutputFile::Opened opened = OutputFile::Open(request);
        if (!opened.file) {
            Complain(err) << opened.error << '\n' << std::flush;
            return ExitStatus::FileError;
        }
        file = std::move(opened.file);
        if (options.newFile)
            Complain(err) << "writing to '" << file->Path() << "'\n" << std::flush;
    }

    // Calling an empty std::function would throw, hence the test.
    if (system.filesOpened)
        system.filesOpened();

    ConsoleBase base(options.demo, system.hidBackend, system.events);
    // The log keeps references to the options, the base's parts and the output, and a pointer to
    // the roster; these are set up before it and so outlive it. The header flag is true for
    // standard output, while a file is asked whether it needs one.
    VoteLog log(options, roster ? &*roster : nullptr,
                {base.stack.link, base.stack.comms, base.stack.api, system.events, base.stack.clock, system.timestamp},
                file ? static_cast<VoteOutput&>(*file) : standardOutput, err, !file || file->NeedsHeader());
    return log.Run();
}

}  // namespace ombrivote::votelog
