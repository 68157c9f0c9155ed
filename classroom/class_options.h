// The command line of ombrivote-class: a command and its options. Every
// option is in one table, from which the parser, --help's options and the
// manual page's OPTIONS section and run's synopsis all follow.
//
//   ombrivote-class run [--demo] [--roster FILE] [--questions FILE] [--anonymous]
//                       [--class NAME] [--first-vote] [--revote-keeps-answers]
//                       [--lesson FILE] [--language LANG] [--folder DIR]
//   ombrivote-class export LESSON --format FORMAT [--output FILE]
//   ombrivote-class term CLASS [--from DAY] [--to DAY] --format FORMAT [--output FILE]
//   ombrivote-class list [FOLDER]
//   ombrivote-class forget ID_CODE|STUDENT_ID [FOLDER]
//   ombrivote-class forget --older-than DAYS [FOLDER]
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "classroom/export_formats.h"

namespace ombrivote::classroom {

inline constexpr std::string_view ProgramName = "ombrivote-class";

enum class ClassCommand { Run, Export, List, Forget, Term };

struct ClassOptions {
    ClassCommand command = ClassCommand::Run;
    std::optional<std::string> lessonPath;  // --lesson, or export's LESSON
    std::optional<std::string> folder;      // --folder, or list's and forget's FOLDER

    // run
    bool demo = false;
    bool anonymous = false;
    bool firstVote = false;  // each remote's first vote counts, not its last
    // A new lesson's re-votes: a pupil who does not answer again keeps the
    // answer of the last round answered (RevoteScoring::LastAnswered).
    bool revoteKeepsAnswers = false;
    std::optional<std::string> rosterPath;
    // A question file (Aiken, CSV, GIFT, Moodle XML) whose questions a new
    // lesson is prepared with.
    std::optional<std::string> questionsPath;
    std::optional<std::string> className;  // run's --class, or term's CLASS
    // The windows' and the LCD's language ("fr"); without it the system's.
    std::optional<std::string> language;

    // export
    ExportFormat format = ExportFormat::Results;
    std::string canvasPath;  // the gradebook of canvas:FILE
    std::optional<std::string> outputPath;

    // term: the days of its lessons, YYYY-MM-DD, inclusive
    std::optional<std::string> fromDay;
    std::optional<std::string> toDay;

    // forget
    std::optional<std::string> pupil;  // an ID code or a student_id
    std::optional<int> olderThanDays;  // >= 1
};

struct ParsedClassCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    ClassOptions options;
    std::string error;  // for UsageError: one line without the program's name
};

// `arguments` without the program's name. Options take their value as the
// next argument or after '=' (--format=scores), before or after the
// command's own arguments. An option the command does not take, an option
// given twice, a value that does not fit or an argument too many is a
// usage error.
ParsedClassCommandLine ParseClassCommandLine(std::span<const std::string_view> arguments);

// The language of the windows and the LCD: --language's, or the system's.
std::string LanguageOf(const ClassOptions& options);

// The text of --help and of --version, each ending in LF.
std::string ClassHelpText();
std::string ClassVersionText();

// The manual page's options of run for its synopsis, and its OPTIONS
// section, in roff, each ending in LF.
std::string ClassManualSynopsisOfRun();
std::string ClassManualOptions();

}  // namespace ombrivote::classroom
