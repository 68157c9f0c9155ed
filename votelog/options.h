// The command line of ombrivote-votes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombrivote::votelog {

inline constexpr std::string_view ProgramName = "ombrivote-votes";

struct VotesOptions {
    bool json = false;
    bool unique = false;
    bool lcd = false;
    bool tally = false;
    bool demo = false;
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

// `arguments` without the program's name. Options take their value as the
// next argument or after '=' (--count=5). Giving an option twice, a value
// that does not fit, or any other argument is a usage error.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help and of --version, each ending in LF.
std::string HelpText();
std::string VersionText();

}  // namespace ombrivote::votelog
