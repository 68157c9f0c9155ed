/*
 * Turns one typed line into a RunCommand or an error text, and a question into the lines printed
 * for it. ParseRunCommand trims the line, takes its first word as the command's name and passes
 * the rest to that command's branch, where an optional leading question number is split off before
 * the value is checked. A blank line yields Kind::None without an error. Values are checked for
 * form and range only; whether the question exists is not looked at here.
 */
#include "classroom/run_commands.h"

#include <charconv>
#include <tuple>
#include <vector>

#include "protocol/utf8.h"
#include "roster/roster.h"

namespace ombrivote::classroom {

namespace {

// Most points a question can carry.
constexpr int MaxPoints = 100;
// Highest question number a command can name.
constexpr int MaxQuestion = 9999;

// Drops '\r' too, so that a line from CR LF input ends at its last word. Text of blanks alone
// gives an empty view, and the result points into the caller's text.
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

// The whole of `text` must be the number: '12x', '+5', an empty text and a value too large for int
// all give nothing, as does one outside lowest to highest, both of which are allowed.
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
    // A number alone is the value, not a question: 'points 2' leaves question at 0 and value '2',
    // while 'points 3 2' gives question 3 and value '2'. A first word outside 1 to MaxQuestion
    // stays in the value, so 'points 0 2' is refused later as '0 2'.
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
    // Trimmed first, because FirstWord gives an empty word for text that starts with a space, and
    // that would pass for a blank line.
    const auto [word, rest] = FirstWord(Trimmed(line));
    if (word.empty())
        return parsed;
    const std::string name = AsciiLower(word);
    // A branch may have set kind or question before it finds the error, so the command is reset
    // and a failed line carries Kind::None.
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
    if (name == "text" || name == "option" || name == "time") {
        std::string_view value;
        if (rest.empty())
            return fail(name == "text"     ? "text needs the question's text: text Which gas?"
                        : name == "option" ? "option needs a letter and its text: option B Nitrogen"
                                           : "time needs the seconds from 1 to 3600, or - for none: time 30");
        SplitQuestion(rest, c.question, value);
        if (name == "text") {
            c.kind = RunCommand::Kind::Text;
            // "\n" is a line end.
            for (std::size_t at = 0; at < value.size(); ++at) {
                // Only a backslash directly before 'n' is replaced; any other, a last one
                // included, is kept. The extra step of `at` skips the 'n'.
                if (value[at] == '\\' && at + 1 < value.size() && value[at + 1] == 'n') {
                    c.text.push_back('\n');
                    ++at;
                } else {
                    c.text.push_back(value[at]);
                }
            }
        } else if (name == "option") {
            c.kind = RunCommand::Kind::Option;
            auto [letter, text] = FirstWord(value);
            // "option 2 B text": the question's number only before a letter.
            if (letter.size() != 1 || !lesson::CodeOfLetter(letter[0])) {
                // With 'option 2 Nitrogen', 'Nitrogen' is no single letter, so the 2 is taken back
                // as question and tried as the letter, and an error then quotes the first word
                // typed.
                c.question = 0;
                std::tie(letter, text) = FirstWord(rest);
            }
            const std::optional<std::int16_t> code =
                letter.size() == 1 ? lesson::CodeOfLetter(letter[0]) : std::nullopt;
            if (!code)
                return fail("option needs a letter A to F before its text, not " + Typed(letter));
            c.option = *code;
            c.text = std::string(text);
        } else {
            c.kind = RunCommand::Kind::Time;
            // seconds stays empty for none, so the range below can start at 1 and refuse 0.
            if (value == "-")
                return parsed;
            const std::optional<int> seconds = Number(value, 1, lesson::MaxSeconds);
            if (!seconds)
                return fail("time needs the seconds from 1 to 3600, or - for none, not " + Typed(value));
            c.seconds = *seconds;
        }
        return parsed;
    }
    if (name == "questions") {
        if (rest.empty())
            return fail("questions needs a question file: questions quiz.gift");
        c.kind = RunCommand::Kind::Questions;
        // The rest is taken whole, so a file name may hold spaces.
        c.text = std::string(rest);
        return parsed;
    }
    return fail("unknown command " + Typed(word)
                + " (open, close, key, points, rule, text, option, time, questions, next, reopen, quit)");
}

std::string AskedLines(const lesson::Question& question)
{
    std::string lines;
    std::string_view text = question.text;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines += "  " + std::string(text.substr(0, end)) + "\n";
        // A line end at the very end adds no empty line, while an empty line in the middle is
        // printed as its two spaces.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // A letter is printed only while its index, code minus FirstCode, lies inside options: two
    // options print the first two letters.
    for (std::int16_t code = lesson::FirstCode; code <= lesson::LastCode; ++code)
        if (static_cast<std::size_t>(code - lesson::FirstCode) < question.options.size())
            lines += "  " + std::string(lesson::LetterOf(code)) + ". " + std::string(question.OptionText(code)) + "\n";
    return lines;
}

}  // namespace ombrivote::classroom
