/*
 * Turns the arguments of ombrivote-class into the options of one command or a usage error, and
 * writes the help and manual texts from the same option table. Each row of Options carries the
 * mask of commands that take it, its texts and a function that checks and stores its value.
 * ParseClassCommandLine first looks for help or version, then fixes the command, feeds each option
 * to its row's function, and last checks the operands and the format by command. The text
 * functions walk the same table, so a new row reaches the parser and the manual at once.
 * ExportFormats plays the same part for the values of --format.
 */
#include "classroom/class_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "console/command_line_text.h"
#include "lesson/lesson_term.h"
#include "ui/lesson_window_keys.h"

namespace ombrivote::classroom {

namespace {

// Longest age that --older-than takes: a hundred years.
constexpr int MaxDays = 36600;

struct CommandName {
    std::string_view name;
    ClassCommand command;
};
// The first argument must equal one of these names exactly; no abbreviation is taken. A new
// command also needs its name in the two "a command is needed" messages, a case in the switch of
// ParseClassCommandLine and its lines in ClassHelpText, which are written by hand.
constexpr std::array Commands{CommandName{"run", ClassCommand::Run}, CommandName{"export", ClassCommand::Export},
                              CommandName{"list", ClassCommand::List}, CommandName{"forget", ClassCommand::Forget},
                              CommandName{"term", ClassCommand::Term}};

// The command's enumerator value is the shift, so each command must keep a distinct value smaller
// than the number of bits in unsigned.
constexpr unsigned Bit(ClassCommand command)
{
    return 1u << static_cast<unsigned>(command);
}
// Masks under the commands' short names, so that the table can write Run | Export. They are sets:
// test them with &, as an option or a call may name several commands.
constexpr unsigned Run = Bit(ClassCommand::Run), Export = Bit(ClassCommand::Export), List = Bit(ClassCommand::List),
                   Forget = Bit(ClassCommand::Forget), Term = Bit(ClassCommand::Term);

// Whether `format` is one of `commands`' (Bit() of export, term or both).
bool OfCommands(const ExportFormatInfo& format, unsigned commands)
{
    // One shared command is enough. A mask without Export or Term, such as Run or 0, matches no
    // format.
    return (format.ofLesson && (commands & Export)) || (format.ofTerm && (commands & Term));
}

// A format as the user writes it: "results", "canvas:FILE".
std::string Written(const ExportFormatInfo& format)
{
    // The argument is the placeholder shown to the user, not a value: a format without one is its
    // bare name, with no colon.
    return std::string(format.name) + (format.argument.empty() ? "" : ":" + std::string(format.argument));
}

// The formats of `commands`: "results, scores, moodle, canvas:FILE or
// json"; in roff, the names bold and the arguments italic.
std::string FormatList(bool roff, unsigned commands)
{
    std::string list;
    // Collected before writing, because the word before the last entry depends on how many formats
    // pass the filter, not on the size of ExportFormats.
    std::vector<const ExportFormatInfo*> formats;
    for (const ExportFormatInfo& format : ExportFormats)
        if (OfCommands(format, commands))
            formats.push_back(&format);
    for (std::size_t k = 0; k < formats.size(); ++k) {
        const ExportFormatInfo& format = *formats[k];
        // The separator goes before each entry but the first: ", " while more follow, " or "
        // before the last, so three entries read "a, b or c". In roff it is put in quotes, as in a
        // ", " b, because the list becomes the arguments of a macro, which would otherwise split
        // at the blanks and lose them.
        if (k > 0)
            list += std::string(roff ? " \"" : "") + (k + 1 < formats.size() ? ", " : " or ") + (roff ? "\" " : "");
        if (!roff)
            list += Written(format);
        else if (format.argument.empty())
            list += std::string(format.name);
        else
            list += std::string(format.name) + ": \\fI" + std::string(format.argument) + "\\fR";
    }
    return list;
}

// The command line as it is being read: the options taken so far and what
// is checked once every argument is read.
struct Parsing {
    // A reference to the result being built, so what a take function stores is in the returned
    // options at once.
    ParsedClassCommandLine& parsed;
    // Kept unchecked, and as a view into the caller's arguments, until the operands have been
    // looked at. It stays empty when --format was not given, which differs from a format given as
    // an empty text.
    std::optional<std::string_view> format;  // --format's value
};

using Taken = std::optional<std::string>;

// The member is a template parameter, not a function argument, so that each flag gets a plain
// function that fits the take pointer of the table. The value is ignored: the parser has already
// refused one.
template <bool ClassOptions::*Flag>
Taken TakeFlag(Parsing& parsing, std::string_view)
{
    parsing.parsed.options.*Flag = true;
    return std::nullopt;
}

// A value that may not be empty; `needs` says what it is.
template <std::optional<std::string> ClassOptions::*Value, const std::string_view& Needs>
Taken TakeText(Parsing& parsing, std::string_view value)
{
    // Reached by "--roster=" and by an empty argument after "--roster". The caller puts the
    // option's name in front, which makes "--roster needs a file name".
    if (value.empty())
        return "needs " + std::string(Needs);
    parsing.parsed.options.*Value = std::string(value);
    return std::nullopt;
}
// TakeText takes these as reference template arguments, which must name objects of static storage;
// a literal or a local variable would not compile there.
constexpr std::string_view FileName = "a file name", Folder = "a folder", Name = "a name";

// Checked once the lesson is known to be given, as export's other errors.
Taken TakeFormat(Parsing& parsing, std::string_view value)
{
    parsing.format = value;
    return std::nullopt;
}

// The number must fill the whole value: "30d" stops before the end and is refused, as are " 30"
// and "+30", which from_chars does not read. A number too large for int sets the error, "-5" is
// read but is below 1, and 36601 is above MaxDays.
Taken TakeDays(Parsing& parsing, std::string_view value)
{
    int days = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), days);
    if (error != std::errc() || end != value.data() + value.size() || days < 1 || days > MaxDays)
        return "needs a whole number of days from 1, not '" + std::string(value) + "'";
    parsing.parsed.options.olderThanDays = days;
    return std::nullopt;
}

