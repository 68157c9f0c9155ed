// The command line: what each option sets, and the usage errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "votelog/options.h"

namespace ombrivote::votelog {
namespace {

// Taking the vector by value lets a test write the arguments as a braced list. The views point
// into string literals, which live as long as the program, so nothing dangles after the return.
ParsedCommandLine Parse(std::vector<std::string_view> arguments)
{
    return ParseCommandLine(arguments);
}

TEST(CommandLine, NoArgumentsRunsWithCsvOnStandardOutputUntilInterrupted)
{
    const ParsedCommandLine parsed = Parse({});
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::Run);
    const VotesOptions& o = parsed.options;
    EXPECT_FALSE(o.json || o.unique || o.lcd || o.tally || o.demo || o.newFile || o.overwrite);
    // These four are optional values, so "not given" is told apart from any value that was given.
    EXPECT_FALSE(o.outputPath || o.rosterPath || o.durationSeconds || o.count);
}

// Mixes the two ways to give a value, "--count 30" as two arguments and "--duration=90.5" as one,
// and puts switches between them, so an option that took one argument too many or too few would
// upset those after it.
TEST(CommandLine, EveryOptionTogether)
{
    const ParsedCommandLine parsed = Parse({"--json", "--unique", "--output", "class.jsonl", "--lcd", "--duration=90.5",
                                            "--count", "30", "--roster=pupils.csv", "--tally", "--demo"});
    // Stops the test on a failed parse and prints the parser's message, since the options mean
    // nothing then.
    ASSERT_EQ(parsed.action, ParsedCommandLine::Action::Run) << parsed.error;
    const VotesOptions& o = parsed.options;
    EXPECT_TRUE(o.json && o.unique && o.lcd && o.tally && o.demo);
    EXPECT_EQ(o.outputPath, "class.jsonl");
    EXPECT_EQ(o.rosterPath, "pupils.csv");
    // 90.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(o.durationSeconds, 90.5);
    EXPECT_EQ(o.count, 30);
    EXPECT_FALSE(o.newFile || o.overwrite);
    // Each gets a command line of its own, because the two exclude each other. --overwrite stands
    // before --output here, so the need for --output can only be judged once all arguments are
    // read.
    EXPECT_TRUE(Parse({"--output", "class.csv", "--new"}).options.newFile);
    EXPECT_TRUE(Parse({"--overwrite", "--output", "class.csv"}).options.overwrite);
}

// The longest run taken, 366 days, is the one that --help names.
TEST(CommandLine, DurationTakesUpTo366DaysAsTheHelpSays)
{
    // 366 * 24 * 3600 = 31622400: the limit itself is still taken, while 31622400.5 is among the
    // usage errors below.
    EXPECT_EQ(Parse({"--duration", "31622400"}).options.durationSeconds, 31622400.0);
    EXPECT_EQ(Parse({"--duration", "0.001"}).options.durationSeconds, 0.001);
    EXPECT_NE(HelpText({"SIGUSR1", ""}).find("end the run after SECONDS seconds (at most 366 days)"),
              std::string::npos);
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows)
{
    // Parsing ends at --help, so the unknown option after it is not reported.
    EXPECT_EQ(Parse({"--json", "--help", "--bogus"}).action, ParsedCommandLine::Action::Help);
    EXPECT_EQ(Parse({"-h"}).action, ParsedCommandLine::Action::Help);
    EXPECT_EQ(Parse({"--version"}).action, ParsedCommandLine::Action::Version);
    // rfind with position 0 can only match at the start, so this asks whether the text begins with
    // the program's name.
    EXPECT_EQ(VersionText().rfind("ombrivote-votes ", 0), 0u);
    EXPECT_NE(HelpText({"SIGUSR1", ""}).find("--roster FILE"), std::string::npos);
}

// The system's own switch for help is --help where an option stands; where
// a value stands it is the value, and a system without one has no such option.
TEST(CommandLine, TheSystemsHelpSwitchIsAnOptionOnlyWhereAnOptionStands)
{
    // The first string is the key that shows the count during a run, the second the system's own
    // help switch; an empty second string means that there is none.
    const SystemKeys windowsKeys{"Ctrl-Break", "/?"};
    const SystemKeys linuxKeys{"SIGUSR1", ""};
    EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{"/?"}, windowsKeys).action,
              ParsedCommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine(std::vector<std::string_view>{"--json", "/?", "--bogus"}, windowsKeys).action,
              ParsedCommandLine::Action::Help);
    // --output takes the next argument as it stands, without looking whether it could be an
    // option.
    const ParsedCommandLine asValue = ParseCommandLine(std::vector<std::string_view>{"--output", "/?"}, windowsKeys);
    ASSERT_EQ(asValue.action, ParsedCommandLine::Action::Run) << asValue.error;
    EXPECT_EQ(asValue.options.outputPath, "/?");
    const ParsedCommandLine elsewhere = ParseCommandLine(std::vector<std::string_view>{"/?"}, linuxKeys);
    EXPECT_EQ(elsewhere.action, ParsedCommandLine::Action::UsageError);
    // Without the switch "/?" is an ordinary word; as it has no leading dash it is an unexpected
    // argument and not an unknown option.
    EXPECT_EQ(elsewhere.error, "unexpected argument '/?'");
}

