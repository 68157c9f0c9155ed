/*
 * Turns the arguments into a ParsedCommandLine and builds the help, version and manual texts. A
 * row of the Options table carries, beside its texts, a pointer to the function that stores the
 * option's value or returns what is wrong with it. The parser finds the row for an argument, sees
 * to repeats and missing values itself, then calls that function and puts the option's name before
 * any complaint. Rules between options wait until the last argument is read. The help and version
 * rows are told apart by their function, not by their name.
 */
#include "votelog/options.h"

#include "console/command_line_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace ombrivote::votelog {

using console::ManualSynopsisItem;
using console::ManualTag;
using console::WrappedHelp;

namespace {

// Longest run that --duration takes: a year, far beyond any lesson, and
// small enough for the millisecond clock to keep exact. The help and the
// refusal say it in figures.
constexpr double MaxDurationSeconds = 366.0 * 24 * 3600;
// Stops the build when the limit changes, because the table's texts and TakeDuration's refusal
// spell out 31622400 and 366 days and have to be changed with it.
static_assert(MaxDurationSeconds == 31622400);

// A decimal number (infinity included), or nothing.
std::optional<double> Seconds(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up, so "5s" and an empty text give nothing, while "1e3" gives
    // 1000. from_chars also reads "nan", which would slip through range comparisons, so it is
    // dropped here. Infinity passes and is left to the caller's upper limit.
    if (error != std::errc() || end != text.data() + text.size() || std::isnan(value))
        return std::nullopt;
    return value;
}

// Gives nothing for "0", "-3", "5x" and "2.5" (reading stops at the point), and for a number too
// large for 64 bits, which from_chars reports as an error instead of wrapping.
std::optional<std::int64_t> PositiveCount(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

using Taken = std::optional<std::string>;

// The member is a template argument, so each flag gets a plain function of its own that fits the
// table's `take` pointer. The value is ignored: the parser has already refused one for an option
// without an argument.
template <bool VotesOptions::*Flag>
Taken TakeFlag(ParsedCommandLine& parsed, std::string_view)
{
    parsed.options.*Flag = true;
    return std::nullopt;
}

template <std::optional<std::string> VotesOptions::*Path>
Taken TakePath(ParsedCommandLine& parsed, std::string_view value)
{
    // Reached by "--output=" as well as by an empty next argument. A stored path is therefore
    // never empty, and a missing one is told by the optional alone.
    if (value.empty())
        return std::string("needs a file name");
    parsed.options.*Path = std::string(value);
    return std::nullopt;
}

Taken TakeDuration(ParsedCommandLine& parsed, std::string_view value)
{
    const std::optional<double> seconds = Seconds(value);
    // Zero, negative numbers and minus infinity end here with the same message as text that is no
    // number.
    if (!seconds || !(*seconds > 0))
        return "needs a number of seconds above 0, not '" + std::string(value) + "'";
    // Plus infinity, which Seconds lets through, is refused by this comparison.
    if (*seconds > MaxDurationSeconds)
        return "takes at most 31622400 seconds (366 days), not '" + std::string(value) + "'";
    parsed.options.durationSeconds = seconds;
    return std::nullopt;
}

Taken TakeCount(ParsedCommandLine& parsed, std::string_view value)
{
    // Stored before it is checked: a refused value leaves the count empty, and the parser then
    // returns a usage error.
    parsed.options.count = PositiveCount(value);
    if (!parsed.options.count)
        return "needs a whole number of votes from 1, not '" + std::string(value) + "'";
    return std::nullopt;
}

// Besides setting the action, this function's address identifies the help row for Find,
// EndsParsing and HelpText, so no other row may use it.
Taken TakeHelp(ParsedCommandLine& parsed, std::string_view)
{
    parsed.action = ParsedCommandLine::Action::Help;
    return std::nullopt;
}

Taken TakeVersion(ParsedCommandLine& parsed, std::string_view)
{
    parsed.action = ParsedCommandLine::Action::Version;
    return std::nullopt;
}

// The row order is the order of the help and the manual, and a row's position is also its index in
// the parser's record of options given. An empty `argument` makes an option a flag. "{count}" is
// replaced in the `help` text only, so a `manual` text has to name the keys itself. In `manual`,
// roff requests such as .I must start a line, hence the placing of each \n.
constexpr CommandLineOption Options[] = {
    {"--json", "", "", "one JSON object per line (JSON Lines) instead of CSV", "Print JSON Lines instead of CSV.",
     TakeFlag<&VotesOptions::json>},
    {"--unique", "", "",
     "each remote only at its first vote; the number of remotes seen at the end (and on {count}) on standard error",
     "Print each remote only at its first vote, for registering a class. At the\n"
     "end, \"remotes seen: N\" on standard error; SIGUSR1 (Ctrl-Break on Windows)\n"
     "prints the same line at any time during the run.",
     TakeFlag<&VotesOptions::unique>},
    {"--output", "", "FILE",
     "append to FILE (created if missing) instead of standard output, only if it holds lines of the same kind",
     "Append to\n"
     ".I FILE\n"
     "instead of standard output; it is created if missing, readable by its owner\n"
     "only on Linux (with a roster it holds pupils' names). A new CSV file starts\n"
     "with a UTF-8 byte order mark, so that Excel shows names as they are\n"
     "(standard output has none). Lines are appended only to a file of the same\n"
     "kind: CSV with the same header line, or JSON Lines; any other file is\n"
     "refused with one line that offers\n"
     ".B \\-\\-new\n"
     "and\n"
     ".BR \\-\\-overwrite .\n"
     "A file whose last line has no line end gets one before the new lines. Each\n"
     "poll's lines are written at once; when a write fails (a full disk), the\n"
     "file is cut back to its last whole line. A file that cannot be opened is\n"
     "an error (status 1) before the base is touched, and so is the roster's own\n"
     "file. What is not a regular file (a pipe, a FIFO, a terminal) is written\n"
     "to as standard output is, without these checks.",
     TakePath<&VotesOptions::outputPath>},
    {"--new", "", "", "with --output: write to a new file beside FILE, named by the date and time",
     "With\n"
     ".BR \\-\\-output :\n"
     "write to a new file beside\n"
     ".IR FILE ,\n"
     "its name followed by the date and time\n"
     "(class.csv: class\\-2026\\-12\\-22_09\\-15\\-02.csv), and say its name on\n"
     "standard error.",
     TakeFlag<&VotesOptions::newFile>},
    {"--overwrite", "", "", "with --output: replace what FILE holds",
     "With\n"
     ".BR \\-\\-output :\n"
     "empty\n"
     ".I FILE\n"
     "first and write it anew.",
     TakeFlag<&VotesOptions::overwrite>},
    {"--lcd", "", "", "echo each poll's latest vote on the base's LCD",
     "After each poll that brought votes, show its latest vote on the base's LCD\n"
     "as the ID window does (\"Vote = A\", \"ID = 12ABCD74\"); answer F shows as\n"
     "\"Vote = F\", where the ID window leaves the letter blank.",
     TakeFlag<&VotesOptions::lcd>},
    {"--duration", "", "SECONDS", "end the run after SECONDS seconds (at most 366 days)",
     "End the run after\n"
     ".I SECONDS\n"
     "seconds (a decimal number above 0 and at most 31622400, which is 366 days).",
     TakeDuration},
    {"--count", "", "N", "end the run after N votes printed",
     "End the run once\n"
     ".I N\n"
     "votes have been printed (with\n"
     ".BR \\-\\-unique :\n"
     ".I N\n"
     "remotes). Further votes of the last poll are not printed.",
     TakeCount},
    {"--roster", "", "FILE",
     "the class roster (CSV of id_code,name, or a spreadsheet's table with a header): each vote carries the "
     "pupil's name, a remote not on the roster is marked (unknown)",
     "Read the class roster from\n"
     ".IR FILE :\n"
     "lines of\n"
     ".BR id_code,name ,\n"
     "or a table saved from a spreadsheet whose header names its columns (see\n"
     ".B Roster\n"
     "above). The CSV output of a\n"
     ".B \\-\\-unique\n"
     "run with a\n"
     ".B name\n"
     "column added and filled in serves as a roster. A roster that cannot be\n"
     "read or is malformed is an error naming the line (status 1) before the\n"
     "base is touched.",
     TakePath<&VotesOptions::rosterPath>},
    {"--tally", "", "",
     "at the end, how many remotes gave each answer, on standard error (and as a last JSON line with --json): "
     "each remote's last vote, or with --unique its first, as the lines show",
     "At the end, print on standard error how many remotes gave each answer\n"
     "(A to F, total): each remote's last vote, or with\n"
     ".B \\-\\-unique\n"
     "its first, as the lines show; the table's first line says which. With\n"
     ".B \\-\\-json\n"
     "also a last JSON line, whose\n"
     ".B rule\n"
     "is\n"
     ".B last\n"
     "or\n"
     ".BR first :\n"
     ".br\n"
     ".B \\%{\"type\":\"tally\",\"rule\":\"last\",\"tally\":{\"A\":3,...},\"remotes\":4}",
     TakeFlag<&VotesOptions::tally>},
    {"--demo", "", "",
     "run against a simulated base with a class of 30 remotes: each votes once (a few twice), then at random",
     "Run against a simulated base in the program itself, with a class of 30\n"
     "virtual remotes, a few votes a second: first each remote votes once and a\n"
     "few of them twice, as when a class is registered, then they vote at\n"
     "random. The demo roster\n"
     ".I demo\\-roster.csv\n"
     "beside the guides names all of them but three. Needs no hardware.",
     TakeFlag<&VotesOptions::demo>},
    {"--help", "-h", "", "show this help and exit", "Show a summary of the options and exit.", TakeHelp},
    {"--version", "", "", "show the version and exit", "Show the version and exit.", TakeVersion},
};

// True for the two rows that replace the run with a text. The parser stops at them, and the
// synopsis leaves them out.
bool EndsParsing(const CommandLineOption& option)
{
    return option.take == TakeHelp || option.take == TakeVersion;
}

// The option called `name`: its name, its alias, or for --help the system's
// own switch for help.
const CommandLineOption* Find(std::string_view name, SystemKeys keys)
{
    // Names match whole, with no abbreviations. The pointer returned points into Options, which
    // the parser needs to work out the row's index.
    for (const CommandLineOption& option : Options) {
        // Without the check for an empty alias, an empty argument would equal the alias of the
        // first row and count as --json.
        if (name == option.name || (!option.alias.empty() && name == option.alias))
            return &option;
        if (option.take == TakeHelp && !keys.helpSwitch.empty() && name == keys.helpSwitch)
            return &option;
    }
    return nullptr;
}

// `text` with each "{count}" replaced.
std::string WithKeys(std::string_view text, SystemKeys keys)
{
    std::string result;
    constexpr std::string_view Count = "{count}";
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(Count, at);
        // With no further "{count}", `found` is npos and the length is huge; substr then stops at
        // the end of the text, so this line also adds the tail. For "a {count} b" it adds "a ",
        // then the key's name, goes on at 9 and adds " b".
        result += text.substr(at, found - at);
        if (found == std::string_view::npos)
            return result;
        result += keys.count;
        at = found + Count.size();
    }
}

}  // namespace

