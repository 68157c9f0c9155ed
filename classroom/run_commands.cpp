#include "classroom/run_commands.h"

#include <charconv>
#include <vector>

#include "protocol/utf8.h"
#include "roster/roster.h"

namespace ombrivote::classroom {

namespace {

// Most points a question can carry.
constexpr int MaxPoints = 100;
// Highest question number a command can name.
constexpr int MaxQuestion = 9999;

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first word of `text` and the rest after the spaces that follow it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text)
{
    const std::size_t end = text.find_first_of(" \t");
    if (end == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, end), Trimmed(text.substr(end))};
}

// What was typed, as a message quotes it: no terminal escape goes out.
std::string Typed(std::string_view text)
{
    return "'" + roster::QuotedRosterText(ValidUtf8(text)) + "'";
}

std::optional<int> Number(std::string_view text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Splits "[N] VALUE": a leading question number when more words follow.
void SplitQuestion(std::string_view rest, int& question, std::string_view& value)
{
    const auto [first, second] = FirstWord(rest);
    const std::optional<int> number = second.empty() ? std::nullopt : Number(first, 1, MaxQuestion);
    if (number)
        question = *number;
    value = number ? second : rest;
}

}  // namespace

ParsedRunCommand ParseRunCommand(std::string_view line)
{
    ParsedRunCommand parsed;
    RunCommand& c = parsed.command;
    const auto [word, rest] = FirstWord(Trimmed(line));
    if (word.empty())
        return parsed;
    const std::string name = AsciiLower(word);
    const auto fail = [&parsed](std::string error) {
        parsed.command = RunCommand{};
        parsed.error = std::move(error);
        return parsed;
    };
    const auto noArguments = [&](RunCommand::Kind kind) {
        if (!rest.empty())
            return fail(name + " takes nothing after it");
        c.kind = kind;
        return parsed;
    };

    if (name == "open") {
        c.kind = RunCommand::Kind::Open;
        c.title = std::string(rest);
        return parsed;
    }
    if (name == "close")
        return noArguments(RunCommand::Kind::Close);
    if (name == "next")
        return noArguments(RunCommand::Kind::Next);
    if (name == "reopen")
        return noArguments(RunCommand::Kind::Reopen);
    if (name == "quit")
        return noArguments(RunCommand::Kind::Quit);

    if (name == "key" || name == "points" || name == "rule") {
        std::string_view value;
        if (rest.empty())
            return fail(name == "key"      ? "key needs the right letters (A to F), or - for none: key B"
                        : name == "points" ? "points needs a whole number from 0 to 100: points 2"
                                           : "rule needs last or first: rule first");
        SplitQuestion(rest, c.question, value);
        if (name == "key") {
            c.kind = RunCommand::Kind::Key;
            if (value == "-")
                return parsed;
            const std::optional<lesson::AnswerKey> key = lesson::AnswerKey::Parse(value);
            if (!key)
                return fail("key takes the letters A to F, or - for none, not " + Typed(value));
            c.key = *key;
        } else if (name == "points") {
            c.kind = RunCommand::Kind::Points;
            const std::optional<int> points = Number(value, 0, MaxPoints);
            if (!points)
                return fail("points needs a whole number from 0 to 100, not " + Typed(value));
            c.points = *points;
        } else {
            c.kind = RunCommand::Kind::Rule;
            const std::optional<lesson::CountingRule> rule = lesson::RuleOfName(AsciiLower(value));
            if (!rule)
                return fail("rule needs last or first, not " + Typed(value));
            c.rule = *rule;
        }
        return parsed;
    }
    return fail("unknown command " + Typed(word) + " (open, close, key, points, rule, next, reopen, quit)");
}

}  // namespace ombrivote::classroom
