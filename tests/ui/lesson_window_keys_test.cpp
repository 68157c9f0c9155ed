// The table of the teacher's window's keys: each key in one row only, the
// names that --help and the guides print, and the lookup of a press.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ui/lesson/lesson_window_keys.h"

namespace ombrivote {
namespace {

using Named = KeyPress::Named;

// Tallies go across the whole table first and are judged after the loop, because a key claimed
// twice may sit in two rows far apart.
TEST(LessonWindowKeys, EachKeyAndEachActionIsInOneRow)
{
    std::map<char, int> letters;
    std::map<Named, int> named;
    std::set<LessonKeyAction> actions;
    for (const LessonWindowKey& key : LessonWindowKeys()) {
        SCOPED_TRACE(LessonWindowKeyName(key));
        EXPECT_TRUE(actions.insert(key.action).second) << "action in two rows";
        // A row may have letters, a named key or both, as the "N or Right" row does; only a row
        // with neither is refused.
        EXPECT_FALSE(key.letters.empty() && !key.named) << "a row that no key presses";
        EXPECT_FALSE(key.does.empty());
        for (char letter : key.letters) {
            EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << letter;
            ++letters[letter];
        }
        if (key.named) {
            // Named::Letter marks a press whose key is in its letter field, so a row lists such
            // keys in letters and never as its named key.
            EXPECT_NE(*key.named, Named::Letter);
            ++named[*key.named];
        }
        // A run of letters is named by its ends: it must have no gap.
        for (std::size_t k = 1; k < key.letters.size(); ++k)
            EXPECT_EQ(key.letters[k], key.letters[k - 1] + 1) << key.letters;
    }
    for (const auto& [letter, rows] : letters)
        EXPECT_EQ(rows, 1) << letter << " in more than one row";
    for (const auto& [key, rows] : named)
        EXPECT_EQ(rows, 1) << static_cast<int>(key) << " in more than one row";
    // The map holds distinct keys, so with the check of one row each above, this also fixes the
    // number of rows with a named key at four.
    EXPECT_EQ(named.size(), 4u) << "Space, Right, Esc and F11 each have a row";
}

TEST(LessonWindowKeys, APressFindsItsRow)
{
    const struct {
        KeyPress press;
        std::optional<LessonKeyAction> action;
        // The name is that of the whole row, so N and Right expect the same text; it is empty
        // where no row is expected.
        const char* name;
    } cases[] = {
        {{Named::Space}, LessonKeyAction::OpenOrClose, "Space"},
        {{Named::Letter, 'N'}, LessonKeyAction::Next, "N or Right"},
        {{Named::Right}, LessonKeyAction::Next, "N or Right"},
        {{Named::Letter, 'A'}, LessonKeyAction::AnswerKey, "A to F"},
        {{Named::Letter, 'F'}, LessonKeyAction::AnswerKey, "A to F"},
        {{Named::Letter, 'V'}, LessonKeyAction::Reveal, "V"},
        {{Named::Letter, 'U'}, LessonKeyAction::NameRemotes, "U"},
        {{Named::Letter, 'O'}, LessonKeyAction::SoFar, "O"},
        {{Named::Letter, 'X'}, LessonKeyAction::Export, "X"},
        {{Named::Escape}, LessonKeyAction::Leave, "Esc"},
        {{Named::F11}, LessonKeyAction::Projector, "F11"},
        {{Named::Letter, 'Z'}, std::nullopt, ""},
        {{Named::Letter, 'Q'}, std::nullopt, ""},
        {{Named::Letter, '\0'}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.press.letter);
        const LessonWindowKey* found = FindLessonWindowKey(c.press);
        // Both must agree before going on: a row found then means that action holds a value, so
        // reading it below is valid.
        ASSERT_EQ(found != nullptr, c.action.has_value());
        if (found) {
            EXPECT_EQ(found->action, *c.action);
            EXPECT_EQ(LessonWindowKeyName(*found), c.name);
        }
    }
}

TEST(LessonWindowKeys, TheHelpHasALineForEachKeyThatFitsTheTerminal)
{
    std::istringstream help(LessonWindowKeysHelp());
    std::string line;
    ASSERT_TRUE(std::getline(help, line));
    EXPECT_NE(line.find("keys"), std::string::npos) << line;
    for (const LessonWindowKey& key : LessonWindowKeys()) {
        ASSERT_TRUE(std::getline(help, line)) << LessonWindowKeyName(key);
        // Searching back from position 0 can match only at the line's start. The space after the
        // name keeps a longer name with the same beginning from passing.
        EXPECT_EQ(line.rfind("  " + LessonWindowKeyName(key) + " ", 0), 0u) << line;
        EXPECT_NE(line.find(key.does), std::string::npos) << line;
        EXPECT_LE(line.size(), 78u) << line;
    }
    // One newline after the last row still passes, but an extra line fails, even a blank one.
    EXPECT_FALSE(std::getline(help, line)) << line;
}

}  // namespace
}  // namespace ombrivote