// A day of the calendar, YYYY-MM-DD.
template <std::optional<std::string> ClassOptions::*Day>
Taken TakeDay(Parsing& parsing, std::string_view value)
{
    if (!lesson::IsCalendarDay(value))
        return "needs a day as YYYY-MM-DD, not '" + std::string(value) + "'";
    // Stored as the text given, not as a date; the check of --from against --to relies on that
    // form.
    parsing.parsed.options.*Day = std::string(value);
    return std::nullopt;
}

// Its address also marks the option as one that ends parsing, see EndsParsing. Returning nothing
// wrong lets the caller return the result at once.
Taken TakeHelp(Parsing& parsing, std::string_view)
{
    parsing.parsed.action = ParsedClassCommandLine::Action::Help;
    return std::nullopt;
}

Taken TakeVersion(Parsing& parsing, std::string_view)
{
    parsing.parsed.action = ParsedClassCommandLine::Action::Version;
    return std::nullopt;
}

// One option of the command line.
struct ClassOption {
    std::string_view name;      // "--roster"
    std::string_view alias;     // "-h", or empty
    std::string_view argument;  // what its value is called ("FILE"), empty for an option without a value
    // Bit() of each command that takes it; none for --help and --version,
    // which every command line takes. --help lists an option of run under
    // run, of export under export, and the others at the end.
    unsigned commands;
    // The text of --help, or empty for an option that --help tells in a
    // command's paragraph.
    std::string_view help;
    // The manual page's paragraph, in roff; "{formats}" stands for the list
    // of export's formats.
    std::string_view manual;
    // Takes the option's value (empty for an option without one); returns
    // what is wrong with it, or nothing.
    Taken (*take)(Parsing& parsing, std::string_view value);
};

