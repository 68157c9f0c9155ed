// The command line of ombrivote-class: what each command takes, and the
// usage errors.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "classroom/class_options.h"
#include "ui/lesson/lesson_window_keys.h"

namespace ombrivote::classroom {
namespace {

using Action = ParsedClassCommandLine::Action;

// Hands argument lists to ParseClassCommandLine and checks the action, the options or the exact
// error text that comes back, without starting a process or opening a file. Parse is the common
// way in: the accepted command lines are checked by single tests and a table of formats, the
// refused ones by a second table that pairs each list with its message. One further test goes the
// other way: it reads the generated manual and help texts with regular expressions and runs the
// options found there through the same parser, so that the texts and the parser cannot drift
// apart. The lists hold what follows the program's name, so the command comes first.
ParsedClassCommandLine Parse(std::vector<std::string_view> arguments)
{
    return ParseClassCommandLine(arguments);
}

TEST(ClassCommandLine, RunWithEveryOption)
{
    // Both spellings of a value are mixed on purpose: --roster takes the next argument, --class
    // takes what follows its '='. The space in "7B Physics" stays, since an argument is never
    // split at spaces here.
    const ParsedClassCommandLine parsed =
        Parse({"run", "--demo", "--roster", "7b.csv", "--anonymous", "--class=7B Physics", "--first-vote",
               "--revote-keeps-answers", "--lesson", "today.lesson", "--folder", "lessons"});
    // An assertion, not an expectation: after a usage error the options mean nothing, and the
    // parser's own message is the useful thing to print.
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const ClassOptions& o = parsed.options;
    EXPECT_EQ(o.command, ClassCommand::Run);
    EXPECT_TRUE(o.demo && o.anonymous && o.firstVote && o.revoteKeepsAnswers);
    EXPECT_EQ(o.rosterPath, "7b.csv");
    EXPECT_EQ(o.className, "7B Physics");
    EXPECT_EQ(o.lessonPath, "today.lesson");
    EXPECT_EQ(o.folder, "lessons");
}

TEST(ClassCommandLine, RunAloneUsesTheBaseAndTheDefaultFolder)
{
    const ParsedClassCommandLine parsed = Parse({"run"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_FALSE(parsed.options.demo || parsed.options.anonymous || parsed.options.firstVote
                 || parsed.options.revoteKeepsAnswers);
    // These must be unset, which differs from set to an empty text. The parser fills in no default
    // folder itself; whoever uses the options has to choose one when folder is unset.
    EXPECT_FALSE(parsed.options.lessonPath || parsed.options.folder || parsed.options.rosterPath);
}

struct FormatCase {
    std::string_view format;
    ExportFormat expected;
    // Empty for a format without a file; the test then expects an empty text in the options too.
    std::string canvasPath;
};

class ExportFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExportFormats, AreTakenWithTheLessonAndTheOutput)
{
    // The argument list holds views only, so the joined text needs an owner. A named string
    // outlives both the call and the checks after it.
    const std::string format = "--format=" + std::string(GetParam().format);
    // The lesson stands between two options to show that position does not matter: out.csv belongs
    // to --output, so monday.lesson is the first free argument.
    const ParsedClassCommandLine parsed = Parse({"export", "--output", "out.csv", "monday.lesson", format});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.command, ClassCommand::Export);
    EXPECT_EQ(parsed.options.format, GetParam().expected);
    EXPECT_EQ(parsed.options.canvasPath, GetParam().canvasPath);
    EXPECT_EQ(parsed.options.lessonPath, "monday.lesson");
    EXPECT_EQ(parsed.options.outputPath, "out.csv");
}

// Only the first colon parts the format from its file: "canvas:C:\x\g.csv" gives Canvas and
// "C:\x\g.csv", where a cut at the last colon would leave "\x\g.csv".
INSTANTIATE_TEST_SUITE_P(Cases, ExportFormats,
                         ::testing::Values(FormatCase{"results", ExportFormat::Results, ""},
                                           FormatCase{"scores", ExportFormat::Scores, ""},
                                           FormatCase{"moodle", ExportFormat::Moodle, ""},
                                           FormatCase{"json", ExportFormat::Json, ""},
                                           FormatCase{"report", ExportFormat::Report, ""},
                                           FormatCase{"canvas:Grades-7B.csv", ExportFormat::Canvas, "Grades-7B.csv"},
                                           // A Windows path keeps its drive's colon.
                                           FormatCase{"canvas:C:\\x\\g.csv", ExportFormat::Canvas, "C:\\x\\g.csv"}));

TEST(ClassCommandLine, ListAndForgetTakeTheirFolderAsAnArgument)
{
    ParsedClassCommandLine parsed = Parse({"list", "old-lessons"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.folder, "old-lessons");

    // With two free arguments the first is the pupil and the second the folder; the order alone
    // tells them apart.
    parsed = Parse({"forget", "12abcd74", "old-lessons"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.pupil, "12abcd74");
    EXPECT_EQ(parsed.options.folder, "old-lessons");

    // An age takes the place of the pupil, so pupil stays unset and one free argument fewer is
    // accepted, as the usage error for 'dir' further down shows.
    parsed = Parse({"forget", "--older-than", "365"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_FALSE(parsed.options.pupil);
    EXPECT_EQ(parsed.options.olderThanDays, 365);

    // After --, a pupil's ID that starts with '-' is an argument.
    parsed = Parse({"forget", "--", "-17"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.pupil, "-17");
}

TEST(ClassCommandLine, HelpAndVersionWinAnywhere)
{
    // Help wins even over an unknown option that stands before it and over the missing lesson and
    // format, so the parser may not return at the first fault without looking for --help.
    EXPECT_EQ(Parse({"export", "--bogus", "--help"}).action, Action::Help);
    EXPECT_EQ(Parse({"-h"}).action, Action::Help);
    EXPECT_EQ(Parse({"--version"}).action, Action::Version);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the program's name and a space.
    EXPECT_EQ(ClassVersionText().rfind("ombrivote-class ", 0), 0u);
    for (const char* text : {"--format FORMAT", "--older-than DAYS", "--anonymous", "key [N] LETTERS", "reopen"})
        EXPECT_NE(ClassHelpText().find(text), std::string::npos) << text;
}

// --help ends with every key of the teacher's window, one a line.
TEST(ClassCommandLine, HelpListsEveryKeyOfTheWindow)
{
    const std::string help = ClassHelpText();
    const std::string keys = LessonWindowKeysHelp();
    // Without this check a help text shorter than the key list would make the unsigned subtraction
    // below wrap round, and substr would throw instead of the test failing plainly.
    ASSERT_GE(help.size(), keys.size());
    EXPECT_EQ(help.substr(help.size() - keys.size()), keys);
    // The line break and two spaces before the name and the space after it make the match a whole
    // name at the start of a line; a longer name that merely begins the same way does not count.
    for (const LessonWindowKey& key : LessonWindowKeys())
        EXPECT_NE(help.find("\n  " + LessonWindowKeyName(key) + " "), std::string::npos) << LessonWindowKeyName(key);
}

// The manual page's options, run's synopsis and --help come from the table
// the parser reads: every option the page tells is one that some command
// takes, with a value where the page names one, and --help names it too;
// run's synopsis lists what run takes.
TEST(ClassCommandLine, ManualPageAndHelpTellTheOptionsTheParserTakes)
{
    const std::string manual = ClassManualOptions();
    const std::string help = ClassHelpText();
    // Matches three shapes of entry: a name alone, a name with a value in capitals (group 3), and
    // a short name followed by a long one (group 4). Group 2 is the first name in each shape.
    const std::regex tag(R"re(\.TP\n\.(B|BI|BR) (\S+)(?: " ([A-Z]+)"| ", " (\S+))?\n)re");
    // The manual writes its dashes as \- for roff, so \-\-older\-than becomes --older-than before
    // it is compared or parsed.
    const auto unescaped = [](std::string text) { return std::regex_replace(text, std::regex(R"(\\-)"), "-"); };
    int options = 0;
    for (auto match = std::sregex_iterator(manual.begin(), manual.end(), tag); match != std::sregex_iterator();
         ++match, ++options) {
        // Where an entry has a short and a long name, the long one is tested.
        const std::string name = unescaped((*match)[4].matched ? (*match)[4].str() : (*match)[2].str());
        const std::string value = (*match)[3].str();
        EXPECT_NE(help.find(value.empty() ? name : name + " " + value), std::string::npos) << name;
        // These two win over everything else and would seem to be taken by every command. The
        // loop's step still counts them among the options.
        if (name == "--help" || name == "--version")
            continue;
        int takenBy = 0;
        for (const char* command : {"run", "export", "list", "forget", "term"}) {
            std::vector<std::string_view> arguments{command, name};
            if (!value.empty())
                arguments.push_back("x");
            // An error is expected for many of these lines, since "x" is no number of days and
            // export has no lesson. Only the messages checked next would mean that the page and
            // the parser disagree.
            const ParsedClassCommandLine parsed = Parse(arguments);
            EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << parsed.error;
            EXPECT_EQ(parsed.error.find("needs a value"), std::string::npos) << parsed.error;
            EXPECT_EQ(parsed.error.find("takes no value"), std::string::npos) << parsed.error;
            // Adds 1 unless the command refuses the option by name: for --demo, "list takes no
            // --demo" adds 0, while run adds 1.
            takenBy += parsed.error.find(std::string(command) + " takes no ") == std::string::npos;
        }
        EXPECT_GE(takenBy, 1) << name;
    }
    // An entry in a shape the expression does not know would be passed over silently; the fixed
    // count catches that. It has to change with the number of options on the page.
    EXPECT_EQ(options, 17);
    // A dash after a space that is not written as \- could be set as a hyphen, which cannot be
    // copied into a shell as an option.
    EXPECT_EQ(manual.find(" --"), std::string::npos);
    EXPECT_NE(
        manual.find(".BR results \", \" scores \", \" moodle \", \" canvas: \\fIFILE\\fR \", \" json \", \" aiken "
                    "\", \" gift \", \" report \" or \" pairs ."),
        std::string::npos);

    const std::string synopsis = unescaped(ClassManualSynopsisOfRun());
    // Matches an option in brackets, with its value, if it has one, on an .IR line of its own as
    // group 2.
    const std::regex item(R"re(\.RB \[ (\S+)(\n\.IR [A-Z]+)? \]\n)re");
    int runOptions = 0;
    for (auto match = std::sregex_iterator(synopsis.begin(), synopsis.end(), item); match != std::sregex_iterator();
         ++match, ++runOptions) {
        const std::string name = (*match)[1].str();
        std::vector<std::string_view> arguments{"run", name};
        if ((*match)[2].matched)
            arguments.push_back("x");
        // A probe: run does not take --format, so exactly this error shows that the parser got
        // past the option before it without a complaint.
        arguments.push_back("--format");
        const ParsedClassCommandLine parsed = Parse(arguments);
        EXPECT_EQ(parsed.error, "run takes no --format") << name;
    }
    // Guards against items the expression misses, as the count of the manual's options does.
    EXPECT_EQ(runOptions, 10);

    std::istringstream lines(help);
    // The limit counts bytes without the line break, so a letter outside ASCII would weigh more
    // than one.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 78u) << line;
}

struct UsageCase {
    std::vector<std::string_view> arguments;
    std::string error;
};

class ClassUsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ClassUsageErrors, SayWhatWasWrongOnOneLine)
{
    const ParsedClassCommandLine parsed = Parse(GetParam().arguments);
    EXPECT_EQ(parsed.action, Action::UsageError);
    // The whole message is compared, so any change of wording, even in a list of formats, has to
    // be made in the table too.
    EXPECT_EQ(parsed.error, GetParam().error);
}

// The cases also fix the finer rules. A value may be missing (--roster) or empty (--roster=), with
// different messages. A folder given by --folder uses up list's free argument. Days must exist,
// not just look right: 2026-02-30 is refused like 26-1-5. An age must be a whole number from 1, so
// 0 and 7d both fail. Export and term have separate format lists: scores is unknown to term,
// gradebook to export.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassUsageErrors,
    ::testing::Values(
        UsageCase{{}, "a command is needed: run, export, term, list or forget"},
        UsageCase{{"--demo"}, "a command is needed before '--demo': run, export, term, list or forget"},
        UsageCase{{"start"}, "unknown command 'start'"}, UsageCase{{"run", "--bogus"}, "unknown option '--bogus'"},
        UsageCase{{"run", "--format", "json"}, "run takes no --format"},
        UsageCase{{"list", "--demo"}, "list takes no --demo"},
        UsageCase{{"run", "--demo", "--demo"}, "--demo given twice"},
        UsageCase{{"run", "--demo=yes"}, "--demo takes no value"},
        UsageCase{{"run", "--roster"}, "--roster needs a value"},
        UsageCase{{"run", "--roster="}, "--roster needs a file name"},
        UsageCase{{"run", "--class", ""}, "--class needs a name"},
        UsageCase{{"run", "extra"}, "unexpected argument 'extra'"},
        UsageCase{{"export", "--format", "json"}, "export needs a lesson file"},
        UsageCase{{"export", "a.lesson"},
                  "export needs --format: results, scores, moodle, canvas:FILE, json, aiken, gift, report or pairs"},
        UsageCase{{"export", "a.lesson", "--format", "xlsx"},
                  "unknown format 'xlsx': results, scores, moodle, canvas:FILE, json, aiken, gift, report or pairs"},
        UsageCase{{"export", "a.lesson", "--format", "canvas"},
                  "--format canvas needs the gradebook exported from Canvas: canvas:FILE"},
        UsageCase{{"export", "a.lesson", "b.lesson", "--format", "json"}, "unexpected argument 'b.lesson'"},
        UsageCase{{"list", "a", "b"}, "unexpected argument 'b'"},
        UsageCase{{"list", "--folder", "a", "b"}, "unexpected argument 'b'"},
        UsageCase{{"forget"}, "forget needs a pupil's ID code or student_id, or --older-than DAYS"},
        UsageCase{{"forget", "--older-than", "0"}, "--older-than needs a whole number of days from 1, not '0'"},
        UsageCase{{"forget", "--older-than", "7d"}, "--older-than needs a whole number of days from 1, not '7d'"},
        UsageCase{{"forget", "--older-than", "30", "12ABCD74", "dir"}, "unexpected argument 'dir'"},
        UsageCase{{"forget", "12ABCD74", "dir", "more"}, "unexpected argument 'more'"},
        UsageCase{{"term", "--format", "gradebook"}, "term needs a class's name"},
        UsageCase{{"term", "7B"}, "term needs --format: gradebook, moodle, canvas:FILE, json or report"},
        UsageCase{{"term", "7B", "--format", "scores"},
                  "unknown format 'scores' for term: gradebook, moodle, canvas:FILE, json or report"},
        UsageCase{
            {"export", "a.lesson", "--format", "gradebook"},
            "unknown format 'gradebook': results, scores, moodle, canvas:FILE, json, aiken, gift, report or pairs"},
        UsageCase{{"term", "7B", "8A", "--format", "json"}, "unexpected argument '8A'"},
        UsageCase{{"term", "7B", "--format", "json", "--from", "2026-02-30"},
                  "--from needs a day as YYYY-MM-DD, not '2026-02-30'"},
        UsageCase{{"term", "7B", "--format", "json", "--to", "26-1-5"}, "--to needs a day as YYYY-MM-DD, not '26-1-5'"},
        UsageCase{{"term", "7B", "--format", "json", "--from", "2026-03-01", "--to", "2026-02-01"},
                  "term's --from 2026-03-01 is after its --to 2026-02-01"},
        UsageCase{{"export", "a.lesson", "--format", "json", "--from", "2026-03-01"}, "export takes no --from"}));

TEST(ClassCommandLine, TermTakesItsClassDaysAndFormat)
{
    // 2024-02-29 is a real day because 2024 is a leap year, so the check of days has to know the
    // calendar.
    const ParsedClassCommandLine parsed = Parse({"term", "7B Physics", "--from", "2024-02-29", "--to=2024-07-31",
                                                 "--format", "canvas:g.csv", "--output", "t.csv", "--folder", "f"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.command, ClassCommand::Term);
    // Term's free argument lands in the same field that run fills from --class.
    EXPECT_EQ(parsed.options.className, "7B Physics");
    EXPECT_EQ(parsed.options.fromDay, "2024-02-29");
    EXPECT_EQ(parsed.options.toDay, "2024-07-31");
    EXPECT_EQ(parsed.options.format, ExportFormat::Canvas);
    EXPECT_EQ(parsed.options.canvasPath, "g.csv");
    EXPECT_EQ(parsed.options.outputPath, "t.csv");
    EXPECT_EQ(parsed.options.folder, "f");
    EXPECT_EQ(Parse({"term", "7B", "--format", "gradebook"}).options.format, ExportFormat::Gradebook);
}

}  // namespace
}  // namespace ombrivote::classroom
