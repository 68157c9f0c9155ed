/*
 * Takes the program from its command line to its exit status. Arguments are parsed first, and
 * help, version and usage errors end there. Otherwise the roster is read, the output file opened
 * and a USB backend chosen, simulated or real. The link, the communications and the interface are
 * then stacked on that backend and handed to the vote log, whose Run gives the exit status. All
 * these objects are locals of one function, so their declaration order also sets the reverse order
 * of their destruction.
 */
#include "votelog/votes_program.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "link/usb_microchip.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "votelog/demo_remotes.h"
#include "votelog/exit_status.h"
#include "votelog/options.h"
#include "votelog/roster.h"
#include "votelog/system_io.h"
#include "votelog/vote_log.h"

namespace ombrivote::votelog {

namespace {

std::ostream& Complain(std::ostream& err)
{
    return err << ProgramName << ": ";
}

// The roster of --roster; nothing, after saying why, when it cannot be read
// or is malformed.
std::optional<Roster> LoadRoster(const std::string& path, std::ostream& err)
{
    std::ifstream file(SystemPath(path), std::ios::binary);
    if (!file) {
        Complain(err) << "cannot read the roster '" << path << "': " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets only eofbit and failbit; badbit means that reading itself
    // broke off, so the text may be cut short.
    if (file.bad()) {
        Complain(err) << "cannot read the roster '" << path << "'\n";
        return std::nullopt;
    }
    Roster::ParseResult parsed = Roster::Parse(text);
    if (!parsed.roster)
        Complain(err) << "roster '" << path << "' line " << parsed.errorLine << ": " << parsed.error << '\n';
    // Still empty after a parse error, which is how the caller learns of the failure.
    return std::move(parsed.roster);
}

// The simulated base of --demo, its bus and its remotes.
struct DemoBase {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    // Optional so that it can be built in the constructor's body, after the base is on the bus.
    std::optional<DemoRemotes> remotes;

    DemoBase()
    {
        bus.AddBase(base);
        remotes.emplace(base);
    }
};

}  // namespace

int RunVotesProgram(std::span<const std::string_view> arguments, const ProgramSystem& system, std::ostream& out,
                    std::ostream& err)
{
    // The system's own switch for help (/? on Windows) is --help.
    std::vector<std::string_view> words(arguments.begin(), arguments.end());
    for (std::string_view& word : words) {
        // Without the check for an empty switch, an empty argument would turn into --help on a
        // system that has no switch of its own.
        if (!system.keys.helpSwitch.empty() && word == system.keys.helpSwitch)
            word = "--help";
    }
    const ParsedCommandLine parsed = ParseCommandLine(words);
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

    // Loaded before the output is opened, so a bad roster ends the run without creating an output
    // file.
    std::optional<Roster> roster;
    if (options.rosterPath) {
        roster = LoadRoster(*options.rosterPath, err);
        if (!roster)
            return ExitStatus::FileError;
    }

    std::ofstream file;
    bool csvHeader = true;
    if (options.outputPath) {
        // Append mode keeps the lines of earlier runs.
        file.open(SystemPath(*options.outputPath), std::ios::binary | std::ios::app);
        if (!file) {
            Complain(err) << "cannot open the output file '" << *options.outputPath << "': " << std::strerror(errno)
                          << '\n';
            return ExitStatus::FileError;
        }
        // A file that holds lines already has its header.
        file.seekp(0, std::ios::end);
        // A new or empty file gives position 0 and gets the header; one that already holds 300
        // bytes gives 300 and gets none.
        csvHeader = file.tellp() == 0;
    }

    if (system.filesOpened)
        system.filesOpened();

    // Both possible owners are declared ahead of the link, so whichever one `backend` points into
    // outlives it.
    std::optional<DemoBase> demo;
    std::unique_ptr<API_USB::Backend> systemBackend;
    API_USB::Backend* backend = nullptr;
    if (options.demo) {
        // Built in place, so the base keeps the address under which the bus and the remotes were
        // given it.
        demo.emplace();
        backend = &demo->bus;
    } else {
        systemBackend = system.hidBackend();
        backend = systemBackend.get();
    }

    SteadyClock clock;
    USB_Microchip link(*backend, system.events);
    // A base that is plugged in but cannot be opened is named before the
    // no-base text.
    link.SetDiagnosticReporter([&err](const std::string& line) { Complain(err) << line << '\n'; });
    BaseCommunications comms(link, system.events, clock);
    BaseInterface api(link, comms);
    // The log gets a pointer to the local roster, null without --roster, and either the opened
    // file or `out` as its stream.
    VoteLog log(options, roster ? &*roster : nullptr, {link, comms, api, system.events, clock, system.timestamp},
                options.outputPath ? static_cast<std::ostream&>(file) : out, err, csvHeader);
    return log.Run();
}

}  // namespace ombrivote::votelog
