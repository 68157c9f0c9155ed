// The commands that drive `ombrivote-class run` from standard input, one a
// line: open [TITLE], close, key [N] LETTERS|-, points [N] P,
// rule [N] last|first, text [N] TEXT (\n for a line end),
// option [N] LETTER TEXT, time [N] SECONDS|-, questions FILE, next,
// reopen, quit. N names a question (the current one without it). Words are
// taken in either case; a blank line is no command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

struct RunCommand {
    enum class Kind { None, Open, Close, Key, Points, Rule, Text, Option, Time, Questions, Next, Reopen, Quit };
    Kind kind = Kind::None;
    int question = 0;            // 0: the current question
    std::string title;           // Open
    std::string text;            // Text, Option; the file of Questions
    std::int16_t option = 0;     // Option: 1..6 for A..F
    std::optional<int> seconds;  // Time; nothing: none
    lesson::AnswerKey key;
    int points = 1;
    lesson::CountingRule rule = lesson::CountingRule::Last;
};

struct ParsedRunCommand {
    RunCommand command;
    std::string error;  // empty when the line is a command (or blank)
};

ParsedRunCommand ParseRunCommand(std::string_view line);

// A question as run prints it when it opens: its text's lines and its
// options ("A. Oxygen"), each indented by two spaces; empty when it has
// neither.
std::string AskedLines(const lesson::Question& question);

}  // namespace ombrivote::classroom