// --help and the manual page are written from the same table: each lists
// every option with its value's name, --help within 78 columns and with the
// system's own key for the count, the page with its dashes escaped.
TEST(CommandLine, HelpAndManualPageListEveryOptionOfTheTable)
{
    const std::string linuxHelp = HelpText({"SIGUSR1", ""});
    const std::string windowsHelp = HelpText({"Ctrl-Break", "/?"});
    // Both parts are searched as one text, so an option counts as listed when either of them has
    // it.
    const std::string manual = ManualOptions() + ManualSynopsis();
    for (const CommandLineOption& option : CommandLineOptions()) {
        // The label is the name and its value's name, as in "--roster FILE", or the name alone for
        // a switch.
        const std::string label =
            std::string(option.name) + (option.argument.empty() ? "" : " " + std::string(option.argument));
        // The spaces around the label keep a short name from being found inside a longer one.
        EXPECT_NE(linuxHelp.find(" " + label + " "), std::string::npos) << label;
        std::string escaped;
        // Writes the name as the page has it: "--roster" becomes "\-\-roster".
        for (const char c : std::string(option.name))
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(escaped), std::string::npos) << escaped;
        if (!option.argument.empty()) {
            // The value's name is looked for apart from the option's, so the page may put its own
            // markup between them.
            EXPECT_NE(manual.find(std::string(option.argument)), std::string::npos) << option.argument;
        }
    }
    // Both texts are read line by line as one; getline drops the line break, so it does not count
    // towards the 78 columns.
    std::istringstream lines(linuxHelp + windowsHelp);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 78u) << line;
    EXPECT_NE(linuxHelp.find("(and on SIGUSR1)"), std::string::npos);
    EXPECT_NE(windowsHelp.find("(and on Ctrl-Break)"), std::string::npos);
    EXPECT_EQ(windowsHelp.find("SIGUSR1"), std::string::npos);
    EXPECT_NE(windowsHelp.find("  -h, --help, /?  "), std::string::npos);
    EXPECT_EQ(linuxHelp.find("/?"), std::string::npos);
    EXPECT_EQ(linuxHelp.find('{'), std::string::npos);
    // Roff takes a bare "-" as a hyphen; an option needs "\-".
    EXPECT_EQ(manual.find(" --"), std::string::npos);
    // Together with the check above this finds an unescaped option after a space and at the start
    // of a line.
    EXPECT_EQ(manual.find("\n--"), std::string::npos);
}

// One command line and the whole message expected for it, compared exactly, so a changed wording
// in the parser has to be changed here too.
struct UsageCase {
    std::vector<std::string_view> arguments;
    std::string error;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, SayWhatWasWrongOnOneLine)
{
    const ParsedCommandLine parsed = Parse(GetParam().arguments);
    EXPECT_EQ(parsed.action, ParsedCommandLine::Action::UsageError);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// The value is what follows the first "=", so "--count=3=4" complains about '3=4'. "-5" after
// --duration is taken as its value and not as an option. "inf" is above 0 and so fails at the
// upper limit, while "nan" and "-inf" already fail the test for being above 0. The count of twenty
// nines does not fit 64 bits and must be refused, not wrapped to some other number. A value left
// out and an empty value get different messages for --output.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        UsageCase{{"--bogus"}, "unknown option '--bogus'"}, UsageCase{{"-x"}, "unknown option '-x'"},
        UsageCase{{"--count=3=4"}, "--count needs a whole number of votes from 1, not '3=4'"},
        UsageCase{{"votes.csv"}, "unexpected argument 'votes.csv'"},
        UsageCase{{"--json", "--json"}, "--json given twice"}, UsageCase{{"--json=yes"}, "--json takes no value"},
        UsageCase{{"--output"}, "--output needs a value"}, UsageCase{{"--output="}, "--output needs a file name"},
        UsageCase{{"--roster", "a.csv", "--roster", "b.csv"}, "--roster given twice"},
        UsageCase{{"--duration", "0"}, "--duration needs a number of seconds above 0, not '0'"},
        UsageCase{{"--duration", "-5"}, "--duration needs a number of seconds above 0, not '-5'"},
        UsageCase{{"--duration", "10s"}, "--duration needs a number of seconds above 0, not '10s'"},
        UsageCase{{"--duration", "nan"}, "--duration needs a number of seconds above 0, not 'nan'"},
        UsageCase{{"--duration", "inf"}, "--duration takes at most 31622400 seconds (366 days), not 'inf'"},
        UsageCase{{"--duration", "1e9"}, "--duration takes at most 31622400 seconds (366 days), not '1e9'"},
        UsageCase{{"--duration", "31622400.5"},
                  "--duration takes at most 31622400 seconds (366 days), not '31622400.5'"},
        UsageCase{{"--duration", "-inf"}, "--duration needs a number of seconds above 0, not '-inf'"},
        UsageCase{{"--count", "0"}, "--count needs a whole number of votes from 1, not '0'"},
        UsageCase{{"--count", "2.5"}, "--count needs a whole number of votes from 1, not '2.5'"},
        UsageCase{{"--count", "99999999999999999999"},
                  "--count needs a whole number of votes from 1, not '99999999999999999999'"},
        UsageCase{{"--count", ""}, "--count needs a whole number of votes from 1, not ''"},
        UsageCase{{"--new"}, "--new goes with --output"},
        UsageCase{{"--overwrite", "--json"}, "--overwrite goes with --output"},
        UsageCase{{"--output", "a.csv", "--new", "--overwrite"}, "--new and --overwrite do not go together"},
        UsageCase{{"--output", "a.csv", "--new", "--new"}, "--new given twice"}));

}  // namespace
}  // namespace ombrivote::votelog