std::span<const CommandLineOption> CommandLineOptions()
{
    return Options;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments, SystemKeys keys)
{
    ParsedCommandLine parsed;
    // Returns a copy of `parsed` that still holds the options read so far, so a caller has to look
    // at the action before using them.
    const auto usage = [&parsed](std::string error) {
        parsed.action = ParsedCommandLine::Action::UsageError;
        parsed.error = std::move(error);
        return parsed;
    };

    std::vector<bool> given(std::size(Options), false);
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string_view name = arguments[k];
        std::optional<std::string_view> inlineValue;
        // Only long names are split, at the first '=': "--output=a=b.csv" names the file a=b.csv,
        // while "-h=x" stays whole and is unknown.
        if (name.starts_with("--")) {
            if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
                // The value is cut out before `name` is shortened, since both are views of the
                // same argument.
                inlineValue = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
        }
        const CommandLineOption* option = Find(name, keys);
        if (!option) {
            // A bare "--" ends up here too; it does not mark the end of the options. The message
            // quotes the argument whole, with its "=value".
            if (name.starts_with("-"))
                return usage("unknown option '" + std::string(arguments[k]) + "'");
            return usage("unexpected argument '" + std::string(name) + "'");
        }
        const std::string shown(name);
        // Later arguments are not looked at, nor are the rules between options: "--help --bogus"
        // shows the help, but "--bogus --help" is a usage error. A value after '=' is ignored.
        if (EndsParsing(*option)) {
            option->take(parsed, {});
            return parsed;
        }
        // A proxy for one bit of `given`, so setting `seen` below marks the row itself. An alias
        // and a full name share the mark.
        std::vector<bool>::reference seen = given[static_cast<std::size_t>(option - Options)];
        std::string_view value;
        if (option->argument.empty()) {
            if (inlineValue)
                return usage(shown + " takes no value");
            if (seen)
                return usage(shown + " given twice");
        } else {
            if (seen)
                return usage(shown + " given twice");
            // An empty value after '=' still counts as given and is left to the option's function
            // to refuse. Otherwise the next argument is taken whatever it looks like, and ++k
            // keeps it from being read as an option: "--count -5" hands "-5" to TakeCount.
            if (inlineValue)
                value = *inlineValue;
            else if (k + 1 < arguments.size())
                value = arguments[++k];
            else
                return usage(shown + " needs a value");
        }
        seen = true;
        if (const Taken wrong = option->take(parsed, value))
            return usage(shown + " " + *wrong);
    }
    // Checked after the loop because the options may come in any order, so "--new --output
    // votes.csv" is valid.
    const VotesOptions& o = parsed.options;
    if (o.newFile && o.overwrite)
        return usage("--new and --overwrite do not go together");
    // At most one of the two flags is set by now, so testing newFile is enough to name the right
    // one.
    if ((o.newFile || o.overwrite) && !o.outputPath)
        return usage(std::string(o.newFile ? "--new" : "--overwrite") + " goes with --output");
    return parsed;
}

