#include "votelog/options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ombrivote::votelog {

namespace {

// Longest run that --duration takes: a year, far beyond any lesson, and
// small enough for the millisecond clock to keep exact.
constexpr double MaxDurationSeconds = 366.0 * 24 * 3600;

std::optional<double> PositiveSeconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || value > MaxDurationSeconds)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> PositiveCount(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    ParsedCommandLine parsed;
    VotesOptions& o = parsed.options;
    const auto usage = [&parsed](std::string error) {
        parsed.action = ParsedCommandLine::Action::UsageError;
        parsed.error = std::move(error);
        return parsed;
    };

    bool seenJson = false, seenUnique = false, seenLcd = false, seenTally = false, seenDemo = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string_view name = arguments[k];
        std::optional<std::string_view> inlineValue;
        if (name.starts_with("--")) {
            if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
        }
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue)
                return inlineValue;
            if (k + 1 < arguments.size())
                return arguments[++k];
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            parsed.action = ParsedCommandLine::Action::Help;
            return parsed;
        }
        if (name == "--version") {
            parsed.action = ParsedCommandLine::Action::Version;
            return parsed;
        }

        bool* seenFlag = nullptr;
        bool* flagValue = nullptr;
        if (name == "--json")
            seenFlag = &seenJson, flagValue = &o.json;
        else if (name == "--unique")
            seenFlag = &seenUnique, flagValue = &o.unique;
        else if (name == "--lcd")
            seenFlag = &seenLcd, flagValue = &o.lcd;
        else if (name == "--tally")
            seenFlag = &seenTally, flagValue = &o.tally;
        else if (name == "--demo")
            seenFlag = &seenDemo, flagValue = &o.demo;
        if (seenFlag) {
            if (inlineValue)
                return usage(std::string(name) + " takes no value");
            if (*seenFlag)
                return usage(std::string(name) + " given twice");
            *seenFlag = *flagValue = true;
            continue;
        }

        const std::string option(name);
        if (name == "--output" || name == "--roster" || name == "--duration" || name == "--count") {
            const bool given = name == "--output" ? o.outputPath.has_value()
                             : name == "--roster" ? o.rosterPath.has_value()
                             : name == "--duration" ? o.durationSeconds.has_value()
                                                    : o.count.has_value();
            if (given)
                return usage(option + " given twice");
            const std::optional<std::string_view> text = value();
            if (!text)
                return usage(option + " needs a value");
            if (name == "--output" || name == "--roster") {
                if (text->empty())
                    return usage(option + " needs a file name");
                (name == "--output" ? o.outputPath : o.rosterPath) = std::string(*text);
            } else if (name == "--duration") {
                o.durationSeconds = PositiveSeconds(*text);
                if (!o.durationSeconds)
                    return usage("--duration needs a number of seconds above 0, not '" + std::string(*text) + "'");
            } else {
                o.count = PositiveCount(*text);
                if (!o.count)
                    return usage("--count needs a whole number of votes from 1, not '" + std::string(*text) + "'");
            }
            continue;
        }

        if (name.starts_with("-"))
            return usage("unknown option '" + std::string(arguments[k]) + "'");
        return usage("unexpected argument '" + std::string(name) + "'");
    }
    return parsed;
}

std::string HelpText()
{
    return R"(Usage: ombrivote-votes [OPTION]...
Print every vote that the Ombrivote base collects, as it arrives: local time,
the remote's ID code, the answer letter and the answer code. CSV with a header
line by default. Runs until interrupted (Ctrl-C), or as --duration and --count
say.

  --json             one JSON object per line (JSON Lines) instead of CSV
  --unique           each remote only at its first vote; the number of remotes
                     seen at the end (and on SIGUSR1) on standard error
  --output FILE      append to FILE (created if missing) instead of standard
                     output
  --lcd              echo each poll's latest vote on the base's LCD
  --duration SECONDS end the run after SECONDS seconds
  --count N          end the run after N votes printed
  --roster FILE      CSV of id_code,name: each vote carries the pupil's name,
                     a remote not on the roster is marked (unknown)
  --tally            at the end, how many remotes gave each answer as their
                     last vote, on standard error (and as a last JSON line
                     with --json)
  --demo             run against a simulated base whose remotes vote at random
  -h, --help         show this help and exit
  --version          show the version and exit

Exit status: 0 when the run ended as asked, 1 when a file could not be opened
or written or the roster is malformed, 2 when no base was found, 3 when the
base was unplugged during the run, 64 for a usage error.
)";
}

std::string VersionText()
{
    return std::string(ProgramName) + " " OMBRIVOTE_VERSION "\n";
}

}  // namespace ombrivote::votelog