// The order matters to readers, as the help and the manual list the options in it. A row's
// position is also its slot in the parser's record of options already given. Names and aliases
// must be unique, since Find returns the first match.
constexpr ClassOption Options[] = {
    {"--demo", "", "", Run, "a simulated class of 30 that answers each question",
     "Run on a simulated base with a class of 30 that answers each question; the demo roster\n"
     ".I demo\\-roster.csv\n"
     "beside the guides names all of them but three.",
     TakeFlag<&ClassOptions::demo>},
    {"--roster", "", "FILE", Run, "CSV of id_code,name[,student_id][,email]", "The class roster (CSV).",
     TakeText<&ClassOptions::rosterPath, FileName>},
    {"--questions", "", "FILE", Run,
     "prepare a new lesson with the questions of an Aiken, CSV, GIFT or Moodle XML file; each question skipped "
     "is said with its line",
     "Prepare a new lesson with the questions of\n"
     ".IR FILE :\n"
     "Aiken, CSV with a header (question, A to F, answer), GIFT or Moodle XML,\n"
     "the kind found from the content. The lesson file keeps their texts,\n"
     "options, keys, points and time limits; the file is not needed after.\n"
     "Opening a question opens the next one not yet asked; after the last a\n"
     "new one is added. A question the remotes cannot answer (short answer,\n"
     "more than six options) is skipped and said on standard error with its\n"
     "line.",
     TakeText<&ClassOptions::questionsPath, FileName>},
    {"--anonymous", "", "", Run, "no remote and no name kept: a pseudonym per remote", "Keep no remote and no name.",
     TakeFlag<&ClassOptions::anonymous>},
    {"--class", "", "NAME", Run, "the class's name (default: the roster's file name)", "The class's name.",
     TakeText<&ClassOptions::className, Name>},
    {"--first-vote", "", "", Run, "each remote's first vote counts, not its last",
     "Every question counts each remote's first vote.", TakeFlag<&ClassOptions::firstVote>},
    {"--revote-keeps-answers", "", "", Run,
     "after a re-vote, a pupil who does not answer again keeps the answer of the round before (by default only the "
     "last round counts); kept with a new lesson",
     "After a re-vote, a pupil who does not answer again keeps the answer of\n"
     "the last round that pupil answered; by default only the last round\n"
     "counts, and a pupil who does not answer it scores nothing for the\n"
     "question. Kept with a new lesson; a lesson gone on with keeps its own.",
     TakeFlag<&ClassOptions::revoteKeepsAnswers>},
    {"--lesson", "", "LESSON", Run | Export,
     "go on with this lesson (a name in the lesson folder, or a path); a path not there yet is a new lesson file "
     "(default: a new one in the folder)",
     "The lesson to go on with (a name in the lesson folder, or a path), or the\n"
     "path of a new lesson file.",
     TakeText<&ClassOptions::lessonPath, FileName>},
    {"--folder", "", "DIR", Run | Export | List | Forget | Term, "the lesson folder", "The lesson folder.",
     TakeText<&ClassOptions::folder, Folder>},
    {"--format", "", "FORMAT", Export | Term, "", "With export:\n{formats} .\nWith term:\n{term formats} .",
     TakeFormat},
    {"--output", "", "FILE", Export | Term, "write to FILE instead of standard output",
     "Write the export to\n"
     ".IR FILE .\n"
     "A\n"
     ".BR results \", \" scores \", \" gradebook \" or \" moodle\n"
     "file starts with the UTF-8 byte order mark (EF BB BF), by which Excel\n"
     "reads it as UTF-8; standard output and a pipe get none.\n"
     "A Canvas gradebook keeps its encoding: one saved as Windows\\-1252 is\n"
     "written back so, unless the lesson's name has a character that\n"
     "Windows\\-1252 lacks; then it is written as UTF\\-8, with the mark, and said\n"
     "so. On Windows, a name that Windows keeps for a device\n"
     ".RB ( NUL \", \" CON \", \" COM1 \", \" LPT1 ,\n"
     "\\&... with any extension, such as\n"
     ".BR nul.csv )\n"
     "is refused.",
     TakeText<&ClassOptions::outputPath, FileName>},
    {"--from", "", "DAY", Term, "the first day of the term, YYYY-MM-DD",
     "With term: the first day of the term, as\n.IR YYYY-MM-DD .", TakeDay<&ClassOptions::fromDay>},
    {"--to", "", "DAY", Term, "the last day of the term, YYYY-MM-DD, included",
     "With term: the last day of the term, as\n.IR YYYY-MM-DD ,\nthat day's lessons included.",
     TakeDay<&ClassOptions::toDay>},
    {"--older-than", "", "DAYS", Forget, "",
     "With forget: delete the lessons older than\n"
     ".I DAYS\n"
     "days.",
     TakeDays},
    {"--help", "-h", "", 0, "show this help and exit", "Show the help and exit.", TakeHelp},
    {"--version", "", "", 0, "show the version and exit", "Show the version and exit.", TakeVersion},
};