std::string HelpText(SystemKeys keys)
{
    std::string text = R"(Usage: ombrivote-votes [OPTION]...
Print every vote that the Ombrivote base collects, as it arrives: local time,
the remote's ID code, the answer letter and the answer code. CSV with a header
line by default. Runs until interrupted (Ctrl-C), or as --duration and --count
say.

)";
    // The longest label without the system's help switch, "  --duration SECONDS ", takes 2 + 10 +
    // 1 + 7 + 1 = 21 characters, just the column where the texts start. A longer option name or
    // argument calls for a new look at this figure.
    constexpr std::size_t HelpColumn = 21, HelpWidth = 78;
    for (const CommandLineOption& option : Options) {
        std::string label = "  ";
        if (!option.alias.empty())
            label += std::string(option.alias) + ", ";
        label += option.name;
        if (option.take == TakeHelp && !keys.helpSwitch.empty())
            label += ", " + std::string(keys.helpSwitch);
        if (!option.argument.empty())
            label += " " + std::string(option.argument);
        label += ' ';
        // The key's name goes in before the wrapping, so that lines are broken by the text the
        // user sees.
        text += WrappedHelp(label, WithKeys(option.help, keys), HelpColumn, HelpWidth);
    }
    text += R"(
Exit status: 0 when the run ended as asked, 1 when a file could not be opened
or written or the roster is malformed, 2 when no base was found, 3 when the
base was unplugged during the run, 64 for a usage error.
)";
    return text;
}

std::string VersionText()
{
    // OMBRIVOTE_VERSION has to be a string literal, as it is joined to its neighbours when
    // compiled.
    return std::string(ProgramName) + " " OMBRIVOTE_VERSION "\n";
}

std::string ManualSynopsis()
{
    std::string text = ".B " + std::string(ProgramName) + "\n";
    for (const CommandLineOption& option : Options) {
        if (EndsParsing(option))
            continue;
        text += ManualSynopsisItem(option.name, option.argument);
    }
    return text;
}

std::string ManualOptions()
{
    std::string text;
    for (const CommandLineOption& option : Options) {
        text += ManualTag(option.name, option.alias, option.argument);
        // The texts go out as roff unchanged. Each row's text ends without a line end, so one is
        // added here to let the next tag start its own line.
        text += std::string(option.manual) + "\n";
    }
    return text;
}

}  // namespace ombrivote::votelog
