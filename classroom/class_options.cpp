#include "classroom/class_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <vector>

#include "ui/lesson_window_keys.h"

namespace ombrivote::classroom {

namespace {

// Longest age that --older-than takes: a hundred years.
constexpr int MaxDays = 36600;

struct CommandName {
    std::string_view name;
    ClassCommand command;
};
constexpr std::array Commands{CommandName{"run", ClassCommand::Run}, CommandName{"export", ClassCommand::Export},
                              CommandName{"list", ClassCommand::List}, CommandName{"forget", ClassCommand::Forget}};

// The options and the commands that take them.
enum class Takes { Nothing, Value };
constexpr unsigned Bit(ClassCommand command)
{
    return 1u << static_cast<unsigned>(command);
}
struct KnownOption {
    std::string_view name;
    Takes takes;
    unsigned commands;  // Bit() of each command that takes it
};
constexpr std::array Options{
    KnownOption{"--demo", Takes::Nothing, Bit(ClassCommand::Run)},
    KnownOption{"--anonymous", Takes::Nothing, Bit(ClassCommand::Run)},
    KnownOption{"--first-vote", Takes::Nothing, Bit(ClassCommand::Run)},
    KnownOption{"--revote-keeps-answers", Takes::Nothing, Bit(ClassCommand::Run)},
    KnownOption{"--roster", Takes::Value, Bit(ClassCommand::Run)},
    KnownOption{"--class", Takes::Value, Bit(ClassCommand::Run)},
    KnownOption{"--lesson", Takes::Value, Bit(ClassCommand::Run) | Bit(ClassCommand::Export)},
    KnownOption{
        "--folder", Takes::Value,
        Bit(ClassCommand::Run) | Bit(ClassCommand::Export) | Bit(ClassCommand::List) | Bit(ClassCommand::Forget)},
    KnownOption{"--format", Takes::Value, Bit(ClassCommand::Export)},
    KnownOption{"--output", Takes::Value, Bit(ClassCommand::Export)},
    KnownOption{"--older-than", Takes::Value, Bit(ClassCommand::Forget)},
};

std::optional<int> Days(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxDays)
        return std::nullopt;
    return value;
}

}  // namespace

