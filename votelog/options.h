// The command line of ombrivote-votes: every option in one table, from which
// the parser, --help and the manual page's OPTIONS section all follow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/system_keys.h"

namespace ombrivote::votelog {

inline constexpr std::string_view ProgramName = "ombrivote-votes";

struct VotesOptions {
    bool json = false;
    bool unique = false;
    bool lcd = false;
    bool tally = false;
    bool demo = false;
    bool newFile = false;    // --new: the output in a new file beside --output's, named by date and time
    bool overwrite = false;  // --overwrite: --output's file emptied first
    std::optional<std::string> outputPath;
    std::optional<std::string> rosterPath;
    std::optional<double> durationSeconds;  // > 0
    std::optional<std::int64_t> count;      // >= 1
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    VotesOptions options;
    std::string error;  // for UsageError: what was wrong, one line without the program's name
};

using console::SystemKeys;

// One option of the command line.
struct CommandLineOption {
    std::string_view name;      // "--output"
    std::string_view alias;     // "-h", or empty
    std::string_view argument;  // what its value is called ("FILE"), empty for an option without a value
    // The text of --help, one paragraph; "{count}" stands for the key of
    // the count request.
    std::string_view help;
    // The manual page's paragraph, in roff.
    std::string_view manual;
    // Takes the option's value (empty for an option without one) into
    // `parsed`; returns what is wrong with it, or nothing.
    std::optional<std::string> (*take)(ParsedCommandLine& parsed, std::string_view value);
};

// Every option, in the order --help lists them.
std::span<const CommandLineOption> CommandLineOptions();

// `arguments` without the program's name. Options take their value as the
// next argument or after '=' (--count=5). Giving an option twice, a value
// that does not fit, --new or --overwrite without --output, both of them,
// or any other argument is a usage error. --help and --version end the
// parsing. The system's own switch for help (keys.helpSwitch) is --help
// where an option stands, not where a value does.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments, SystemKeys keys = {});

// The text of --help and of --version, each ending in LF.
std::string HelpText(SystemKeys keys);
std::string VersionText();

// The manual page's synopsis line and its OPTIONS section, in roff, each
// ending in LF.
std::string ManualSynopsis();
std::string ManualOptions();

}  // namespace ombrivote::votelog
