// The commands that drive `ombrivote-class run` from standard input, one a
// line: open [TITLE], close, key [N] LETTERS|-, points [N] P,
// rule [N] last|first, next, reopen, quit. N names a question (the current
// one without it). Words are taken in either case; a blank line is no
// command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lesson/lesson_model.h"

namespace ombrivote::classroom {

struct RunCommand {
    enum class Kind { None, Open, Close, Key, Points, Rule, Next, Reopen, Quit };
    Kind kind = Kind::None;
    int question = 0;   // 0: the current question
    std::string title;  // Open
    lesson::AnswerKey key;
    int points = 1;
    lesson::CountingRule rule = lesson::CountingRule::Last;
};

struct ParsedRunCommand {
    RunCommand command;
    std::string error;  // empty when the line is a command (or blank)
};

ParsedRunCommand ParseRunCommand(std::string_view line);

}  // namespace ombrivote::classroom