// Tells the two by their take functions, not by name, so --help and its alias -h need no separate
// test. A further option that should win over everything else must be added here.
bool EndsParsing(const ClassOption& option)
{
    return option.take == TakeHelp || option.take == TakeVersion;
}

// Matches the whole name, without a "=value" part. The returned pointer is into Options, which
// lets the caller compute the row's index by subtraction.
const ClassOption* Find(std::string_view name)
{
    for (const ClassOption& option : Options) {
        // Without the test for an empty alias, an empty argument would match the first option that
        // has none.
        if (name == option.name || (!option.alias.empty() && name == option.alias))
            return &option;
    }
    return nullptr;
}

// The format given to --format, or what is wrong with it.
Taken TakeExportFormat(ClassOptions& o, std::string_view value)
{
    // Needs o.command to be set already: it decides which formats are known, so a format of export
    // alone is unknown to term.
    const unsigned command = Bit(o.command);
    for (const ExportFormatInfo& format : ExportFormats) {
        if (!OfCommands(format, command))
            continue;
        if (format.argument.empty()) {
            if (value == format.name) {
                o.format = format.format;
                return std::nullopt;
            }
            continue;
        }
        const std::string prefix = std::string(format.name) + ":";
        // Only the first "canvas:" is cut off, so a path with a colon of its own stays whole:
        // "canvas:C:\a.csv" gives "C:\a.csv". At least one character must follow the prefix.
        if (value.starts_with(prefix) && value.size() > prefix.size()) {
            o.format = format.format;
            // A format with an argument puts it in canvasPath, whatever the format's name. A
            // second such format whose argument is not that path would need a field of its own.
            o.canvasPath = std::string(value.substr(prefix.size()));
            return std::nullopt;
        }
        // The name alone, or with nothing after its colon, is told what is missing instead of
        // being called unknown. Any other value goes on to the next format.
        if (value == format.name || value == prefix)
            return "--format " + std::string(format.name) + " needs " + std::string(format.needs) + ": "
                   + Written(format);
    }
    return "unknown format '" + std::string(value) + "'" + (command == Term ? " for term" : "") + ": "
           + FormatList(false, command);
}

}  // namespace

