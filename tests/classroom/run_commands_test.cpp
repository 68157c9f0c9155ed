// The lines that drive a lesson from standard input.
#include <gtest/gtest.h>

#include <string>

#include "classroom/run_commands.h"

namespace ombrivote::classroom {
namespace {

using Kind = RunCommand::Kind;

// One line as typed and what it should be read as. `question` stays 0 when the line names no
// question: "key b" expects 0, "key 3 EA" expects 3.
struct CommandCase {
    std::string_view line;
    Kind kind;
    int question = 0;
    std::string text;  // the title, the key's letters, the points, the rule, the text, "B:text" of an option,
                       // the seconds or "-", the file
};

// Each case runs as a test of its own, so one misread line does not hide the others.
class RunCommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RunCommandLines, AreRead)
{
    const CommandCase& c = GetParam();
    const ParsedRunCommand parsed = ParseRunCommand(c.line);
    // The error is checked before anything else because a refused line also has the kind None,
    // just like a blank one; only the empty error tells the two apart.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.command.kind, c.kind);
    EXPECT_EQ(parsed.command.question, c.question);
    // Only the field that belongs to the kind is compared. The cases hold that field as text, so
    // numbers, keys and rules are turned into text first.
    switch (c.kind) {
    case Kind::Open:
        EXPECT_EQ(parsed.command.title, c.text);
        break;
    case Kind::Key:
        EXPECT_EQ(parsed.command.key.Text(), c.text);
        break;
    case Kind::Points:
        EXPECT_EQ(std::to_string(parsed.command.points), c.text);
        break;
    case Kind::Rule:
        EXPECT_EQ(lesson::RuleName(parsed.command.rule), c.text);
        break;
    case Kind::Text:
    case Kind::Questions:
        EXPECT_EQ(parsed.command.text, c.text);
        break;
    case Kind::Option:
        // Letter and text are joined so that one string checks both: "option b Nitrogen gas" gives
        // "B:Nitrogen gas", and "option 2 F", which has no text, gives "F:".
        EXPECT_EQ(std::string(lesson::LetterOf(parsed.command.option)) + ":" + parsed.command.text, c.text);
        break;
    case Kind::Time:
        // The seconds are optional: "time 4 -" must leave them unset, shown here as "-", which no
        // number turned into text can equal.
        EXPECT_EQ(parsed.command.seconds ? std::to_string(*parsed.command.seconds) : "-", c.text);
        break;
    default:
        break;
    }
}

// A leading number names the question only when the command's own argument follows it: "points 0"
// is 0 points with no question named, "points 4 2" is 2 points for question 4. Command words are
// read in either case, the blanks around them and a trailing carriage return are dropped, and a
// key's letters are put in order ("EA" becomes "AE"). In a question's text, a typed backslash and
// n become a line break, while a backslash before a blank stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunCommandLines,
    ::testing::Values(CommandCase{"open", Kind::Open, 0, ""},
                      CommandCase{"  OPEN  Which gas do plants take in?\r", Kind::Open, 0,
                                  "Which gas do plants take in?"},
                      CommandCase{"close", Kind::Close, 0, ""}, CommandCase{"next", Kind::Next, 0, ""},
                      CommandCase{"reopen", Kind::Reopen, 0, ""}, CommandCase{"Quit", Kind::Quit, 0, ""},
                      CommandCase{"", Kind::None, 0, ""}, CommandCase{"   \t", Kind::None, 0, ""},
                      CommandCase{"key b", Kind::Key, 0, "B"}, CommandCase{"key A C", Kind::Key, 0, "AC"},
                      CommandCase{"key 3 EA", Kind::Key, 3, "AE"}, CommandCase{"key -", Kind::Key, 0, ""},
                      CommandCase{"key 2 -", Kind::Key, 2, ""}, CommandCase{"points 0", Kind::Points, 0, "0"},
                      CommandCase{"points 4 2", Kind::Points, 4, "2"},
                      CommandCase{"rule first", Kind::Rule, 0, "first"},
                      CommandCase{"rule 2 LAST", Kind::Rule, 2, "last"},
                      CommandCase{"text Which gas?\\nOf the air", Kind::Text, 0, "Which gas?\nOf the air"},
                      CommandCase{"TEXT 3 a \\ b", Kind::Text, 3, "a \\ b"},
                      CommandCase{"option b Nitrogen gas", Kind::Option, 0, "B:Nitrogen gas"},
                      CommandCase{"option 2 F", Kind::Option, 2, "F:"}, CommandCase{"time 30", Kind::Time, 0, "30"},
                      CommandCase{"time 4 -", Kind::Time, 4, "-"},
                      CommandCase{"questions quiz one.gift", Kind::Questions, 0, "quiz one.gift"}));