ParsedClassCommandLine ParseClassCommandLine(std::span<const std::string_view> arguments)
{
    ParsedClassCommandLine parsed;
    ClassOptions& o = parsed.options;
    const auto usage = [&parsed](std::string error) {
        parsed.action = ParsedClassCommandLine::Action::UsageError;
        parsed.error = std::move(error);
        return parsed;
    };

    // --help and --version anywhere win over everything else.
    for (std::string_view argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            parsed.action = ParsedClassCommandLine::Action::Help;
            return parsed;
        }
        if (argument == "--version") {
            parsed.action = ParsedClassCommandLine::Action::Version;
            return parsed;
        }
    }
    if (arguments.empty())
        return usage("a command is needed: run, export, list or forget");
    const auto command =
        std::find_if(Commands.begin(), Commands.end(), [&](const CommandName& c) { return c.name == arguments[0]; });
    if (command == Commands.end()) {
        if (arguments[0].starts_with("-"))
            return usage("a command is needed before '" + std::string(arguments[0]) + "': run, export, list or forget");
        return usage("unknown command '" + std::string(arguments[0]) + "'");
    }
    o.command = command->command;
    const std::string commandWord(command->name);

    std::set<std::string_view> seen;
    std::vector<std::string_view> operands;
    std::optional<std::string_view> format;
    bool onlyOperands = false;
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        std::string_view name = arguments[k];
        if (onlyOperands || name == "-" || !name.starts_with("-")) {
            operands.push_back(name);
            continue;
        }
        if (name == "--") {
            onlyOperands = true;
            continue;
        }
        std::optional<std::string_view> inlineValue;
        if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto known =
            std::find_if(Options.begin(), Options.end(), [&](const KnownOption& s) { return s.name == name; });
        if (known == Options.end())
            return usage("unknown option '" + std::string(arguments[k]) + "'");
        const std::string option(name);
        if ((known->commands & Bit(o.command)) == 0)
            return usage(commandWord + " takes no " + option);
        if (!seen.insert(known->name).second)
            return usage(option + " given twice");

        if (known->takes == Takes::Nothing) {
            if (inlineValue)
                return usage(option + " takes no value");
            (name == "--demo"                   ? o.demo
             : name == "--anonymous"            ? o.anonymous
             : name == "--revote-keeps-answers" ? o.revoteKeepsAnswers
                                                : o.firstVote) = true;
            continue;
        }
        std::string_view value;
        if (inlineValue)
            value = *inlineValue;
        else if (k + 1 < arguments.size())
            value = arguments[++k];
        else
            return usage(option + " needs a value");

        if (name == "--older-than") {
            o.olderThanDays = Days(value);
            if (!o.olderThanDays)
                return usage("--older-than needs a whole number of days from 1, not '" + std::string(value) + "'");
        } else if (name == "--format") {
            format = value;
        } else if (value.empty()) {
            return usage(option
                         + (name == "--folder"  ? " needs a folder"
                            : name == "--class" ? " needs a name"
                                                : " needs a file name"));
        } else if (name == "--roster") {
            o.rosterPath = std::string(value);
        } else if (name == "--class") {
            o.className = std::string(value);
        } else if (name == "--lesson") {
            o.lessonPath = std::string(value);
        } else if (name == "--folder") {
            o.folder = std::string(value);
        } else {
            o.outputPath = std::string(value);
        }
    }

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
        if (auto error = tooMany(o.lessonPath ? 0 : 1))
            return *error;
        if (!operands.empty()) {
            if (operands[0].empty())
                return usage("export needs a lesson file");
            o.lessonPath = std::string(operands[0]);
        }
        if (!o.lessonPath)
            return usage("export needs a lesson file");
        if (!format)
            return usage("export needs --format: results, scores, moodle, canvas:FILE or json");
        if (*format == "results")
            o.format = ExportFormat::Results;
        else if (*format == "scores")
            o.format = ExportFormat::Scores;
        else if (*format == "moodle")
            o.format = ExportFormat::Moodle;
        else if (*format == "json")
            o.format = ExportFormat::Json;
        else if (format->starts_with("canvas:") && format->size() > 7) {
            o.format = ExportFormat::Canvas;
            o.canvasPath = std::string(format->substr(7));
        } else if (*format == "canvas" || *format == "canvas:")
            return usage("--format canvas needs the gradebook exported from Canvas: canvas:FILE");
        else
            return usage("unknown format '" + std::string(*format) + "': results, scores, moodle, canvas:FILE or json");
        break;
    case ClassCommand::List:
        if (auto error = tooMany(o.folder ? 0 : 1))
            return *error;
        if (!operands.empty())
            o.folder = std::string(operands[0]);
        break;
    case ClassCommand::Forget: {
        const std::size_t pupils = o.olderThanDays ? 0 : 1;
        if (auto error = tooMany(pupils + (o.folder ? 0 : 1)))
            return *error;
        if (pupils == 1) {
            // Trimmed of spaces and tabs, as the roster's cells are.
            std::string_view pupil = operands.empty() ? std::string_view() : operands[0];
            pupil.remove_prefix(std::min(pupil.find_first_not_of(" \t"), pupil.size()));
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
    if (o.folder && o.folder->empty())
        return usage(commandWord + " needs a folder, not an empty name");
    return parsed;
}

std::string ClassHelpText()
{
    return R"(Usage: ombrivote-class [--demo] [OPTION]...
       ombrivote-class run [--demo] [OPTION]...
       ombrivote-class export LESSON --format FORMAT [--output FILE]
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
  --demo             a simulated base whose remotes vote at random
  --roster FILE      CSV of id_code,name[,student_id][,email]
  --anonymous        no remote and no name kept: a pseudonym per remote
  --class NAME       the class's name (default: the roster's file name)
  --first-vote       each remote's first vote counts, not its last
  --revote-keeps-answers  after a re-vote, a pupil who does not answer again
                     keeps the answer of the round before (by default only
                     the last round counts); kept with a new lesson
  --lesson LESSON    go on with this lesson (a name in the lesson folder, or
                     a path); a path not there yet is a new lesson file
                     (default: a new one in the folder)
  --folder DIR       the lesson folder

export: the lesson file LESSON (a name in the lesson folder, or a path) as
  --format results   one row per question and round
  --format scores    one row per pupil: answers, points, attendance
  --format moodle    CSV for Moodle's grade import
  --format canvas:FILE  FILE, the gradebook exported from Canvas, with a
                     column for this lesson
  --format json      the whole lesson
  --output FILE      write to FILE instead of standard output

list: the lessons in FOLDER (default: the lesson folder).
forget: removes a pupil's name and answers from every lesson in FOLDER;
  with --older-than DAYS, deletes the lessons older than DAYS days.

The lesson folder: $XDG_DATA_HOME/ombrivote/lessons on Linux,
%LOCALAPPDATA%\Ombrivote\lessons on Windows, or --folder DIR.
  -h, --help         show this help and exit
  --version          show the version and exit

Exit status: 0 when done, 1 when a file could not be read or written or is
not a lesson file, 2 when no base was found, 64 for a usage error.

)" + LessonWindowKeysHelp();
}

std::string ClassVersionText()
{
    return std::string(ProgramName) + " " OMBRIVOTE_VERSION "\n";
}

}  // namespace ombrivote::classroom