// The passes run in this order because each needs the one before: the command decides which
// options are allowed, and the options decide how many operands may follow. On a usage error the
// options taken up to then are still in the result, so callers must look at action first.
ParsedClassCommandLine ParseClassCommandLine(std::span<const std::string_view> arguments)
{
    ParsedClassCommandLine parsed;
    ClassOptions& o = parsed.options;
    // Returns a copy of the result with the error set, so each check can leave the parser in one
    // statement.
    const auto usage = [&parsed](std::string error) {
        parsed.action = ParsedClassCommandLine::Action::UsageError;
        parsed.error = std::move(error);
        return parsed;
    };
    Parsing parsing{parsed, std::nullopt};

    // --help and --version anywhere win over everything else.
    for (std::string_view argument : arguments) {
        // What follows "--" is an operand, so "forget -- --help" is about a pupil of that name.
        // Before it, even a word meant as a value counts: "run --class --help" shows the help.
        if (argument == "--")
            break;
        if (const ClassOption* option = Find(argument); option && EndsParsing(*option)) {
            option->take(parsing, {});
            return parsed;
        }
    }
    if (arguments.empty())
        return usage("a command is needed: run, export, term, list or forget");
    // Only the first argument is tried as the command; options stand after it.
    const auto command =
        std::find_if(Commands.begin(), Commands.end(), [&](const CommandName& c) { return c.name == arguments[0]; });
    if (command == Commands.end()) {
        if (arguments[0].starts_with("-"))
            return usage("a command is needed before '" + std::string(arguments[0])
                         + "': run, export, term, list or forget");
        return usage("unknown command '" + std::string(arguments[0]) + "'");
    }
    // Set before the loop below, which checks each option against it.
    o.command = command->command;
    const std::string commandWord(command->name);

    // One slot per row of Options, by position.
    std::vector<bool> given(std::size(Options), false);
    std::vector<std::string_view> operands;
    bool onlyOperands = false;
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        std::string_view name = arguments[k];
        // A lone "-" and an empty argument are operands too. After "--" a leading hyphen no longer
        // matters, which lets "forget -- -12" name a pupil.
        if (onlyOperands || name == "-" || !name.starts_with("-")) {
            operands.push_back(name);
            continue;
        }
        if (name == "--") {
            onlyOperands = true;
            continue;
        }
        std::optional<std::string_view> inlineValue;
        // Split at the first "=", so "--class=a=b" gives the value "a=b". Short options are not
        // split: "-h=x" is looked up whole and is unknown.
        if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const ClassOption* option = Find(name);
        // "--help=x" ends here as an unknown option: the first pass compares whole arguments and
        // does not see it as --help. The message shows the argument as typed, value included.
        if (!option || EndsParsing(*option))
            return usage("unknown option '" + std::string(arguments[k]) + "'");
        const std::string shown(name);
        if ((option->commands & Bit(o.command)) == 0)
            return usage(commandWord + " takes no " + shown);
        // A proxy for the bit inside the vector, so setting it below marks the option in given
        // itself.
        std::vector<bool>::reference seen = given[static_cast<std::size_t>(option - Options)];
        if (seen)
            return usage(shown + " given twice");
        seen = true;

        std::string_view value;
        if (option->argument.empty()) {
            // Even an empty value is one too many: "--demo=" is refused.
            if (inlineValue)
                return usage(shown + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (k + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like, and moves k past it so that it is
            // not read again. Thus "--class --demo" names the class "--demo" and does not turn the
            // demo on.
            value = arguments[++k];
        } else {
            return usage(shown + " needs a value");
        }
        if (const Taken wrong = option->take(parsing, value))
            return usage(shown + " " + *wrong);
    }

    // Names the first operand beyond the allowed number. Each case calls it before anything else,
    // and a value in the result means that the error is to be returned as it is.
    const auto tooMany = [&](std::size_t allowed) -> std::optional<ParsedClassCommandLine> {
        if (operands.size() > allowed)
            return usage("unexpected argument '" + std::string(operands[allowed]) + "'");
        return std::nullopt;
    };
    switch (o.command) {
    case ClassCommand::Run:
        if (auto error = tooMany(0))
            return *error;
        break;
    case ClassCommand::Export:
        // The lesson comes from --lesson or from the operand, not both: with --lesson given, any
        // operand is unexpected. A missing lesson is reported before a missing or wrong format.
        if (auto error = tooMany(o.lessonPath ? 0 : 1))
            return *error;
        if (!operands.empty()) {
            if (operands[0].empty())
                return usage("export needs a lesson file");
            o.lessonPath = std::string(operands[0]);
        }
        if (!o.lessonPath)
            return usage("export needs a lesson file");
        if (!parsing.format)
            return usage("export needs --format: " + FormatList(false, Export));
        if (const Taken wrong = TakeExportFormat(o, *parsing.format))
            return usage(*wrong);
        break;
    case ClassCommand::Term:
        if (auto error = tooMany(1))
            return *error;
        if (operands.empty() || operands[0].empty())
            return usage("term needs a class's name");
        // --class belongs to run alone, so this cannot overwrite a name given by option.
        o.className = std::string(operands[0]);
        if (!parsing.format)
            return usage("term needs --format: " + FormatList(false, Term));
        if (const Taken wrong = TakeExportFormat(o, *parsing.format))
            return usage(*wrong);
        // With year, month and day in that order and at fixed width, comparing the texts compares
        // the days. The same day for both is a term of one day.
        if (o.fromDay && o.toDay && *o.fromDay > *o.toDay)
            return usage("term's --from " + *o.fromDay + " is after its --to " + *o.toDay);
        break;
    case ClassCommand::List:
        // The folder may be given once, by --folder or as the operand.
        if (auto error = tooMany(o.folder ? 0 : 1))
            return *error;
        if (!operands.empty())
            o.folder = std::string(operands[0]);
        break;
    case ClassCommand::Forget: {
        // Also the index of the folder operand. "forget S-1001 DIR" has one pupil operand and the
        // folder at 1; "forget --older-than 365 DIR" has none and the folder at 0. With --folder
        // too, the place for a folder operand is gone.
        const std::size_t pupils = o.olderThanDays ? 0 : 1;
        if (auto error = tooMany(pupils + (o.folder ? 0 : 1)))
            return *error;
        if (pupils == 1) {
            // Trimmed of spaces and tabs, as the roster's cells are.
            std::string_view pupil = operands.empty() ? std::string_view() : operands[0];
            // For a text of blanks alone the search gives npos, which min turns into the full
            // size, so the view becomes empty and is refused below.
            pupil.remove_prefix(std::min(pupil.find_first_not_of(" \t"), pupil.size()));
            // On an empty view npos + 1 wraps to 0 and nothing is removed. For "  12 " the line
            // before leaves "12 ", the last digit is at 1, and 3 - 2 removes one blank.
            pupil.remove_suffix(pupil.size() - (pupil.find_last_not_of(" \t") + 1));
            if (pupil.empty())
                return usage("forget needs a pupil's ID code or student_id, or --older-than DAYS");
            o.pupil = std::string(pupil);
        }
        if (operands.size() > pupils)
            o.folder = std::string(operands[pupils]);
        break;
    }
    }
    // Catches an empty folder operand of list or forget; an empty --folder was refused when it was
    // read.
    if (o.folder && o.folder->empty())
        return usage(commandWord + " needs a folder, not an empty name");
    return parsed;
}

namespace {

// The rows of --help for the options that `commands` take, in the table's
// order: an option of run under run, of export under export, the others
// at the end.
std::string HelpRows(unsigned commands)
{
    constexpr std::size_t HelpColumn = 21, HelpWidth = 76;
    const auto row = [](std::string label, std::string_view help) {
        // A label of 20 characters or more leaves less than two blanks before the help column, so
        // it brings its own. "  --revote-keeps-answers", with 24, is one.
        if (label.size() + 2 > HelpColumn)
            label += "  ";
        return console::WrappedHelp(label, help, HelpColumn, HelpWidth);
    };
    std::string text;
    for (const ClassOption& option : Options) {
        std::string label = "  ";
        if (!option.alias.empty())
            label += std::string(option.alias) + ", ";
        label += option.name;
        // Export's formats under export, term's under term.
        if (option.take == TakeFormat) {
            // Each format gets a row with its own help in place of one row for --format. One that
            // both export and term take appears in both sections; for Run and 0 the mask test
            // fails and nothing is written.
            for (const ExportFormatInfo& format : ExportFormats)
                if (option.commands & commands && OfCommands(format, commands))
                    text += row(label + " " + Written(format), format.help);
            continue;
        }
        // Puts an option in one section even when several commands take it: --folder under run,
        // --output under export, --from under term. The result is compared for equality, so a mask
        // of List or Forget alone has no section in ClassHelpText; --older-than is such a one and
        // is told in the paragraph of forget.
        const unsigned place = option.commands & Run ? Run : option.commands & Export ? Export : option.commands;
        if (place != commands)
            continue;
        if (option.help.empty())
            continue;
        if (!option.argument.empty())
            label += " " + std::string(option.argument);
        text += row(label, option.help);
    }
    return text;
}

}  // namespace

// The raw texts and the rows from the table alternate. A text ends with a line end just before its
// rows, and the next one starts with a line end to set the sections apart; both must stay, or rows
// run into the text around them.
std::string ClassHelpText()
{
    return R"(Usage: ombrivote-class [--demo] [OPTION]...
       ombrivote-class run [--demo] [OPTION]...
       ombrivote-class export LESSON --format FORMAT [--output FILE]
       ombrivote-class term CLASS [--from DAY] [--to DAY] --format FORMAT
                            [--output FILE]
       ombrivote-class list [FOLDER]
       ombrivote-class forget ID_CODE|STUDENT_ID [FOLDER]
       ombrivote-class forget --older-than DAYS [FOLDER]
Run a lesson with the Ombrivote base and keep its questions, answers and
scores in a lesson file; export them for a gradebook.

Without a command: the teacher's window on a new lesson, with run's
options (its keys are at the end).

run: a lesson driven by commands on standard input, one a line:
  open [TITLE]   open the question (the next one after a close)
  close          close the open question
  key [N] LETTERS  the right answers of question N (the current one without
                 it), A to F; key - for none (an opinion poll)
  points [N] P   the points of a right answer, 0 to 100 (1 by default)
  rule [N] last|first  which vote of each remote counts (last by default)
  next           close the open question and go to the next one
  reopen         a new round of the question just closed (before next)
  quit           close the open question and end the lesson (as the end
                 of the input, Ctrl-C and SIGTERM do)
and one line on standard output per command done and per poll that brought
votes, once they are kept in the lesson file.
)" + HelpRows(Run)
           + R"(
export: the lesson file LESSON (a name in the lesson folder, or a path) as
)" + HelpRows(Export)
           + R"(