// A refused line and the whole message expected for it. The line is a string_view so that it can
// hold a zero byte, as the last case does with its length of 10 given.
struct BadCase {
    std::string_view line;
    std::string error;
};

class BadRunCommandLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRunCommandLines, SayWhy)
{
    const ParsedRunCommand parsed = ParseRunCommand(GetParam().line);
    EXPECT_EQ(parsed.error, GetParam().error);
    // A refused line must not carry a command, or a caller that looked at the kind alone would act
    // on it.
    EXPECT_EQ(parsed.command.kind, Kind::None);
}

// A missing argument is answered with an example of the command; a wrong one is quoted, and
// without the question number before it: "time 2 3601" quotes only 3601. In "option 2 x y" the 2
// is itself quoted, since no letter from A to F follows it. In the last case the zero byte and
// U+009B (the bytes C2 9B) come out as \x00 and \x9b, and the stray byte FF, which is not UTF-8,
// as the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRunCommandLines,
    ::testing::Values(BadCase{"start",
                              "unknown command 'start' (open, close, key, points, rule, text, option, time, "
                              "questions, next, reopen, quit)"},
                      BadCase{"text", "text needs the question's text: text Which gas?"},
                      BadCase{"option", "option needs a letter and its text: option B Nitrogen"},
                      BadCase{"option G text", "option needs a letter A to F before its text, not 'G'"},
                      BadCase{"option 2 x y", "option needs a letter A to F before its text, not '2'"},
                      BadCase{"time", "time needs the seconds from 1 to 3600, or - for none: time 30"},
                      BadCase{"time 0", "time needs the seconds from 1 to 3600, or - for none, not '0'"},
                      BadCase{"time 2 3601", "time needs the seconds from 1 to 3600, or - for none, not '3601'"},
                      BadCase{"questions", "questions needs a question file: questions quiz.gift"},
                      BadCase{"close now", "close takes nothing after it"},
                      BadCase{"quit 1", "quit takes nothing after it"},
                      BadCase{"key", "key needs the right letters (A to F), or - for none: key B"},
                      BadCase{"key G", "key takes the letters A to F, or - for none, not 'G'"},
                      BadCase{"key 2 X", "key takes the letters A to F, or - for none, not 'X'"},
                      BadCase{"points", "points needs a whole number from 0 to 100: points 2"},
                      BadCase{"points 101", "points needs a whole number from 0 to 100, not '101'"},
                      BadCase{"points -1", "points needs a whole number from 0 to 100, not '-1'"},
                      BadCase{"rule fastest", "rule needs last or first, not 'fastest'"},
                      // What was typed is quoted without its control characters.
                      BadCase{"st\x1b[2Jart",
                              "unknown command 'st\\x1b[2Jart' (open, close, key, points, rule, text, option, "
                              "time, questions, next, reopen, quit)"},
                      BadCase{std::string_view("key 1 \0\xC2\x9B\xFF", 10),
                              "key takes the letters A to F, or - for none, not '\\x00\\x9b\xEF\xBF\xBD'"}));

}  // namespace
}  // namespace ombrivote::classroom