term: the lessons of the class CLASS in the lesson folder, read together
  for a term's grades, oldest first; pupils matched by student_id, else
  email, else ID code; a lesson that cannot be read is named and left out.
)" + HelpRows(Term)
           + R"(
list: the lessons in FOLDER (default: the lesson folder).
forget: removes a pupil's name and answers from every lesson in FOLDER;
  with --older-than DAYS, deletes the lessons older than DAYS days.

The lesson folder: $XDG_DATA_HOME/ombrivote/lessons on Linux,
%LOCALAPPDATA%\Ombrivote\lessons on Windows, or --folder DIR.
)" + HelpRows(0)
           + R"(
Exit status: 0 when done, 1 when a file could not be read or written or is
not a lesson file, 2 when no base was found, 64 for a usage error.

)" + LessonWindowKeysHelp();
}

// Takes in the options that run shares with other commands, such as --lesson and --folder.
std::string ClassManualSynopsisOfRun()
{
    std::string text;
    for (const ClassOption& option : Options) {
        if (option.commands & Run)
            text += console::ManualSynopsisItem(option.name, option.argument);
    }
    return text;
}

// Lists every row once, whatever its commands, including --format and --older-than, whose help is
// empty.
std::string ClassManualOptions()
{
    std::string text;
    for (const ClassOption& option : Options) {
        text += console::ManualTag(option.name, option.alias, option.argument);
        std::string manual(option.manual);
        // The placeholder must start a line of the manual text, because a macro call goes in its
        // place; the " ." after it becomes the macro's last argument. "{term formats}" is not
        // caught by this search, as a blank and not a brace stands before its "formats}". Only the
        // first occurrence is replaced.
        if (const std::size_t at = manual.find("{formats}"); at != std::string::npos)
            manual.replace(at, std::string_view("{formats}").size(), ".BR " + FormatList(true, Export));
        if (const std::size_t at = manual.find("{term formats}"); at != std::string::npos)
            manual.replace(at, std::string_view("{term formats}").size(), ".BR " + FormatList(true, Term));
        text += manual + "\n";
    }
    return text;
}

std::string ClassVersionText()
{
    // OMBRIVOTE_VERSION must be a string literal, since it is joined to the literals beside it
    // when compiling.
    return std::string(ProgramName) + " " OMBRIVOTE_VERSION "\n";
}

}  // namespace ombrivote::classroom
